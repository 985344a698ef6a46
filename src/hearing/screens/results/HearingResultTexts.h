#pragma once
#include <QString>

#include "hearing/HearingTestResultsModel.h"
#include "ui/AttributedString.h"

/// Texts several result screens show for one test. Main thread only.
namespace HearingResultTexts {

/// The localised better-ear text of `yourBestEar`: "leftEarIsBest" for 0, "rightEarIsBest" for
/// 1, "hearEqually" otherwise.
QString bestEarText(int yourBestEar);
/// The test date as "dd/MM/yyyy HH:mm" in the local time zone.
QString testDateText(const HearingTestResultsModel& result);
/// "<grade> hearing loss. <better ear>" in "ArsonPro" 16 with line spacing 8, the grade's first
/// occurrence in "ArsonPro-Medium" 16 and orange 0xEC991C, the rest in the details text colour.
AttributedString summary(const HearingTestResultsModel& result);
/// The localised text of `key` followed by the one that says the user is not compared with other
/// people, for the pages about age (what they say must match what the app does).
QString withoutComparison(const QString& key);

}  // namespace HearingResultTexts
