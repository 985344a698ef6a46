// The archived settings object: gauge choice, the arrow gauge's response-time swap and the
// choice of the first gauge.
#include <gtest/gtest.h>

#include "support/AppTestSupport.h"
#include "services/AppSettingsState.h"
#include "services/UserDefaultStored.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Key of the stored response time in milliseconds. The tests read it straight from the defaults
// store, so each check covers what was persisted and not only what AppSettingsState holds in
// memory.
const QString kResponseTime = QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS");

qint64 storedResponseTime()
{
    return UserDefaults::standard().integerForKey(kResponseTime);
}

}  // namespace

// Switching to Arrow overwrites the stored 1000 with 200 and keeps 1000 as the saved time. Leaving
// Arrow for Round writes that 1000 back into the store.
TEST(AppSettingsState, TheArrowGaugeRunsAt200MsAndGivesTheUsersTimeBackAfterwards)
{
    UserDefaults::standard().setInteger(1000, kResponseTime);
    AppSettingsState& state = AppSettingsState::currentState();
    state.setMainGaugeType(MainGaugeType::Arrow);
    EXPECT_EQ(storedResponseTime(), 200);
    EXPECT_EQ(state.savedResponseTime(), 1000);
    state.setMainGaugeType(MainGaugeType::Round);
    EXPECT_EQ(storedResponseTime(), 1000);
}

TEST(AppSettingsState, ChoosingTheArrowGaugeTwiceKeepsTheUsersTime)
{
    UserDefaults::standard().setInteger(1000, kResponseTime);
    AppSettingsState& state = AppSettingsState::currentState();
    state.setMainGaugeType(MainGaugeType::Arrow);
    // The second Arrow choice finds 200 in the store. If it saved that value over 1000, leaving
    // for Classic would restore 200 and not the user's 1000.
    state.setMainGaugeType(MainGaugeType::Arrow);
    EXPECT_EQ(state.savedResponseTime(), 1000);
    state.setMainGaugeType(MainGaugeType::Classic);
    EXPECT_EQ(storedResponseTime(), 1000);
}

// Both the Arrow choice and the saved 1000 are read back from the archive after the relaunch, so
// the swap back still works in a later run.
TEST(AppSettingsState, TheSavedTimeSurvivesARestartSoLeavingTheArrowGaugeGivesItBack)
{
    UserDefaults::standard().setInteger(1000, kResponseTime);
    AppSettingsState::currentState().setMainGaugeType(MainGaugeType::Arrow);
    AppTestSupport::relaunch();

    AppSettingsState& state = AppSettingsState::currentState();
    EXPECT_EQ(state.mainGaugeType(), MainGaugeType::Arrow);
    EXPECT_EQ(state.savedResponseTime(), 1000);
    state.setMainGaugeType(MainGaugeType::Classic);
    EXPECT_EQ(storedResponseTime(), 1000);
}

TEST(AppSettingsState, AForgottenSavedTimeStaysForgottenAfterARestart)
{
    UserDefaults::standard().setInteger(1000, kResponseTime);
    AppSettingsState::currentState().setMainGaugeType(MainGaugeType::Arrow);
    AppSettingsState::currentState().setSavedResponseTime(0);  // the user picked a time of their own
    UserDefaults::standard().setInteger(300, kResponseTime);
    // Storing 0 as the saved time means there is nothing to give back. After the relaunch, leaving
    // Arrow for Round leaves the user's 300 in place and does not write 0 or 1000.
    AppTestSupport::relaunch();

    AppSettingsState::currentState().setMainGaugeType(MainGaugeType::Round);
    EXPECT_EQ(storedResponseTime(), 300);
}

// With no saved time, leaving any gauge for a non-Arrow one leaves the stored 750 alone.
TEST(AppSettingsState, ANonArrowGaugeWithoutASavedTimeLeavesTheResponseTimeAlone)
{
    UserDefaults::standard().setInteger(750, kResponseTime);
    AppSettingsState::currentState().setMainGaugeType(MainGaugeType::Round);
    EXPECT_EQ(storedResponseTime(), 750);
}

// With no remote default gauge, initiateMainGaugeStyle picks Classic and archives it. The relaunch
// proves the choice came from storage and not from memory.
TEST(AppSettingsState, TheFirstGaugeIsClassicWithoutARemoteDefaultAndIsStored)
{
    EXPECT_EQ(AppSettingsState::currentState().initiateMainGaugeStyle(), MainGaugeType::Classic);
    AppTestSupport::relaunch();
    EXPECT_EQ(AppSettingsState::currentState().mainGaugeType(), MainGaugeType::Classic);
    // Loads the archived object directly, so the stored copy is checked apart from currentState.
    const auto stored = loadCustomObject<AppSettingsState>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->mainGaugeType(), MainGaugeType::Classic);
}

TEST(AppSettingsState, UnreadableArchiveStartsWithNoGaugeChosen)
{
    // Bytes that do not decode as an archive are stored under the state's own key. currentState
    // must fall back to None and not fail.
    UserDefaults::standard().setObject(QByteArray("not an archive"), AppSettingsState::userDefaultsKey());
    EXPECT_EQ(AppSettingsState::currentState().mainGaugeType(), MainGaugeType::None);
}

TEST(AppSettingsState, GaugeNamesForEvents)
{
    EXPECT_EQ(AppSettingsState::gaugeName(MainGaugeType::Arrow), QStringLiteral("Arrow"));
    EXPECT_EQ(AppSettingsState::gaugeName(MainGaugeType::Round), QStringLiteral("Round"));
    EXPECT_EQ(AppSettingsState::gaugeName(MainGaugeType::Classic), QStringLiteral("Classic"));
    // None is also named "Classic", so an event never carries a "None" gauge name.
    EXPECT_EQ(AppSettingsState::gaugeName(MainGaugeType::None), QStringLiteral("Classic"));
}
