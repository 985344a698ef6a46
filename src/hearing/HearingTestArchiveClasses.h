#pragma once

/// Registers the hearing test's archived classes (HearingTestResultsModel, ResultItemModel,
/// HTHeadphonesDescription, UserInfoModel) with the archive registry; later calls do nothing.
/// Any thread.
namespace HearingTestArchiveClasses {
void registerAll();
}
