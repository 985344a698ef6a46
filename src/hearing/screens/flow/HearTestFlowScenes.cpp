#include "hearing/screens/flow/HearTestFlowScenes.h"

#include "hearing/screens/flow/HTIntroScreens.h"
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

    registerFlowSegue(Flow::kIntroScene, HTIntroViewController::kGoNextSegue, Flow::kBeforeTestScene);
    registerFlowSegue(Flow::kAdaptationIntroScene, HTIntroViewController::kGoNextSegue, Flow::kBeforeTestScene);
    registerFlowSegue(Flow::kBeforeTestScene, HTBeforeTestViewController::kGoNextSegue, Flow::kQuietPlaceScene);
}
