#pragma once
#include "hearing/screens/flow/HearTestStoryboard.h"

/// The result and after-test scenes of the storyboard "HearTest" and the segues between them.
/// Main thread, once at start-up.
namespace HearingResultScenes {

inline constexpr auto kStoryboard = HearTestStoryboard::kName;
/// The storyboard's initial scene: a navigation stack with the dashboard at its root.
inline constexpr auto kDashboardStack = "HearingTestDashboardStack";
inline constexpr auto kDashboard = "HearingTestDashboard";
inline constexpr auto kHistory = "TestingHistory";
inline constexpr auto kAudiogram = "HTResultAudiogram";
inline constexpr auto kHearingLossLevel = "HearingLossLevel";
inline constexpr auto kYourBestEar = "YourBestEar";
inline constexpr auto kCompareToOthers = "HearingCompareToOthers";
// The steps after the tones.
inline constexpr auto kBetweenEars = "LetsTestRightEar";
inline constexpr auto kTestFinished = "TestFinished";
inline constexpr auto kDemographicData = "HTDemographicData";
inline constexpr auto kYourDateOfBirth = "HTYourDateOfBirth";
inline constexpr auto kYourGender = "HTYourGender";
inline constexpr auto kPushNotification = "HTPushNotification";
inline constexpr auto kExportToHealthApp = "HTExportToHealthApp";
inline constexpr auto kImproveSound = "HTImproveSound";
inline constexpr auto kImproveHeadphonesSound = "HTImproveHeadphonesSound";
inline constexpr auto kImproveSoundOpenSettings = "HTImproveSoundOpenSettings";
/// The segue of the dashboard and the history to the audiogram of a result.
inline constexpr auto kReportViewSegue = "reportView";

void registerScenes();

}  // namespace HearingResultScenes
