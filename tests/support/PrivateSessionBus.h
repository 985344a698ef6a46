#pragma once
// A private D-Bus session bus for tests of code that talks to desktop services: one
// dbus-daemon per test program, with no service activation, ended with the test program.
//
//   TEST(Notifications, ReachTheDesktop) {
//       SONARIUM_REQUIRE_SESSION_BUS();
//       RecordingNotificationServer server;   // owns org.freedesktop.Notifications
//       ... deliver a notification, then read server.shown() ...
//   }
//
// The bus must be started before anything in the process opens the session bus (Qt keeps the
// first connection for the life of the process); the macro does that. Main thread only.
#include <QString>

#include <gtest/gtest.h>

namespace TestSupport {

/// Starts the program's private bus once and points DBUS_SESSION_BUS_ADDRESS at it. Answers ""
/// when the bus runs, else why it cannot.
QString startPrivateSessionBus();

}  // namespace TestSupport

/// First statement of a test that needs the session bus: without one, the test fails when the
/// environment variable CI is set and is skipped (with the reason) otherwise.
#define SONARIUM_REQUIRE_SESSION_BUS()                                                        \
    do {                                                                                      \
        const QString sessionBusProblem = TestSupport::startPrivateSessionBus();              \
        if (!sessionBusProblem.isEmpty()) {                                                   \
            if (qEnvironmentVariableIsSet("CI"))                                              \
                FAIL() << "No private session bus: " << sessionBusProblem.toStdString();      \
            GTEST_SKIP() << "No private session bus: " << sessionBusProblem.toStdString();    \
        }                                                                                     \
    } while (false)
