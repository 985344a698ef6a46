/*
 * Registers scene factories and push segues for the hearing-results storyboard: the result pages,
 * history, dashboard, a modal new-test flow and the after-test steps. registerScenes also makes
 * the dashboard stack the storyboard's initial scene; that stack wraps a storyboard-made dashboard
 * in the styled navigation controller. Each segue is registered by source scene, segue name and
 * target, so several sources can reach the same page, such as the dashboard and history both
 * pushing the audiogram.
 */
#include "hearing/screens/results/HearingResultScenes.h"

#include "hearing/screens/results/HTAfterTestSteps.h"
#include "hearing/screens/results/HTBetweenEarsScreens.h"
#include "hearing/screens/results/HTDemographicScreens.h"
#include "hearing/screens/results/HTHealthExportScreens.h"
#include "hearing/screens/results/HTResultAudiogramViewController.h"
#include "hearing/screens/results/HearingResultPages.h"
#include "hearing/screens/results/HearingTestDashboardViewController.h"
#include "hearing/screens/results/TestingHistoryViewController.h"
#include "hearing/screens/flow/HTScreenLayout.h"
#include "hearing/screens/flow/HearTestNavigationController.h"
#include "hearing/screens/flow/HearTestStoryboard.h"
#include "ui/Button.h"
#include "ui/StyledNavigationController.h"
#include "platform/views/Storyboard.h"

namespace {

// Scene and storyboard names are Latin-1 constants; this turns them into the QString the
// storyboard API takes.
QString hearingResultName(const char* name) { return QString::fromLatin1(name); }

void registerAfterTestSteps()
{
    using HearTestStoryboard::registerPushSegue;
    using HearTestStoryboard::registerScene;
    using namespace HearingResultScenes;
    using namespace HTAfterTestSteps;
    // Each factory returns a new controller every time it is called.
    registerScene(kBetweenEars, [] { return new LetsTestRightEarViewController(); });
    registerScene(kTestFinished, [] { return new TestFinishedViewController(); });
    registerScene(kDemographicData, [] { return new HTDemographicDataViewController(); });
    registerScene(kYourDateOfBirth, [] { return new HTYourDateOfBirthViewController(); });
    registerScene(kYourGender, [] { return new HTYourGenderViewController(); });
    registerScene(kPushNotification, [] { return new HTPushNotificationViewController(); });
    registerScene(kExportToHealthApp, [] { return new HTExportToHealthAppViewController(); });
    registerScene(kImproveSound, [] { return new HTImproveSoundViewController(); });
    registerScene(kImproveHeadphonesSound, [] { return new HTImproveHeadphonesSoundViewController(); });
    registerScene(kImproveSoundOpenSettings, [] { return new HTImproveSoundOpenSettingsViewController(); });

    // Once per user: why, year of birth, gender, reminders; then the health-store offer.
    registerPushSegue(kTestFinished, kGoNextSegue, kDemographicData);
    registerPushSegue(kDemographicData, kGoNextSegue, kYourDateOfBirth);
    registerPushSegue(kYourDateOfBirth, kGoNextSegue, kYourGender);
    registerPushSegue(kYourGender, kGoNextSegue, kPushNotification);
    // The finished page and the reminders page, which ends the once-per-user questions, both reach
    // the health-store offer and the adaptation path under the same segue names.
    for (const char* source : {kTestFinished, kPushNotification}) {
        registerPushSegue(source, kExportSegue, kExportToHealthApp);
        registerPushSegue(source, kAdaptationSegue, kImproveSound);
    }
    // The adaptation path: why, adapt or skip, the offer in its adaptation wording, the settings.
    registerPushSegue(kImproveSound, kGoNextSegue, kImproveHeadphonesSound);
    // The adaptation path ends on the same health-store offer, and only from that page does the
    // open-settings segue lead on.
    registerPushSegue(kImproveHeadphonesSound, kGoNextSegue, kExportToHealthApp);
    registerPushSegue(kExportToHealthApp, kOpenSettingsSegue, kImproveSoundOpenSettings);
}

/// A new test from the dashboard: a user who took the test before starts at the page of the four
/// things to prepare; its close button leaves the flow.
ViewController* makeNewTestFlow()
{
    const auto storyboard = Storyboard::storyboardWithName(hearingResultName(HearingResultScenes::kStoryboard));
    // Without the storyboard there is no first controller, and the flow below returns nullptr.
    ViewController* first = storyboard ? storyboard->instantiateViewControllerWithIdentifier(
                                             hearingResultName(HearTestNavigationController::kBeforeTestScene))
                                       : nullptr;
    auto* root = qobject_cast<HTBaseIntroViewController*>(first);
    // The cast fails on nullptr or on any other type. Then the controller is deleted (a no-op for
    // nullptr) and no flow is made.
    if (!root) {
        delete first;
        return nullptr;
    }
    auto* flow = new HearTestTransparentNavigationController(root);
    // Presented full screen rather than as a sheet.
    flow->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    Button* close = HTScreenLayout::makeBarButton(QStringLiteral("closeLogo"));
    // root is the receiver, so the close action goes to the intro page and the connection ends
    // when root is destroyed.
    QObject::connect(close, &QAbstractButton::clicked, root, &HTBaseIntroViewController::closeButtonAction);
    root->navigationItem().setLeftBarButtonWidget(close);
    return flow;
}

}  // namespace

void HearingResultScenes::registerScenes()
{
    using HearTestStoryboard::registerPushSegue;
    using HearTestStoryboard::registerScene;
    registerScene(kAudiogram, [] { return new HTResultAudiogramViewController(); });
    registerScene(kHearingLossLevel, [] { return new HearingLossLevelViewController(); });
    registerScene(kYourBestEar, [] { return new YourBestEarViewController(); });
    registerScene(kCompareToOthers, [] { return new HearingCompareToOthersViewController(); });
    registerScene(kHistory, [] { return new TestingHistoryViewController(); });
    registerScene(kDashboard, [] { return new HearingTestDashboardViewController(); });
    // The free function serves directly as the factory; it may return nullptr.
    registerScene(HearingTestDashboardViewController::kNewTestFlowScene, makeNewTestFlow);
    registerScene(kDashboardStack, []() -> ViewController* {
        // The dashboard comes from the storyboard so that it follows its own segues.
        const auto storyboard = Storyboard::storyboardWithName(hearingResultName(kStoryboard));
        // If the storyboard or the dashboard cannot be made, the scene yields nullptr instead of
        // an empty stack.
        ViewController* dashboard = storyboard ? storyboard->instantiateViewControllerWithIdentifier(hearingResultName(kDashboard)) : nullptr;
        // The application's styled bar, like every other stack: the screens pushed from the
        // dashboard (history, audiogram, comparisons) show it.
        return dashboard ? new StyledNavigationController(dashboard) : nullptr;
    });
    // Opening the storyboard therefore gives the navigation stack, not the bare dashboard.
    Storyboard::setInitialScene(hearingResultName(kStoryboard), hearingResultName(kDashboardStack));

    registerPushSegue(kDashboard, kReportViewSegue, kAudiogram);
    registerPushSegue(kDashboard, HearingTestDashboardViewController::kHistorySegue, kHistory);
    registerPushSegue(kDashboard, HearingTestDashboardViewController::kHearingLevelSegue, kHearingLossLevel);
    registerPushSegue(kDashboard, HearingTestDashboardViewController::kBestEarSegue, kYourBestEar);
    registerPushSegue(kDashboard, HearingTestDashboardViewController::kCompareToOthersSegue, kCompareToOthers);
    // History pushes the audiogram through the same segue name the dashboard uses.
    registerPushSegue(kHistory, kReportViewSegue, kAudiogram);
    // The after-test scenes and segues are registered in the same call, after the result pages.
    registerAfterTestSteps();
}
