/*
 * Checks that the shared Application calls its delegate's lifecycle callbacks in the expected
 * order for each change of state, and that it derives its state from a window's visibility and
 * focus. The parameterised test first moves the application to the starting state with no delegate
 * attached, so only the callbacks of the transition under test are recorded. It then attaches a
 * RecordingLifecycle and detaches it at the end. A second pair of tests covers the pure state
 * mapping and a real window that is hidden while followed.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/application/Application.h"
#include "support/TestSupport.h"

namespace {

// Appends one name per callback, so the order of calls can be compared as a list.
class RecordingLifecycle : public ApplicationDelegate {
public:
    void applicationWillResignActive() override { calls << QStringLiteral("willResignActive"); }
    void applicationDidEnterBackground() override { calls << QStringLiteral("didEnterBackground"); }
    void applicationWillEnterForeground() override { calls << QStringLiteral("willEnterForeground"); }
    void applicationDidBecomeActive() override { calls << QStringLiteral("didBecomeActive"); }
    QStringList calls;
};

// One row of the parameter table: the start state, the target state and the callback names
// expected in order.
struct Transition {
    ApplicationState from;
    ApplicationState to;
    QStringList calls;
};

class ApplicationTransitionTest : public ::testing::TestWithParam<Transition> {};

TEST_P(ApplicationTransitionTest, RunsThePlatformCallbacksInOrder)
{
    Application& application = Application::shared();
    application.transitionTo(GetParam().from);
    RecordingLifecycle lifecycle;
    // Attached only after the first transition, so the setup step's callbacks never reach the
    // recorded list.
    application.setDelegate(&lifecycle);
    application.transitionTo(GetParam().to);
    EXPECT_EQ(lifecycle.calls, GetParam().calls);
    EXPECT_EQ(application.applicationState(), GetParam().to);
    // Detached before lifecycle is destroyed at the end of the scope, because
    // Application::shared() outlives the test.
    application.setDelegate(nullptr);
}

using S = ApplicationState;
// Moving across two states runs both steps' callbacks, for example Active to Background gives
// willResignActive then didEnterBackground. A transition to the same state expects an empty list.
INSTANTIATE_TEST_SUITE_P(
    Transitions, ApplicationTransitionTest,
    ::testing::Values(
        Transition{S::Active, S::Inactive, {"willResignActive"}},
        Transition{S::Active, S::Background, {"willResignActive", "didEnterBackground"}},
        Transition{S::Inactive, S::Active, {"didBecomeActive"}},
        Transition{S::Inactive, S::Background, {"didEnterBackground"}},
        Transition{S::Background, S::Inactive, {"willEnterForeground"}},
        Transition{S::Background, S::Active, {"willEnterForeground", "didBecomeActive"}},
        Transition{S::Active, S::Active, {}}));

TEST(ApplicationWindowStateTest, MinimisedOrHiddenIsBackgroundAndUnfocusedIsInactive)
{
    // A false first argument or a true second one gives Background whatever the third says;
    // otherwise the third decides between Inactive (false) and Active (true).
    EXPECT_EQ(Application::stateForWindow(false, false, false), ApplicationState::Background);
    EXPECT_EQ(Application::stateForWindow(true, true, true), ApplicationState::Background);
    EXPECT_EQ(Application::stateForWindow(true, false, false), ApplicationState::Inactive);
    EXPECT_EQ(Application::stateForWindow(true, false, true), ApplicationState::Active);
}

TEST(ApplicationWindowStateTest, FollowsTheWindowBeingHidden)
{
    QWidget window;
    window.resize(100, 100);
    window.show();
    window.activateWindow();
    Application& application = Application::shared();
    application.followWindow(&window);
    // Polled because showing and activating a window reach the application through window-system
    // events, not at once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return application.isActive(); }));
    RecordingLifecycle lifecycle;
    application.setDelegate(&lifecycle);
    window.hide();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return application.applicationState() == ApplicationState::Background; }));
    // Only the last call is fixed, since leaving the active state may first pass through
    // willResignActive.
    EXPECT_TRUE(lifecycle.calls.endsWith(QStringLiteral("didEnterBackground")));
    application.setDelegate(nullptr);
}

}  // namespace
