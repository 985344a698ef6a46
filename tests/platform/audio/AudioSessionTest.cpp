/*
 * Exercises the shared AudioSession singleton: the notifications it posts, the record permission
 * kept in user defaults, the slice length derived from the preferred I/O buffer duration, and its
 * watch over the sound server. Every test works on the same instance, so state set in one test can
 * carry into the next. The server tests point the session at a scratch or private server through a
 * PulseServerAddress held for the test. They then start, stop, hang and resume that server and
 * count the notifications through PostCounter. Notifications and permission answers arrive later
 * on the main queue, so the tests wait for them with waitUntil.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <atomic>
#include <memory>

#include "platform/audio/AudioSession.h"
#include "platform/audio/PulseMainLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

/// Counts the posts of one notification.
class PostCounter {
public:
    // The observer captures this and is removed in the destructor, so a PostCounter counts only
    // while it lives. A copy would leave the observer bound to the original.
    explicit PostCounter(const QString& name)
    {
        token_ = NotificationCenter::defaultCenter().addObserver(nullptr, name, [this](const Notification&) { ++count; });
    }
    ~PostCounter() { NotificationCenter::defaultCenter().removeObserver(token_); }
    int count = 0;

private:
    NotificationCenter::Token token_;
};

TEST(AudioSession, PostsACategoryChangeOnlyWhenTheCategoryReallyChanges)
{
    AudioSession& session = AudioSession::sharedInstance();
    QList<int> reasons;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        nullptr, AudioSession::RouteChangeNotification, [&](const Notification& note) {
            reasons.append(note.userInfo.value(AudioSession::RouteChangeReasonKey).toInt());
        });
    // Setting the same category twice must post only once. The post is a route change carrying
    // CategoryChange as its reason.
    session.setCategory(AudioSession::Category::PlayAndRecord, 13);
    session.setCategory(AudioSession::Category::PlayAndRecord, 13);
    EXPECT_TRUE(reasons.isEmpty()) << "posted later on the main queue, not inside the call";
    ASSERT_TRUE(waitUntil([&] { return !reasons.isEmpty(); }));
    // A short extra wait gives a second, unwanted post the chance to arrive before the list is
    // compared.
    spin(50);
    EXPECT_EQ(reasons, QList<int>{AudioSession::CategoryChange});

    session.setCategory(AudioSession::Category::Playback);
    ASSERT_TRUE(waitUntil([&] { return reasons.size() == 2; }));
    EXPECT_EQ(reasons.last(), int(AudioSession::CategoryChange));
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(AudioSession, RecordPermissionIsGrantedUntilADenialIsStored)
{
    AudioSession& session = AudioSession::sharedInstance();
    EXPECT_EQ(session.recordPermission(), AudioSession::RecordPermission::Granted);
    session.setRecordPermission(AudioSession::RecordPermission::Denied);
    EXPECT_EQ(session.recordPermission(), AudioSession::RecordPermission::Denied);
    // The denial is stored as the string "denied" under RecordPermissionKey. Setting Granted back
    // keeps it from carrying into later tests on the shared session.
    EXPECT_EQ(UserDefaults::standard().stringForKey(AudioSession::RecordPermissionKey), QStringLiteral("denied"));
    session.setRecordPermission(AudioSession::RecordPermission::Granted);
    EXPECT_EQ(session.recordPermission(), AudioSession::RecordPermission::Granted);
}

TEST(AudioSession, AnswersTheRecordPermissionLaterOnTheMainQueue)
{
    for (const bool granted : {true, false}) {
        AudioSession& session = AudioSession::sharedInstance();
        session.setRecordPermission(granted ? AudioSession::RecordPermission::Granted : AudioSession::RecordPermission::Denied);
        std::optional<bool> answer;
        // The handler runs only after the call returns, from the main queue, and gets the stored
        // permission.
        session.requestRecordPermission([&](bool allowed) { answer = allowed; });
        EXPECT_FALSE(answer.has_value()) << "answered inline";
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, granted);
    }
}

TEST(AudioSession, PreferredSliceFollowsTheIOBufferDuration)
{
    struct Case {
        double seconds;
        uint32_t frames;
    };
    AudioSession& session = AudioSession::sharedInstance();
    // The slice is the duration times 44100, rounded down, but never below one frame. For example,
    // 0.005 s gives 220.5, so 220; 0.0001 s gives 4.41, so 4; and 1e-9 s gives far less than a
    // frame, so 1.
    for (const Case& c : {Case{0.005, 220}, Case{0.01, 441}, Case{0.0001, 4}, Case{1e-9, 1}}) {
        session.setPreferredIOBufferDuration(c.seconds);
        EXPECT_EQ(session.preferredSliceFrames(), c.frames) << c.seconds;
    }
    LogCapture log;
    // Zero is refused with a logged message, and the slice stays at the 1 frame left by the case
    // before.
    session.setPreferredIOBufferDuration(0);
    EXPECT_EQ(session.preferredSliceFrames(), 1u) << "a zero duration was taken";
    EXPECT_TRUE(log.contains(QStringLiteral("Refused a preferred I/O buffer duration")));
}

TEST(AudioSession, ActivatingWithoutAServerSaysNoInputIsAvailable)
{
    // The address names a socket path under the temp folder where no server listens.
    PulseServerAddress nowhere(QDir::tempPath() + QStringLiteral("/no-server/native"));
    LogCapture log;
    PostCounter unavailable(AudioSession::InputUnavailableNotification);
    AudioSession& session = AudioSession::sharedInstance();
    // setActive answers false when there is no server, yet the session still counts as active, and
    // exactly one InputUnavailable post is made.
    EXPECT_FALSE(session.setActive(true));
    EXPECT_TRUE(session.isActive());
    EXPECT_FALSE(session.isServerAvailable());
    EXPECT_TRUE(log.contains(QStringLiteral("no input is available")));
    EXPECT_EQ(unavailable.count, 1);
}

TEST(AudioSession, PostsMediaServicesWereResetWhenTheServerAnswersAgain)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    PulseServerAddress address(server.address());
    PostCounter resets(AudioSession::MediaServicesWereResetNotification);
    AudioSession& session = AudioSession::sharedInstance();
    ASSERT_TRUE(session.setActive(true));

    server.stop();
    ASSERT_TRUE(waitUntil([&] { return !session.isServerAvailable(); }));
    // Waiting three monitor intervals lets the monitor look several times while the server is
    // away; none of those looks may post a reset.
    spin(3 * AudioSession::kMonitorIntervalMs);
    EXPECT_EQ(resets.count, 0) << "reset posted while the server was away";

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(waitUntil([&] { return resets.count > 0; }));
    // The restart must give exactly one reset, not one per look.
    EXPECT_EQ(resets.count, 1);
    EXPECT_TRUE(session.isServerAvailable());
}

TEST(AudioSession, PostsMediaServicesWereResetWhenAServerAnswersForTheFirstTime)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;
    // The first setActive fails because nothing listens yet; the reset comes from the monitor once
    // the server starts.
    PulseServerAddress address(server.address());  // not started yet: the address is known ahead
    PostCounter resets(AudioSession::MediaServicesWereResetNotification);
    AudioSession& session = AudioSession::sharedInstance();
    EXPECT_FALSE(session.setActive(true));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(waitUntil([&] { return resets.count > 0; }));
    EXPECT_TRUE(session.isServerAvailable());
}

TEST(AudioSession, ActivatingAgainLeavesAHungServerToTheMonitorInsteadOfWaitingForIt)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    PulseServerAddress address(server.address());
    PostCounter resets(AudioSession::MediaServicesWereResetNotification);
    AudioSession& session = AudioSession::sharedInstance();
    ASSERT_TRUE(session.setActive(true));
    // The server goes away while the session is inactive, and comes back hung.
    session.setActive(false);
    server.stop();
    ASSERT_TRUE(waitUntil([&] { return !session.isServerAvailable(); }));
    ASSERT_TRUE(server.start());
    // hang keeps the server up but unanswering, so a connection attempt stays in progress.
    ASSERT_TRUE(server.hang());

    // setActive returns false at once while the attempt is still open, leaving the monitor to
    // complete it when the server resumes.
    EXPECT_FALSE(session.setActive(true));
    // Answered while the attempt still waits for the hung server: a wait for it would have
    // given up on the attempt before answering.
    EXPECT_TRUE(session.pulse().isConnecting());
    EXPECT_EQ(resets.count, 0);

    ASSERT_TRUE(server.resume());
    ASSERT_TRUE(waitUntil([&] { return resets.count > 0; }));
    EXPECT_EQ(resets.count, 1);
    EXPECT_TRUE(session.isServerAvailable());
}

TEST(AudioSession, AConnectionCompletingWhileTheSessionLooksAtItIsKeptNotMadeAnew)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    PulseServerAddress address(server.address());
    AudioSession& session = AudioSession::sharedInstance();
    ASSERT_TRUE(session.setActive(true));
    PulseMainLoop& pulse = session.pulse();
    const auto readies = std::make_shared<std::atomic<int>>(0);
    {
        PulseMainLoop::Lock lock(pulse);
        // The hook counts each time a connection becomes ready and is set under the loop's lock.
        // Its counter is shared so the hook can hold it by value.
        pulse.setReadyHook([readies] { ++*readies; });
    }
    // Each round starts an attempt and activates over and over while it completes, so the
    // session looks at the connection at every moment of the completion. A connection that
    // became ready while it looked must stay: made anew, it would become ready twice.
    constexpr int kRounds = 100;  // a completion lands between two readings in a few of them
    for (int round = 0; round < kRounds; ++round) {
        pulse.disconnect();
        *readies = 0;
        const QDeadlineTimer deadline(30000);
        // Activates in a tight loop until the server reads available. A second ready or the
        // 30-second deadline ends the loop early, so a failing round cannot spin forever.
        while (!session.isServerAvailable() && *readies < 2 && !deadline.hasExpired())
            session.setActive(true);
        ASSERT_TRUE(session.isServerAvailable()) << "round " << round;
        // The hook runs under the loop's lock just after the connection reads as ready.
        PulseMainLoop::Lock lock(pulse);
        // One ready per round is expected; a second would mean a connection that completed during
        // a look was dropped and made again.
        EXPECT_EQ(readies->load(), 1) << "round " << round << ": the completed connection was torn down and made anew";
    }
    PulseMainLoop::Lock lock(pulse);
    // The hook is cleared so nothing later on the shared session calls into it.
    pulse.setReadyHook({});
}

}  // namespace
