#include "hearing/screens/results/HearingResultScenes.h"

#include "hearing/screens/results/HTAfterTestSteps.h"
#include "hearing/screens/results/HTBetweenEarsScreens.h"
#include "hearing/screens/results/HTDemographicScreens.h"
#include "hearing/screens/results/HTHealthExportScreens.h"
#include "hearing/screens/results/HTResultAudiogramViewController.h"
#include "hearing/screens/results/HearingResultPages.h"
#include "hearing/screens/results/HearingTestDashboardViewController.h"
#include "hearing/screens/results/TestingHistoryViewController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"

namespace {

QString hearingResultName(const char* name) { return QString::fromLatin1(name); }

void registerHearingResultScene(const char* identifier, Storyboard::SceneFactory factory)
{
    Storyboard::registerScene(hearingResultName(HearingResultScenes::kStoryboard), hearingResultName(identifier),
                              std::move(factory));
}

void registerHearingResultSegue(const char* source, const char* segue, const char* destination)
{
    Storyboard::registerSegue(hearingResultName(HearingResultScenes::kStoryboard), hearingResultName(source),
                              hearingResultName(segue), hearingResultName(destination), SegueKind::Push);
}

void registerAfterTestSteps()
{
    using namespace HearingResultScenes;
    using namespace HTAfterTestSteps;
    registerHearingResultScene(kBetweenEars, [] { return new LetsTestRightEarViewController(); });
    registerHearingResultScene(kTestFinished, [] { return new TestFinishedViewController(); });
    registerHearingResultScene(kDemographicData, [] { return new HTDemographicDataViewController(); });
    registerHearingResultScene(kYourDateOfBirth, [] { return new HTYourDateOfBirthViewController(); });
    registerHearingResultScene(kYourGender, [] { return new HTYourGenderViewController(); });
    registerHearingResultScene(kPushNotification, [] { return new HTPushNotificationViewController(); });
    registerHearingResultScene(kExportToHealthApp, [] { return new HTExportToHealthAppViewController(); });
    registerHearingResultScene(kImproveSound, [] { return new HTImproveSoundViewController(); });
    registerHearingResultScene(kImproveHeadphonesSound, [] { return new HTImproveHeadphonesSoundViewController(); });
    registerHearingResultScene(kImproveSoundOpenSettings, [] { return new HTImproveSoundOpenSettingsViewController(); });

    // Once per user: why, year of birth, gender, reminders; then the health-store offer.
    registerHearingResultSegue(kTestFinished, kGoNextSegue, kDemographicData);
    registerHearingResultSegue(kDemographicData, kGoNextSegue, kYourDateOfBirth);
    registerHearingResultSegue(kYourDateOfBirth, kGoNextSegue, kYourGender);
    registerHearingResultSegue(kYourGender, kGoNextSegue, kPushNotification);
    for (const char* source : {kTestFinished, kPushNotification}) {
        registerHearingResultSegue(source, kExportSegue, kExportToHealthApp);
        registerHearingResultSegue(source, kAdaptationSegue, kImproveSound);
    }
    // The adaptation path: why, adapt or skip, the offer in its adaptation wording, the settings.
    registerHearingResultSegue(kImproveSound, kGoNextSegue, kImproveHeadphonesSound);
    registerHearingResultSegue(kImproveHeadphonesSound, kGoNextSegue, kExportToHealthApp);
    registerHearingResultSegue(kExportToHealthApp, kOpenSettingsSegue, kImproveSoundOpenSettings);
}

}  // namespace

void HearingResultScenes::registerScenes()
{
    registerHearingResultScene(kAudiogram, [] { return new HTResultAudiogramViewController(); });
    registerHearingResultScene(kHearingLossLevel, [] { return new HearingLossLevelViewController(); });
    registerHearingResultScene(kYourBestEar, [] { return new YourBestEarViewController(); });
    registerHearingResultScene(kCompareToOthers, [] { return new HearingCompareToOthersViewController(); });
    registerHearingResultScene(kHistory, [] { return new TestingHistoryViewController(); });
    registerHearingResultScene(kDashboard, [] { return new HearingTestDashboardViewController(); });
    registerHearingResultScene(kDashboardStack, []() -> ViewController* {
        // The dashboard comes from the storyboard so that it follows its own segues.
        const auto storyboard = Storyboard::storyboardWithName(hearingResultName(kStoryboard));
        ViewController* dashboard = storyboard ? storyboard->instantiateViewControllerWithIdentifier(hearingResultName(kDashboard)) : nullptr;
        return dashboard ? new NavigationController(dashboard) : nullptr;
    });
    Storyboard::setInitialScene(hearingResultName(kStoryboard), hearingResultName(kDashboardStack));

    registerHearingResultSegue(kDashboard, kReportViewSegue, kAudiogram);
    registerHearingResultSegue(kDashboard, HearingTestDashboardViewController::kHistorySegue, kHistory);
    registerHearingResultSegue(kDashboard, HearingTestDashboardViewController::kHearingLevelSegue, kHearingLossLevel);
    registerHearingResultSegue(kDashboard, HearingTestDashboardViewController::kBestEarSegue, kYourBestEar);
    registerHearingResultSegue(kDashboard, HearingTestDashboardViewController::kCompareToOthersSegue, kCompareToOthers);
    registerHearingResultSegue(kHistory, kReportViewSegue, kAudiogram);
    registerAfterTestSteps();
}
