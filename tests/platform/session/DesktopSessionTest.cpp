// The application and the desktop session over a private session bus, with a stand-in screen
// saver (fake_screensaver.py) in its own process.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QWidget>

#include "platform/application/Application.h"
#include "platform/session/ScreenSaverInhibitor.h"
#include "platform/session/SessionLockWatcher.h"
#include "support/TestSupport.h"

namespace {

/// Reads a process's output line by line.
class OutputLines {
public:
    // Holds a reference, so the QProcess must outlive this reader; the fixture declares each
    // process before its reader, so members are built in that order and the reader is destroyed
    // first.
    explicit OutputLines(QProcess& process) : process_(process) {}
    /// Waits for the next line; empty when none came.
    QString next()
    {
        // Returns once a full line is buffered or the process has exited; the wait's result is
        // ignored, so a time-out or an exit without output falls through to an empty read, which
        // callers treat as failure.
        TestSupport::waitUntil([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; });
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

private:
    QProcess& process_;
};

// Each test gets its own session bus and screen-saver process on it, so no test touches the user's
// desktop session and calls logged in one test cannot show up in the next.
class DesktopSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                : QStringLiteral("python3");
        // --print-address=1 writes the bus address to standard output, where busLines reads it as
        // the first line; --nofork keeps the daemon as this child so TearDown can kill it.
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(bus.waitForStarted(30000)) << "dbus-daemon (scripts/install-deps installs it)";
        address = busLines.next();
        ASSERT_FALSE(address.isEmpty());
        // Only standard error is forwarded to the test's output; standard output stays readable so
        // calls sees every line the process prints.
        screenSaver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The script gets the bus address as its only argument; SONARIUM_SOURCE_DIR is a
        // build-time string literal joined to the path by literal concatenation.
        screenSaver.start(python, {QStringLiteral(SONARIUM_SOURCE_DIR "/tests/platform/session/fake_screensaver.py"), address});
        // Waiting for "ready" keeps any test from making calls before the process listens on the
        // bus.
        ASSERT_EQ(calls.next(), QStringLiteral("ready")) << "python3 with the dbus and gi modules";
    }
    void TearDown() override
    {
        // Closing its standard input makes the screen-saver process finish, as the third test also
        // relies on; the bus daemon has no such signal and is killed.
        screenSaver.closeWriteChannel();
        screenSaver.waitForFinished(10000);
        bus.kill();
        bus.waitForFinished(10000);
    }

    QProcess bus;
    OutputLines busLines{bus};
    QString address;
    QProcess screenSaver;
    OutputLines calls{screenSaver};
};

// Application::shared() is one instance for all tests, so the bus address is set first. The log
// shows the hold needs the active state, the idle timer off and the screen in use together;
// dropping any one gives an UnInhibit with the same number, and each new Inhibit's number is one
// higher: 41, 42, 43.
TEST_F(DesktopSessionTest, TheScreenIsKeptOnOnlyWhileInUseWithTheIdleTimerOffAndTheWindowInFront)
{
    Application& application = Application::shared();
    application.setSessionBusAddress(address);
    application.transitionTo(ApplicationState::Active);

    application.setIdleTimerDisabled(true);
    EXPECT_FALSE(application.isHoldingScreenSaverOff()) << "an open window alone lets the screen blank";
    application.setScreenInUse(true);
    EXPECT_TRUE(application.isHoldingScreenSaverOff());
    EXPECT_EQ(calls.next(), QStringLiteral("Inhibit 41 Sonarium")) << "the first call the session sees";
    application.setScreenInUse(false);
    EXPECT_EQ(calls.next(), QStringLiteral("UnInhibit 41")) << "the measurement stopped";
    application.setScreenInUse(true);
    EXPECT_EQ(calls.next(), QStringLiteral("Inhibit 42 Sonarium"));
    application.transitionTo(ApplicationState::Background);
    EXPECT_EQ(calls.next(), QStringLiteral("UnInhibit 42")) << "minimised: the screen may blank";
    application.transitionTo(ApplicationState::Active);
    EXPECT_EQ(calls.next(), QStringLiteral("Inhibit 43 Sonarium")) << "back in front";
    application.setIdleTimerDisabled(false);
    EXPECT_EQ(calls.next(), QStringLiteral("UnInhibit 43"));
}

// The release is asked before the Inhibit reply can arrive, yet the log still ends with UnInhibit
// 41 and the inhibitor ends up holding no cookie.
TEST_F(DesktopSessionTest, AReleaseAskedBeforeTheSessionAnsweredStillReleases)
{
    ScreenSaverInhibitor inhibitor(address);
    inhibitor.setInhibited(true);
    inhibitor.setInhibited(false);
    EXPECT_EQ(calls.next(), QStringLiteral("Inhibit 41 Sonarium"));
    EXPECT_EQ(calls.next(), QStringLiteral("UnInhibit 41"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !inhibitor.holdsCookie(); }));
}

TEST_F(DesktopSessionTest, WithoutAScreenSaverTheApplicationCarriesOnAndSaysSo)
{
    // With the screen-saver process gone nothing on the bus answers Inhibit; sessionAnswered is
    // still emitted exactly once and no cookie is kept.
    screenSaver.closeWriteChannel();
    ASSERT_TRUE(screenSaver.waitForFinished(30000));
    ScreenSaverInhibitor inhibitor(address);
    int answers = 0;
    QObject::connect(&inhibitor, &ScreenSaverInhibitor::sessionAnswered, [&] { ++answers; });
    inhibitor.setInhibited(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers == 1; }));
    EXPECT_FALSE(inhibitor.holdsCookie());
}

// followWindow makes the application state follow the shown window, and the state is polled rather
// than read at once.
TEST_F(DesktopSessionTest, ALockedSessionSendsTheWindowToTheBackgroundUntilItUnlocks)
{
    Application& application = Application::shared();
    application.setSessionBusAddress(address);
    QWidget window;
    window.resize(100, 100);
    window.show();
    application.followWindow(&window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return application.isActive(); }));

    // Writing "lock" makes the process announce a lock on the bus; its "sent lock" line confirms
    // this before the test waits for the state change.
    screenSaver.write("lock\n");
    ASSERT_EQ(calls.next(), QStringLiteral("sent lock"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return application.applicationState() == ApplicationState::Background; }));
    screenSaver.write("unlock\n");
    ASSERT_EQ(calls.next(), QStringLiteral("sent unlock"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return application.isActive(); }));
}

}  // namespace
