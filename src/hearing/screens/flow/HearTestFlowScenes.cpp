/*
 * Registers the hearing-test scenes with the shared storyboard, then the push segues that join
 * them. Each scene gets a factory that makes a new screen and stamps it with its load-event name.
 * The initial-flow scene is different: it answers a whole container from
 * HearTestNavigationController::hearTestInitialFlow(), which picks its first screen at the moment
 * it is called. Scenes and segues meet only through equal identifier strings, so renaming an
 * identifier on one side and not the other cuts that link.
 */
#include "hearing/screens/flow/HearTestFlowScenes.h"

#include "hearing/UserTestController.h"
#include "hearing/screens/flow/EarTestViewController.h"
#include "hearing/screens/flow/HTHeadphoneSteps.h"
#include "hearing/screens/flow/HTIntroScreens.h"
#include "hearing/screens/flow/HTQuitePlaceViewController.h"
#include "hearing/screens/flow/HTSetVolumeViewController.h"
#include "hearing/screens/flow/HTShortTutorialViewController.h"
#include "hearing/screens/flow/HearTestNavigationController.h"
#include "hearing/screens/flow/HearTestStoryboard.h"

namespace {

// Screen must be default-constructible and have setLoadEventName. The factory makes a fresh screen
// on each call. It captures only the char pointer, and every caller here passes a string literal,
// so the pointer stays valid for as long as the factory lives.
template <class Screen>
void registerFlowScene(const char* identifier, const char* loadEventName)
{
    HearTestStoryboard::registerScene(identifier, [loadEventName] {
        auto* screen = new Screen;
        screen->setLoadEventName(QString::fromLatin1(loadEventName));
        return screen;
    });
}

}  // namespace

void HearTestFlowScenes::registerScenes()
{
    using Flow = HearTestNavigationController;
    using HearTestStoryboard::registerPushSegue;
    // This factory can answer null, because hearTestInitialFlow() returns none when its first
    // screen cannot be made.
    HearTestStoryboard::registerScene(Flow::kInitialFlowScene, [] { return Flow::hearTestInitialFlow(); });

    // The intro and its adaptation variant both continue to the before-the-test page through
    // HTIntroViewController's kGoNextSegue, registered below.
    registerFlowScene<HTIntroViewController>(Flow::kIntroScene, "hearing_test_intro");
    registerFlowScene<HTImproveSoundIntroViewController>(Flow::kAdaptationIntroScene, "hearing_test_intro_adaptation");
    registerFlowScene<HTBeforeTestViewController>(Flow::kBeforeTestScene, "hearing_test_before_test");

    registerFlowScene<HTQuitePlaceViewController>(Flow::kQuietPlaceScene, "hearing_test_quiet_place");
    registerFlowScene<HTConnectEarphonesViewController>(kConnectEarphonesScene, "hearing_test_connect_earphones");
    registerFlowScene<HTChooseHeadphonesTypeViewController>(kChooseHeadphonesTypeScene, "hearing_test_headphones_type");
    registerFlowScene<HTChooseInEarTypeViewController>(kChooseInEarTypeScene, "hearing_test_in_ear_type");
    registerFlowScene<HTChooseAppleHeadphonesViewController>(kChooseAppleHeadphonesScene, "hearing_test_apple_headphones");
    registerFlowScene<HTSetOtherHeadphonesViewController>(kSetOtherHeadphonesScene, "hearing_test_other_headphones");
    registerFlowScene<HTSetVolumeViewController>(kSetVolumeScene, "hearing_test_volume");
    registerFlowScene<HTShortTutorialViewController>(kShortTutorialScene, "hearing_test_tutorial");
    // The ear scenes take their identifiers from UserTestController, and no segue registered here
    // leads into them.
    registerFlowScene<LeftEarTestViewController>(UserTestController::kLeftEarScene, "hearing_test_left_ear");
    registerFlowScene<RightEarTestViewController>(UserTestController::kRightEarScene, "hearing_test_right_ear");

    registerPushSegue(Flow::kIntroScene, HTIntroViewController::kGoNextSegue, Flow::kBeforeTestScene);
    registerPushSegue(Flow::kAdaptationIntroScene, HTIntroViewController::kGoNextSegue, Flow::kBeforeTestScene);
    registerPushSegue(Flow::kBeforeTestScene, HTBeforeTestViewController::kGoNextSegue, Flow::kQuietPlaceScene);
    // After the quiet place comes the connect-earphones step, which branches two ways:
    // kGoNextSegue leads to the headphone-type choice, and kNoHeadphonesSegue jumps straight to
    // the volume step.
    registerPushSegue(Flow::kQuietPlaceScene, HTQuitePlaceViewController::kGoNextSegue, kConnectEarphonesScene);
    registerPushSegue(kConnectEarphonesScene, HTConnectEarphonesViewController::kGoNextSegue, kChooseHeadphonesTypeScene);
    registerPushSegue(kConnectEarphonesScene, HTConnectEarphonesViewController::kNoHeadphonesSegue, kSetVolumeScene);
    // On-ear goes straight to volume. In-ear first asks the in-ear type, then either the
    // Apple-headphones choice or the other-headphones setup. Every headphone path ends at
    // set-volume.
    registerPushSegue(kChooseHeadphonesTypeScene, HTChooseHeadphonesTypeViewController::kInEarSegue, kChooseInEarTypeScene);
    registerPushSegue(kChooseHeadphonesTypeScene, HTChooseHeadphonesTypeViewController::kOnEarSegue, kSetVolumeScene);
    registerPushSegue(kChooseInEarTypeScene, HTChooseInEarTypeViewController::kGoNextSegue, kChooseAppleHeadphonesScene);
    registerPushSegue(kChooseInEarTypeScene, HTChooseInEarTypeViewController::kOtherSegue, kSetOtherHeadphonesScene);
    registerPushSegue(kChooseAppleHeadphonesScene, HTChooseAppleHeadphonesViewController::kGoNextSegue, kSetVolumeScene);
    registerPushSegue(kSetOtherHeadphonesScene, HTSetOtherHeadphonesViewController::kGoNextSegue, kSetVolumeScene);
    // Volume leads to the short tutorial, the last push registered here; the tutorial itself has
    // no outgoing segue in this table.
    registerPushSegue(kSetVolumeScene, HTSetVolumeViewController::kGoNextSegue, kShortTutorialScene);
}
