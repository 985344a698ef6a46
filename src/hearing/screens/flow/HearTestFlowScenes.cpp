#include "hearing/screens/flow/HearTestFlowScenes.h"

#include "hearing/UserTestController.h"
#include "hearing/screens/flow/EarTestViewController.h"
#include "hearing/screens/flow/HTHeadphoneSteps.h"
#include "hearing/screens/flow/HTIntroScreens.h"
#include "hearing/screens/flow/HTQuitePlaceViewController.h"
#include "hearing/screens/flow/HTSetVolumeViewController.h"
#include "hearing/screens/flow/HTShortTutorialViewController.h"
#include "hearing/screens/flow/HearTestNavigationController.h"
#include "platform/views/Storyboard.h"

namespace {

template <class Screen>
void registerFlowScene(const char* identifier, const char* loadEventName)
{
    Storyboard::registerScene(QString::fromLatin1(HearTestNavigationController::kStoryboard),
                              QString::fromLatin1(identifier), [loadEventName] {
                                  auto* screen = new Screen;
                                  screen->setLoadEventName(QString::fromLatin1(loadEventName));
                                  return screen;
                              });
}

void registerFlowSegue(const char* from, const char* segue, const char* to)
{
    Storyboard::registerSegue(QString::fromLatin1(HearTestNavigationController::kStoryboard), QString::fromLatin1(from),
                              QString::fromLatin1(segue), QString::fromLatin1(to), SegueKind::Push);
}

}  // namespace

void HearTestFlowScenes::registerScenes()
{
    using Flow = HearTestNavigationController;
    Storyboard::registerScene(QString::fromLatin1(Flow::kStoryboard), QString::fromLatin1(Flow::kInitialFlowScene),
                              [] { return Flow::hearTestInitialFlow(); });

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
    registerFlowScene<LeftEarTestViewController>(UserTestController::kLeftEarScene, "hearing_test_left_ear");
    registerFlowScene<RightEarTestViewController>(UserTestController::kRightEarScene, "hearing_test_right_ear");

    registerFlowSegue(Flow::kIntroScene, HTIntroViewController::kGoNextSegue, Flow::kBeforeTestScene);
    registerFlowSegue(Flow::kAdaptationIntroScene, HTIntroViewController::kGoNextSegue, Flow::kBeforeTestScene);
    registerFlowSegue(Flow::kBeforeTestScene, HTBeforeTestViewController::kGoNextSegue, Flow::kQuietPlaceScene);
    registerFlowSegue(Flow::kQuietPlaceScene, HTQuitePlaceViewController::kGoNextSegue, kConnectEarphonesScene);
    registerFlowSegue(kConnectEarphonesScene, HTConnectEarphonesViewController::kGoNextSegue, kChooseHeadphonesTypeScene);
    registerFlowSegue(kConnectEarphonesScene, HTConnectEarphonesViewController::kNoHeadphonesSegue, kSetVolumeScene);
    registerFlowSegue(kChooseHeadphonesTypeScene, HTChooseHeadphonesTypeViewController::kInEarSegue, kChooseInEarTypeScene);
    registerFlowSegue(kChooseHeadphonesTypeScene, HTChooseHeadphonesTypeViewController::kOnEarSegue, kSetVolumeScene);
    registerFlowSegue(kChooseInEarTypeScene, HTChooseInEarTypeViewController::kGoNextSegue, kChooseAppleHeadphonesScene);
    registerFlowSegue(kChooseInEarTypeScene, HTChooseInEarTypeViewController::kOtherSegue, kSetOtherHeadphonesScene);
    registerFlowSegue(kChooseAppleHeadphonesScene, HTChooseAppleHeadphonesViewController::kGoNextSegue, kSetVolumeScene);
    registerFlowSegue(kSetOtherHeadphonesScene, HTSetOtherHeadphonesViewController::kGoNextSegue, kSetVolumeScene);
    registerFlowSegue(kSetVolumeScene, HTSetVolumeViewController::kGoNextSegue, kShortTutorialScene);
}
