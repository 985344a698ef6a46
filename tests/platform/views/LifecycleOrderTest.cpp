// The order of life-cycle calls for push, pop, modal presentation and dismissal, and child
// containment, over screens that record every call.
#include <gtest/gtest.h>

#include <QPointer>

#include "RecordingController.h"
#include "support/TestSupport.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"

namespace {

// A window with a navigation stack whose root is screen "A", on screen.
struct NavigationStage {
    // Shared by every recording screen of the stage, which write entries such as
    // "A.viewDidAppear"; declared before window, so it is destroyed after it.
    QStringList log;
    Window window;
    NavigationController* navigation;
    RecordingController* a;

    // A is the stack's root and the stack is the window's root; the log is cleared last so A's own
    // loading and appearing during setup are never compared.
    NavigationStage()
    {
        window.resize(390, 844);
        a = new RecordingController("A", &log);
        navigation = new NavigationController(a);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        log.clear();
    }

    // Walks the presentation chain from the window's root through each presented controller; the
    // stage is busy while any of them is being presented or dismissed, or is a navigation stack
    // mid-transition. Controllers off that chain are not checked.
    bool idle() const
    {
        auto busy = [](ViewController* c) { return c && (c->isBeingPresented() || c->isBeingDismissed()); };
        auto pushing = [](ViewController* c) {
            auto* stack = qobject_cast<NavigationController*>(c);
            return stack && stack->isTransitioning();
        };
        for (ViewController* c = window.rootViewController(); c; c = c->presentedViewController())
            if (busy(c) || pushing(c))
                return false;
        return true;
    }

    // Animated transitions finish over time, so callers settle before reading the log.
    void settle() { ASSERT_TRUE(TestSupport::waitUntil([&] { return idle(); })); }
};

// One transition under test: prepare builds the starting state and runs before the log is cleared,
// act is the change whose calls must match expected exactly and in order.
struct OrderCase {
    const char* name;
    std::function<void(NavigationStage&, bool animated)> prepare;  // not recorded
    std::function<void(NavigationStage&, bool animated)> act;      // recorded
    QStringList expected;
};

// Each screen logs into the stage's log; the style defaults to full screen, so only cases passing
// a style get OverFullScreen.
RecordingController* makeScreen(NavigationStage& stage, const char* name, ModalPresentationStyle style = ModalPresentationStyle::FullScreen)
{
    auto* screen = new RecordingController(name, &stage.log);
    screen->setModalPresentationStyle(style);
    return screen;
}

// Cases that present from A still read the presented screen here, so they rely on the stack
// holding A reporting that presentation.
ViewController* presentedOf(NavigationStage& stage)
{
    return stage.navigation->presentedViewController();
}

const std::vector<OrderCase>& orderCases()
{
    // A function-local static, built once and shared by the parameter range and the name
    // generator; a case's index is its parameter, so reordering cases changes which index names
    // which test.
    static const std::vector<OrderCase> cases = {
        {"Push", {},
         [](NavigationStage& s, bool animated) { s.navigation->pushViewController(makeScreen(s, "B"), animated); },
         {"B.willMoveToParent", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear",
          "B.viewDidAppear", "B.didMoveToParent"}},
        {"Pop",
         [](NavigationStage& s, bool) { s.navigation->pushViewController(makeScreen(s, "B"), false); },
         [](NavigationStage& s, bool animated) { s.navigation->popViewControllerAnimated(animated); },
         {"B.willMoveToNoParent", "B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear",
          "B.didMoveToNoParent"}},
        {"PopToRootSkipsTheHiddenMiddle",
         [](NavigationStage& s, bool) {
             // B ends up under C, so when popping to root B is never on screen: it gets only
             // parent-change calls while C alone disappears.
             s.navigation->pushViewController(makeScreen(s, "B"), false);
             s.navigation->pushViewController(makeScreen(s, "C"), false);
         },
         [](NavigationStage& s, bool animated) { s.navigation->popToRootViewControllerAnimated(animated); },
         {"B.willMoveToNoParent", "C.willMoveToNoParent", "C.viewWillDisappear", "A.viewWillAppear",
          "C.viewDidDisappear", "A.viewDidAppear", "B.didMoveToNoParent", "C.didMoveToNoParent"}},
        {"PresentFullScreen", {},
         [](NavigationStage& s, bool animated) { s.navigation->presentViewController(makeScreen(s, "B"), animated); },
         {"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear"}},
        {"DismissFullScreen",
         [](NavigationStage& s, bool) { s.navigation->presentViewController(makeScreen(s, "B"), false); },
         [](NavigationStage& s, bool animated) { presentedOf(s)->dismissViewControllerAnimated(animated); },
         {"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear"}},
        {"PresentOverFullScreenLeavesThePresenterAlone", {},
         [](NavigationStage& s, bool animated) {
             // Presented from A with OverFullScreen, so A stays on screen and logs nothing.
             s.a->presentViewController(makeScreen(s, "B", ModalPresentationStyle::OverFullScreen), animated);
         },
         {"B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear"}},
        {"DismissOverFullScreen",
         [](NavigationStage& s, bool) { s.a->presentViewController(makeScreen(s, "B", ModalPresentationStyle::OverFullScreen), false); },
         [](NavigationStage& s, bool animated) { s.a->dismissViewControllerAnimated(animated); },
         {"B.viewWillDisappear", "B.viewDidDisappear"}},
        {"ModalOverModal",
         [](NavigationStage& s, bool) { s.a->presentViewController(makeScreen(s, "B"), false); },
         [](NavigationStage& s, bool animated) { presentedOf(s)->presentViewController(makeScreen(s, "C"), animated); },
         {"C.viewDidLoad", "B.viewWillDisappear", "C.viewWillAppear", "B.viewDidDisappear", "C.viewDidAppear"}},
        {"PushOnAPresentedStack",
         [](NavigationStage& s, bool) {
             // A second stack, rooted at B and presented from A; act pushes C onto this inner
             // stack, not the outer one.
             auto* inner = new NavigationController(makeScreen(s, "B"));
             s.a->presentViewController(inner, false);
         },
         [](NavigationStage& s, bool animated) {
             qobject_cast<NavigationController*>(presentedOf(s))->pushViewController(makeScreen(s, "C"), animated);
         },
         {"C.willMoveToParent", "C.viewDidLoad", "B.viewWillDisappear", "C.viewWillAppear", "B.viewDidDisappear",
          "C.viewDidAppear", "C.didMoveToParent"}},
        {"ChildAddedToAScreenOnScreenAppears", {},
         [](NavigationStage& s, bool) {
             // Containment by hand: adding the child yields C.willMoveToParent, adding its view
             // under A's on-screen view makes C load and appear, and the explicit didMove call
             // comes last.
             auto* child = makeScreen(s, "C");
             s.a->addChildViewController(child);
             ViewTools::addSubview(s.a->view(), child->view());
             child->didMoveToParentViewController(s.a);
         },
         {"C.willMoveToParent", "C.viewDidLoad", "C.viewWillAppear", "C.viewDidAppear", "C.didMoveToParent"}},
        {"ChildTakenOutDisappears",
         [](NavigationStage& s, bool) {
             auto* child = makeScreen(s, "C");
             s.a->addChildViewController(child);
             ViewTools::addSubview(s.a->view(), child->view());
             child->didMoveToParentViewController(s.a);
         },
         [](NavigationStage& s, bool) {
             // Removal mirrors addition: announce no parent, detach the view, which makes C
             // disappear, then remove it, which yields C.didMoveToNoParent.
             ViewController* child = s.a->childViewControllers().first();
             child->willMoveToParentViewController(nullptr);
             child->view()->setParent(nullptr);
             child->removeFromParentViewController();
         },
         {"C.willMoveToNoParent", "C.viewWillDisappear", "C.viewDidDisappear", "C.didMoveToNoParent"}},
        {"ChildrenFollowTheirParentAway",
         [](NavigationStage& s, bool) {
             // C stays a child of A, so pushing B makes C disappear together with A, each of C's
             // calls right after A's.
             auto* child = makeScreen(s, "C");
             s.a->addChildViewController(child);
             ViewTools::addSubview(s.a->view(), child->view());
             child->didMoveToParentViewController(s.a);
         },
         [](NavigationStage& s, bool animated) { s.navigation->pushViewController(makeScreen(s, "B"), animated); },
         {"B.willMoveToParent", "B.viewDidLoad", "A.viewWillDisappear", "C.viewWillDisappear", "B.viewWillAppear",
          "A.viewDidDisappear", "C.viewDidDisappear", "B.viewDidAppear", "B.didMoveToParent"}},
    };
    return cases;
}

// Parameter is (case index, animated); Combine runs every case both ways against the same expected
// list.
class LifecycleOrder : public testing::TestWithParam<std::tuple<size_t, bool>> {};

TEST_P(LifecycleOrder, FollowsThePlatformOrder)
{
    const auto& [index, animated] = GetParam();
    const OrderCase& c = orderCases().at(index);
    NavigationStage stage;
    // Every prepare shown ignores the flag and works without animation; settling still makes the
    // start state stable before the log is cleared.
    if (c.prepare) {
        c.prepare(stage, animated);
        stage.settle();
    }
    stage.log.clear();
    c.act(stage, animated);
    // Animated acts end only after settling; comparing earlier would see a partial log.
    stage.settle();
    EXPECT_EQ(stage.log, c.expected) << c.name << (animated ? " (animated)" : "");
}

INSTANTIATE_TEST_SUITE_P(Transitions, LifecycleOrder,
                         testing::Combine(testing::Range<size_t>(0, orderCases().size()), testing::Bool()),
                         [](const testing::TestParamInfo<LifecycleOrder::ParamType>& info) {
                             // Builds names such as PushAnimated or PopImmediate from the case
                             // name and the flag.
                             return std::string(orderCases().at(std::get<0>(info.param)).name)
                                    + (std::get<1>(info.param) ? "Animated" : "Immediate");
                         });

TEST(Lifecycle, ViewLoadsOnceOnFirstUse)
{
    QStringList log;
    RecordingController screen("A", &log);
    // The view loads lazily: none before the first view() call, and a second call loads nothing
    // more, so viewDidLoad appears once.
    EXPECT_FALSE(screen.isViewLoaded());
    screen.view();
    screen.view();
    EXPECT_EQ(log, QStringList{"A.viewDidLoad"});
}

}  // namespace
