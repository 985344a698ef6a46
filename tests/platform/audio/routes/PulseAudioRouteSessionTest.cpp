/*
 * Tests PulseAudioRouteSession, which lists the audio server's sources as inputs, posts
 * route-change notifications and moves this process's record stream to the preferred input. The
 * tests run against test sinks and against private PulseAudio servers. The session learns its
 * inputs asynchronously, so each test waits for hasReadInputs() or a listed input before acting.
 * RouteChanges records each posted change with its reason and whether it came on the main thread.
 * The RestartedServer fixture stops and restarts a private server, and AttemptCompletingMidLook
 * uses PulseMainLoop's state-read hook to let a hung server's connection come up in the middle of
 * a watcher's look.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/audio/AudioSession.h"
#include "platform/audio/CaptureStream.h"
#include "platform/audio/PulseMainLoop.h"
#include "platform/audio/routes/PulseAudioOutputRoute.h"
#include "platform/audio/routes/PulseAudioRouteSession.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

// One posted change: the RouteChangeReasonKey value and whether the observer ran on the main
// thread.
struct RouteChange {
    uint reason;
    bool onMainThread;
};

// Records every route change the session posts.
class RouteChanges {
public:
    // The observer captures `this`, so the destructor must remove it before the object goes away.
    RouteChanges()
    {
        token_ = NotificationCenter::defaultCenter().addObserver(
            nullptr, AudioSession::RouteChangeNotification, [this](const Notification& note) {
                changes.append({note.userInfo.value(AudioSession::RouteChangeReasonKey).toUInt(),
                                MainQueue::isMainThread()});
            });
    }
    ~RouteChanges() { NotificationCenter::defaultCenter().removeObserver(token_); }

    bool contains(uint reason) const
    {
        return std::any_of(changes.begin(), changes.end(), [&](const RouteChange& c) { return c.reason == reason; });
    }
    bool allOnMainThread() const
    {
        return std::all_of(changes.begin(), changes.end(), [](const RouteChange& c) { return c.onMainThread; });
    }

    QList<RouteChange> changes;

private:
    NotificationCenter::Token token_;
};

// The pointer points into the list passed in, so callers copy the port or only test it for null
// while that list is still there.
const AudioSessionPortDescription* findInput(const QList<AudioSessionPortDescription>& inputs, const QString& uid)
{
    for (const auto& input : inputs)
        if (input.UID == uid)
            return &input;
    return nullptr;
}

TEST(PulseAudioRouteSession, AUsbMicrophoneComesAndGoesAndTheSinkMonitorIsNeverAnInput)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseAudioRouteSession session;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session.hasReadInputs(); }));
    RouteChanges changes;

    // Held in a unique_ptr so that reset() can remove the sink while the session still watches.
    auto sink = std::make_unique<PulseTestSink>(QStringLiteral("routes"));
    ASSERT_TRUE(sink->isReady());
    const QString source = sink->sourceName();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return findInput(session.availableInputs(), source); }));
    const AudioSessionPortDescription input = *findInput(session.availableInputs(), source);
    EXPECT_EQ(input.portType, AudioSessionPortType::USBAudio);
    EXPECT_EQ(input.portName, source);
    // A sink's monitor source must never be offered as an input.
    for (const auto& listed : session.availableInputs())
        EXPECT_FALSE(listed.UID.endsWith(".monitor")) << listed.UID.toStdString();
    EXPECT_TRUE(input.dataSources.isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return changes.contains(AudioSession::NewDeviceAvailable); }));

    sink.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !findInput(session.availableInputs(), source); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return changes.contains(AudioSession::OldDeviceUnavailable); }));
    EXPECT_TRUE(changes.allOnMainThread());
}

TEST(PulseAudioRouteSession, PreferredInputBecomesTheRouteAndTheSessionsCaptureSource)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseAudioRouteSession session;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session.hasReadInputs(); }));
    PulseTestSink sink(QStringLiteral("preferred"));
    ASSERT_TRUE(sink.isReady());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return findInput(session.availableInputs(), sink.sourceName()); }));

    QString error;
    ASSERT_TRUE(session.setPreferredInput(*findInput(session.availableInputs(), sink.sourceName()), &error))
        << error.toStdString();
    // The choice is also stored on the shared AudioSession, which capture streams follow.
    EXPECT_EQ(AudioSession::sharedInstance().preferredInput(), sink.sourceName());
    const auto route = session.currentRouteInputs();
    ASSERT_EQ(route.size(), 1);
    EXPECT_EQ(route.first().UID, sink.sourceName());
}

TEST(PulseAudioRouteSession, PreferringAnInputMovesThisProcesssLiveRecordStream)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink silent(QStringLiteral("silent"));
    PulseTestSink playing(QStringLiteral("playing"));
    ASSERT_TRUE(silent.isReady() && playing.isReady());
    ASSERT_TRUE(playing.playLooped(PulseTestSink::sine(1000, 0.5, 441)));
    AudioSession& audio = AudioSession::sharedInstance();
    // The capture stream opens on the silent sink's source first, so the session's route must
    // follow this process's stream, not the server's default.
    audio.setPreferredInput(silent.sourceName());
    ASSERT_TRUE(audio.setActive(true));
    // Atomic because the receiver counts on the PulseAudio thread while the test reads on the main
    // thread.
    std::atomic<int> loudSamples{0};
    CaptureStream capture(QStringLiteral("route test"), {}, [&](const AudioSlice& slice) {
        for (uint32_t i = 0; i < slice.frameCount; ++i)
            if (std::abs(slice.samples[i]) > 0.25f)
                loudSamples.fetch_add(1, std::memory_order_relaxed);
    });
    ASSERT_TRUE(capture.start());

    PulseAudioRouteSession session;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session.hasReadInputs(); }));
    const auto routeIs = [&](const QString& uid) {
        const auto route = session.currentRouteInputs();
        return route.size() == 1 && route.first().UID == uid;
    };
    // The input in use is where this process records, not the server's default source.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return routeIs(silent.sourceName()); }));
    TestSupport::spin(200);
    // Only the playing sink carries sound, so no sample above 0.25 shows the stream is still on
    // the silent source.
    EXPECT_EQ(loudSamples.load(), 0);

    const auto* target = findInput(session.availableInputs(), playing.sourceName());
    ASSERT_TRUE(target);
    QString error;
    ASSERT_TRUE(session.setPreferredInput(*target, &error)) << error.toStdString();
    // 4410 loud samples show the live stream was moved, not merely that the preference changed.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return loudSamples.load() > 4410; }))
        << "the record stream still hears the silent sink";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return routeIs(playing.sourceName()); }));
    capture.stop();
}

TEST(PulseAudioRouteSession, UnknownInputIsRefusedWithAReason)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseAudioRouteSession session;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session.hasReadInputs(); }));
    AudioSessionPortDescription gone;
    gone.UID = QStringLiteral("no_such_source");
    gone.portName = QStringLiteral("Gone Microphone");
    QString error;
    EXPECT_FALSE(session.setPreferredInput(gone, &error));
    // The refusal names the port's name, not its UID.
    EXPECT_TRUE(error.contains("Gone Microphone")) << error.toStdString();
}

// The session talks to a server of this test's own, which it stops and starts again.
class RestartedServer : public testing::Test {
protected:
    void SetUp() override
    {
        // A private server is required on CI; elsewhere the test is skipped instead.
        if (!server.start()) {
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << "could not start a private PulseAudio server";
            GTEST_SKIP() << "could not start a private PulseAudio server (is pulseaudio installed?)";
        }
        address = std::make_unique<PulseServerAddress>(server.address());
    }
    void TearDown() override
    {
        // The server is stopped before its address goes out of force.
        server.stop();
        address.reset();
    }

    PrivatePulseServer server;
    std::unique_ptr<PulseServerAddress> address;
};

TEST(PulseAudioRouteSession, MadeBeforeAnyServerAnswersItTracksTheServerOnceItComes)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    // Its address is set before it runs, so the session starts with no server to answer.
    PrivatePulseServer server;  // its address is known before it runs
    const PulseServerAddress address(server.address());
    {
        PulseAudioRouteSession session;
        RouteChanges changes;
        EXPECT_TRUE(session.availableInputs().isEmpty());
        TestSupport::spin(1500);
        // 1.5 s without a server must leave the session without inputs rather than with a guessed
        // list.
        EXPECT_FALSE(session.hasReadInputs());
        ASSERT_TRUE(server.start());
        // sonarium_mic is the private server's input; it must appear once the server starts,
        // without a new session.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return findInput(session.availableInputs(), "sonarium_mic"); }));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return changes.contains(AudioSession::NewDeviceAvailable); }));
        for (const auto& input : session.availableInputs())
            EXPECT_FALSE(input.UID.endsWith(".monitor")) << input.UID.toStdString();
    }
    // The session is destroyed in the block above, while the server still runs.
    server.stop();
}

TEST_F(RestartedServer, InputsVanishWithTheServerAndReturnWithIt)
{
    PulseAudioRouteSession session;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session.hasReadInputs(); }));
    ASSERT_FALSE(session.availableInputs().isEmpty()) << "the private server has a null sink";
    RouteChanges changes;
    TestSupport::LogCapture log;

    // Stopping the server must empty the list, post OldDeviceUnavailable and log that the server
    // went away.
    server.stop();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session.availableInputs().isEmpty(); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return changes.contains(AudioSession::OldDeviceUnavailable); }));
    EXPECT_TRUE(log.contains("went away"));

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !session.availableInputs().isEmpty(); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return changes.contains(AudioSession::NewDeviceAvailable); }));
    EXPECT_TRUE(changes.allOnMainThread());
}

// A hung server that lets its client's connection come up in the middle of a watcher's look:
// right after the look has read "connecting", the server goes on and the attempt completes.
struct AttemptCompletingMidLook {
    // Static, because the hook is passed as a plain function address and so can reach no object of
    // its own.
    static inline PrivatePulseServer* server = nullptr;
    static inline QString client;  // the connection watched
    static inline int readings = 0;  // on the main thread, since the attempt completed
    static inline bool completed = false;
    static inline bool cameUp = false;  // the attempt was ready when the look went on
    static inline bool inHook = false;

    explicit AttemptCompletingMidLook(PrivatePulseServer& hung, const QString& watched)
    {
        server = &hung;
        client = watched;
        readings = 0;
        completed = cameUp = false;
        PulseMainLoop::setStateReadHookForTesting(&hook);
    }
    ~AttemptCompletingMidLook() { PulseMainLoop::setStateReadHookForTesting(nullptr); }

    // Ignores reads while it is already running, reads off the main thread and other clients'
    // loops. After the attempt has completed it only counts reads. On the first read of Connecting
    // it resumes the hung server and polls every 5 ms, for up to 10 s, until the loop is Ready.
    static void hook(const PulseMainLoop& loop, PulseMainLoop::ConnectionState read)
    {
        if (inHook || !MainQueue::isMainThread() || loop.clientName() != client)
            return;
        if (completed) {
            ++readings;
            return;
        }
        if (read != PulseMainLoop::ConnectionState::Connecting)
            return;
        inHook = true;
        server->resume();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(cameUp = loop.connectionState() == PulseMainLoop::ConnectionState::Ready)
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        completed = true;
        inHook = false;
    }
};

TEST_F(RestartedServer, AConnectionThatComesUpWhileTheWatchLooksIsKept)
{
    struct Case {
        const char* watcher;
        QString client;
        // shared_ptr<void> lets both watcher types share one list and still run the right
        // destructor.
        std::function<std::shared_ptr<void>()> make;
        const char* noServerLine;  // what the watcher logs when it takes the server for gone
    };
    const Case cases[] = {
        {"inputs", QStringLiteral("Sonarium routes"), [] { return std::make_shared<PulseAudioRouteSession>(); },
         "no audio input is available until one does"},
        {"output", QStringLiteral("Sonarium output route"), [] { return std::make_shared<PulseAudioOutputRoute>(); },
         "the output route keeps its last values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watcher);
        // The server must hang again before each case, so the watcher's first attempt stays in
        // Connecting.
        ASSERT_TRUE(server.hang());
        // Made before the watcher, so the hook is in place for the watcher's first look and stays
        // until after the watcher is gone.
        const AttemptCompletingMidLook midLook(server, c.client);
        TestSupport::LogCapture log;
        const std::shared_ptr<void> watcher = c.make();
        // The look that saw the attempt complete, and the next one.
        ASSERT_TRUE(TestSupport::waitUntil([] { return AttemptCompletingMidLook::readings >= 1; }));
        ASSERT_TRUE(AttemptCompletingMidLook::cameUp) << "the attempt completed during a look";
        EXPECT_FALSE(log.contains(c.noServerLine)) << "the server that has just answered is not taken for gone";
    }
}

}  // namespace
