/*
 * Checks the shared Application's lifecycle state machine: which delegate callbacks each change of
 * state produces, in what order, and how a window's visibility, minimising and a session lock map
 * to a state. Application::shared() is the same object in every test, so each test first moves it
 * to a known state, then installs a local RecordingLifecycle and clears it at the end. Without
 * that last step a later transition would call into a destroyed recorder. The window tests reach
 * their states through the real event loop and wait for them rather than reading them at once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QStringList>

#include "platform/application/Application.h"
#include "support/TestSupport.h"

namespace {

// Appends each callback's name as it is called, so a test can compare the exact sequence with an
// expected list.
class RecordingLifecycle : public ApplicationDelegate {
public:
    void applicationWillResignActive() override { calls << QStringLiteral("willResignActive"); }
    void applicationDidEnterBackground() override { calls << QStringLiteral("didEnterBackground"); }
    void applicationWillEnterForeground() override { calls << QStringLiteral("willEnterForeground"); }
    void applicationDidBecomeActive() override { calls << QStringLiteral("didBecomeActive"); }
    QStringList calls;
};

// One parameter row: the start state, the target state and the callbacks expected on the way from
// one to the other.
struct Transition {
    ApplicationState from;
    ApplicationState to;
    QStringList calls;
};

class ApplicationTransitionTest : public ::testing::TestWithParam<Transition> {};

TEST_P(ApplicationTransitionTest, RunsThePlatformCallbacksInOrder)
{
    Application& application = Application::shared();
    // The start state is reached before the recorder is installed, so the callbacks of getting
    // there are not counted.
    application.transitionTo(GetParam().from);
    RecordingLifecycle lifecycle;
    application.setDelegate(&lifecycle);
    application.transitionTo(GetParam().to);
    EXPECT_EQ(lifecycle.calls, GetParam().calls);
    EXPECT_EQ(application.applicationState(), GetParam().to);
    // The recorder is a local that dies at the end of the test, while the shared Application
    // outlives it.
    application.setDelegate(nullptr);
}

using S = ApplicationState;
// Leaving Active always begins with willResignActive, and leaving Background with
// willEnterForeground. For example, Background to Active records willEnterForeground and then
// didBecomeActive. Staying in the same state records nothing.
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

TEST(ApplicationWindowStateTest, OnlyAHiddenOrMinimisedWindowOrALockedSessionIsBackground)
{
    struct Case {
        bool visible, minimized, locked;
        ApplicationState state;
    };
    // The first row is the only active case, and each other row changes one input from it.
    const Case cases[] = {
        {true, false, false, ApplicationState::Active},
        {false, false, false, ApplicationState::Background},
        {true, true, false, ApplicationState::Background},
        {true, false, true, ApplicationState::Background},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Application::stateForWindow(c.visible, c.minimized, c.locked), c.state)
            << "visible " << c.visible << " minimised " << c.minimized << " locked " << c.locked;
}

/// Shows `window`, follows it, and waits until the application is active with no callbacks left.
void followShownWindow(QWidget& window)
{
    window.resize(100, 100);
    window.show();
    window.activateWindow();
    Application::shared().followWindow(&window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return Application::shared().isActive(); }));
}

/// Waits until `window` has the focus, then lets the pending state check run.
bool waitForFocusOn(QWidget& window)
{
    window.activateWindow();
    const bool focused = TestSupport::waitUntil([&] { return QApplication::activeWindow() == &window; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return focused;
}

TEST(ApplicationWindowStateTest, FocusMovingToAnotherWindowOrOwnDialogKeepsTheApplicationActive)
{
    QWidget window;
    followShownWindow(window);
    RecordingLifecycle lifecycle;
    Application::shared().setDelegate(&lifecycle);

    // A second top-level window of the test process stands in for another application taking the
    // focus.
    QWidget otherApplication;
    otherApplication.resize(50, 50);
    otherApplication.show();
    ASSERT_TRUE(waitForFocusOn(otherApplication)) << "the other window takes the focus";
    EXPECT_TRUE(Application::shared().isActive());

    // The dialog is parented to the followed window, so it counts as the application's own.
    QDialog dialog(&window);
    dialog.open();
    ASSERT_TRUE(waitForFocusOn(dialog)) << "the application's own dialog takes the focus";
    EXPECT_TRUE(Application::shared().isActive());
    dialog.close();
    // Focus comes back before the check, so any callbacks caused by the return are recorded too.
    ASSERT_TRUE(waitForFocusOn(window));

    EXPECT_EQ(lifecycle.calls, QStringList()) << "no lifecycle transition for a change of focus";
    Application::shared().setDelegate(nullptr);
}

TEST(ApplicationWindowStateTest, ALockedSessionIsBackgroundUntilItUnlocks)
{
    QWidget window;
    followShownWindow(window);
    RecordingLifecycle lifecycle;
    Application::shared().setDelegate(&lifecycle);
    Application::shared().setSessionLocked(true);
    ASSERT_TRUE(TestSupport::waitUntil([] { return Application::shared().applicationState() == ApplicationState::Background; }));
    Application::shared().setSessionLocked(false);
    ASSERT_TRUE(TestSupport::waitUntil([] { return Application::shared().isActive(); }));
    // The lock walks the full way down through Inactive to Background, and the unlock walks back
    // up, so four callbacks are recorded in this order.
    EXPECT_EQ(lifecycle.calls, (QStringList{"willResignActive", "didEnterBackground", "willEnterForeground", "didBecomeActive"}));
    Application::shared().setDelegate(nullptr);
}

TEST(ApplicationWindowStateTest, FollowsTheWindowBeingHiddenAndMinimised)
{
    QWidget window;
    followShownWindow(window);
    Application& application = Application::shared();
    RecordingLifecycle lifecycle;
    application.setDelegate(&lifecycle);
    window.hide();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return application.applicationState() == ApplicationState::Background; }));
    // The check uses endsWith because leaving Active also records willResignActive first.
    EXPECT_TRUE(lifecycle.calls.endsWith(QStringLiteral("didEnterBackground")));
    window.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return application.isActive(); }));
    window.showMinimized();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return application.applicationState() == ApplicationState::Background; }));
    application.setDelegate(nullptr);
}

}  // namespace
