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

}  // namespace HearingResultTexts
