// The step router on scenes of a test storyboard: order, include, exclude, interrupt, the end of
// the flow, and who keeps the router alive.
#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

#include "onboarding/BaseAppOnboardingRouter.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"

namespace {

// The storyboard name under which SetUp registers every test scene and from which ScriptedRouter
// queues each step.
constexpr auto kTestSteps = "TestSteps";

/// A step screen that only holds its router.
class FakeStep : public ViewController, public OnboardingRouterViewControllerProtocol {
public:
    using ViewController::ViewController;
};

/// The owner of a flow: a screen in a window that presents the first step and counts the ends.
class FakeFlowOwner : public ViewController, public AppOnboardingRouterDelegate {
public:
    // Counts end reports. The tests expect 1 after a normal end, and 2 when another request
    // follows an interrupt.
    void appOnboardingFlowFinished(BaseAppOnboardingRouter*) override { ++finishedCount; }
    // Forwards to the plain presentation and drops the router argument, so each step lands on the
    // owner's presented chain that presentedScenes walks.
    void presentViewController(ViewController* screen, BaseAppOnboardingRouter*, bool animated) override
    {
        ViewController::presentViewController(screen, animated);
    }
    int finishedCount = 0;
};

/// A router whose queue the test sets.
class ScriptedRouter : public BaseAppOnboardingRouter {
public:
    // Empties the queue, then appends each scripted identifier from the test storyboard, so the
    // queue holds exactly the script in order.
    void setupOnboardingQueue() override
    {
        setViewControllersQueue({});
        for (const QString& identifier : script())
            appendStep(QString::fromLatin1(kTestSteps), identifier);
    }
    static QStringList& script()
    {
        static QStringList steps;
        return steps;
    }
};

class OnboardingRouterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers five scenes that build FakeStep, among them the notification-permission
        // identifier that pushNotificationViewInQueue looks for. "plain" builds a screen that is
        // not a step, and "missing" is left unregistered on purpose.
        for (const char* identifier : {"a", "b", "c", "d", "requestNotificationPermission"})
            Storyboard::registerScene(QString::fromLatin1(kTestSteps), QString::fromLatin1(identifier), [] { return new FakeStep; });
        Storyboard::registerScene(QString::fromLatin1(kTestSteps), QStringLiteral("plain"), [] { return new ViewController; });
        window = std::make_unique<Window>();
        window->resize(390, 844);
        owner = new FakeFlowOwner;
        window->setRootViewController(owner);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        ScreenTestSupport::flushDeferredDeletes();
    }

    // The script must be set before the router is built, because the tests read the queue as soon
    // as this returns.
    std::shared_ptr<ScriptedRouter> start(const QStringList& steps)
    {
        ScriptedRouter::script() = steps;
        return BaseAppOnboardingRouter::initiateOnboardingForControllerDelegate<ScriptedRouter>(owner);
    }

    /// The scene identifiers of the presented stack above the owner, bottom to top.
    QStringList presentedScenes() const
    {
        // Follows presentedViewController links from the owner until one is null, giving the stack
        // bottom to top; the list is empty when nothing is presented.
        QStringList scenes;
        for (ViewController* c = owner->presentedViewController(); c; c = c->presentedViewController())
            scenes << c->sceneIdentifier();
        return scenes;
    }

    /// Sends nextOnboardingStep() and waits until the presentation it starts has ended.
    void next(BaseAppOnboardingRouter& router)
    {
        // The ASSERT inside this void helper only leaves the helper when it fails; the calling
        // test goes on.
        router.nextOnboardingStep();
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    }

    static QStringList identifiers(const BaseAppOnboardingRouter& router)
    {
        QStringList ids;
        for (const OnboardingStepEntry& entry : router.viewControllersQueue())
            ids << entry.identifier;
        return ids;
    }

    std::unique_ptr<Window> window;
    FakeFlowOwner* owner = nullptr;
};

TEST_F(OnboardingRouterTest, AnEmptyQueueEndsTheFlowAtOnce)
{
    const auto router = start({});
    next(*router);
    EXPECT_EQ(owner->finishedCount, 1);
    EXPECT_TRUE(presentedScenes().isEmpty());
}

// Each request presents one more step on top. The last known controller is the top one, and each
// step holds the router both as its router and as its transitioning delegate.
TEST_F(OnboardingRouterTest, StepsArePresentedOneOverTheOtherAndTheEndIsReportedOnce)
{
    const auto router = start({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_TRUE(presentedScenes().isEmpty()) << "building the queue presents nothing";
    for (int shown = 1; shown <= 3; ++shown) {
        next(*router);
        EXPECT_EQ(presentedScenes().size(), shown);
        EXPECT_EQ(router->lastKnownViewController()->sceneIdentifier(), presentedScenes().last());
        auto* step = dynamic_cast<FakeStep*>(router->lastKnownViewController());
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->router().get(), router.get()) << "each step holds its router";
        // The router is cast to its TransitioningDelegate base so that the two raw pointers
        // compare the same base-class address.
        EXPECT_EQ(step->transitioningDelegate().get(), static_cast<TransitioningDelegate*>(router.get()));
    }
    EXPECT_EQ(presentedScenes(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(owner->finishedCount, 0);
    // The fourth request finds the queue used up: it reports the end once and clears the queue,
    // but the three screens stay presented.
    next(*router);
    EXPECT_EQ(owner->finishedCount, 1);
    EXPECT_TRUE(router->viewControllersQueue().isEmpty());
    EXPECT_EQ(presentedScenes().size(), 3) << "finishing dismisses nothing";
}

TEST_F(OnboardingRouterTest, AnIncludedStepIsShownNextAheadOfTheRest)
{
    const auto router = start({QStringLiteral("a"), QStringLiteral("b")});
    next(*router);
    // With "a" shown, the included step is inserted at the position due next, so it goes between
    // "a" and "b".
    router->includeStepFromStoryboard(QString::fromLatin1(kTestSteps), QStringLiteral("d"));
    EXPECT_EQ(identifiers(*router), (QStringList{QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("b")}));
    next(*router);
    next(*router);
    EXPECT_EQ(presentedScenes(), (QStringList{QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("b")}));
}

TEST_F(OnboardingRouterTest, ExcludingStepsKeepsTheStepThatWasDueNext)
{
    struct Case {
        const char* excluded;
        QStringList queueAfter;
        const char* shownNext;
    };
    // "a" is on screen, "b" is due next.
    const Case cases[] = {
        {"a", {QStringLiteral("b"), QStringLiteral("c")}, "b"},  // an entry already shown
        {"b", {QStringLiteral("a"), QStringLiteral("c")}, "c"},  // the entry due next
        {"c", {QStringLiteral("a"), QStringLiteral("b")}, "b"},  // a later entry
        {"x", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, "b"},  // no such entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.excluded);
        // Each row starts from a fresh window and owner, because the previous row left screens
        // presented.
        TearDown();
        SetUp();
        const auto router = start({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        next(*router);
        router->excludeStepWithIdentifier(QString::fromLatin1(c.excluded));
        EXPECT_EQ(identifiers(*router), c.queueAfter);
        next(*router);
        EXPECT_EQ(router->lastKnownViewController()->sceneIdentifier(), QString::fromLatin1(c.shownNext));
    }
}

TEST_F(OnboardingRouterTest, ASceneThatIsNotAStepEndsTheFlowAndAnUnknownSceneIsSkipped)
{
    {
        // "plain" builds a screen that is not a step, which ends the flow: the end is reported,
        // the queue is cleared and "b" is never shown.
        const auto router = start({QStringLiteral("a"), QStringLiteral("plain"), QStringLiteral("b")});
        next(*router);
        next(*router);
        EXPECT_EQ(owner->finishedCount, 1);
        EXPECT_TRUE(router->viewControllersQueue().isEmpty());
        EXPECT_EQ(presentedScenes(), QStringList{QStringLiteral("a")});
    }
    TearDown();
    SetUp();
    // An identifier with no registered scene is passed over, and the same request goes on to
    // present "a".
    const auto router = start({QStringLiteral("missing"), QStringLiteral("a")});
    next(*router);
    EXPECT_EQ(presentedScenes(), QStringList{QStringLiteral("a")}) << "a step the application lacks is passed over";
    EXPECT_EQ(owner->finishedCount, 0);
}

TEST_F(OnboardingRouterTest, AStepCountsAsShownOnlyOnceItHasAppeared)
{
    const auto router = start({QStringLiteral("a"), QStringLiteral("b")});
    router->nextOnboardingStep();
    // A second request made before "a" has appeared must neither skip "a" nor present "b". Only
    // after "a" has appeared does a request move on to "b".
    router->nextOnboardingStep();  // a second request while "a" is still arriving
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    EXPECT_EQ(presentedScenes(), QStringList{QStringLiteral("a")}) << "the second request does not skip \"a\"";
    next(*router);
    EXPECT_EQ(presentedScenes(), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << "\"b\" is not lost";
}

TEST_F(OnboardingRouterTest, AStepThatCannotBeShownStaysTheNextStep)
{
    const auto router = start({QStringLiteral("a"), QStringLiteral("b")});
    auto* blocker = new ViewController;
    // Calls the base ViewController presentation directly, not FakeFlowOwner's override. With the
    // owner already presenting, the router's next presentation is refused.
    owner->ViewController::presentViewController(blocker, false);  // the owner cannot present now
    next(*router);
    // The refused step is not counted as shown: the index stays at 0, nothing is recorded as last
    // known, and no end is reported.
    EXPECT_EQ(router->nextControllerIndex(), 0);
    EXPECT_EQ(router->lastKnownViewController(), nullptr);
    EXPECT_EQ(owner->finishedCount, 0);

    blocker->dismissViewControllerAnimated(false);
    next(*router);
    EXPECT_EQ(presentedScenes(), QStringList{QStringLiteral("a")}) << "the refused step comes first";
}

TEST_F(OnboardingRouterTest, InterruptingEmptiesTheQueueWhateverCanBeInterruptedSays)
{
    const auto router = start({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_FALSE(router->canBeInterrupted());
    next(*router);
    // Interrupting empties the queue and reports the end even though canBeInterrupted answered
    // false. Steps already presented are left alone.
    router->interruptOnboarding();
    EXPECT_EQ(owner->finishedCount, 1);
    EXPECT_TRUE(router->viewControllersQueue().isEmpty());
    EXPECT_EQ(presentedScenes(), QStringList{QStringLiteral("a")}) << "screens already presented stay";
    // Requests after the end are not deduplicated: each one reports the end again.
    next(*router);
    EXPECT_EQ(owner->finishedCount, 2) << "a later request reports the end again";
}

TEST_F(OnboardingRouterTest, TheNotificationStepCountsAsQueuedUntilTheFlowEnds)
{
    // The check looks for the notification identifier in the queue. Shown entries stay there, so
    // it remains true until the end of the flow clears the queue.
    const auto router = start({QStringLiteral("requestNotificationPermission"), QStringLiteral("a")});
    EXPECT_TRUE(router->pushNotificationViewInQueue());
    next(*router);
    next(*router);
    EXPECT_TRUE(router->pushNotificationViewInQueue()) << "shown steps stay in the queue";
    next(*router);
    EXPECT_FALSE(router->pushNotificationViewInQueue());
}

TEST_F(OnboardingRouterTest, TheStepsKeepTheRouterAliveAndTheDelegateIsHeldWeakly)
{
    // Ownership check: once the local shared pointer is gone, only the presented step keeps the
    // router alive. Freeing the window and its deferred deletes then releases it.
    std::weak_ptr<ScriptedRouter> weak;
    {
        const auto router = start({QStringLiteral("a")});
        weak = router;
        next(*router);
    }
    ASSERT_FALSE(weak.expired()) << "the presented step holds the router";
    EXPECT_EQ(weak.lock()->routerControllerDelegate(), owner);
    window.reset();  // the owner and its presented steps go
    ScreenTestSupport::flushDeferredDeletes();
    EXPECT_TRUE(weak.expired());

    // Empties the shared script, so this router's next request goes straight to the end report,
    // with its delegate already deleted.
    ScriptedRouter::script() = {};
    auto* shortLived = new FakeFlowOwner;
    const auto router = BaseAppOnboardingRouter::initiateOnboardingForControllerDelegate<ScriptedRouter>(shortLived);
    delete shortLived;
    // The delegate is held weakly: after its deletion the router reports null rather than a
    // dangling pointer.
    EXPECT_EQ(router->routerControllerDelegate(), nullptr);
    router->nextOnboardingStep();  // must not reach the destroyed delegate
}

}  // namespace
