#pragma once
// Helpers for tests that need a PulseAudio server: the private one that scripts/test starts
// with scripts/pulse-test-server (PULSE_SERVER names it).
//
//   TEST(Capture, HearsTheTone) {
//       SONARIUM_REQUIRE_AUDIO_SERVER();
//       PulseTestSink sink;                                 // a null sink of this test's own
//       ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.5, 441)));
//       AudioSession::sharedInstance().setPreferredInput(sink.sourceName());
//       ... capture and check ...
//   }
//
// Tests may run in parallel, so each PulseTestSink is a null sink with a unique name and no
// test touches the server's defaults. Main thread only.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <pulse/context.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PulseMainLoop;
struct pa_stream;

namespace TestSupport {

/// Empty when a PulseAudio server answers (the one PULSE_SERVER names, else the default);
/// otherwise why audio tests cannot run here, for the skip or failure message.
QString audioServerProblem();

}  // namespace TestSupport

/// First statement of a test that needs the audio server: without one, the test fails when the
/// environment variable CI is set and is skipped (with the reason) otherwise.
#define SONARIUM_REQUIRE_AUDIO_SERVER()                                                              \
    do {                                                                                             \
        const QString audioServerProblem = TestSupport::audioServerProblem();                        \
        if (!audioServerProblem.isEmpty()) {                                                         \
            if (qEnvironmentVariableIsSet("CI"))                                                     \
                FAIL() << qPrintable(audioServerProblem);                                            \
            GTEST_SKIP() << qPrintable(audioServerProblem);                                          \
        }                                                                                            \
    } while (false)

/// A null sink of its own on the test server (44100 Hz, mono, 32-bit float) and a source that
/// records what the sink plays (a remapped source on the sink's monitor), both loaded when made
/// and unloaded when destroyed. The source is what the app lists as an input; the monitor
/// itself, being what the machine plays, is never listed.
class PulseTestSink {
public:
    static constexpr int kSampleRate = 44100;

    /// What the source stands for. A plugged-in USB microphone: the server names its bus
    /// ("device.bus" "usb"), so the app lists a USB input and announces it as a new microphone.
    /// A virtual source: no device behind it, listed to record from but never announced.
    enum class SourceKind { UsbMicrophone, Virtual };

    /// `purpose` becomes part of the sink's name, to read logs more easily.
    explicit PulseTestSink(const QString& purpose = QStringLiteral("test"), SourceKind kind = SourceKind::UsbMicrophone);
    ~PulseTestSink();
    PulseTestSink(const PulseTestSink&) = delete;
    PulseTestSink& operator=(const PulseTestSink&) = delete;

    /// True when the sink and its source exist (the server answered and loaded them).
    bool isReady() const { return moduleIndex_ >= 0 && sourceModuleIndex_ >= 0; }
    /// The source that records what the sink plays: give it to capture as its input. Its
    /// description (the input's name) is the same text.
    QString sourceName() const { return sinkName_ + QStringLiteral("_mic"); }
    /// The sink's monitor. Capture may still be pointed at it by name, but it is no input of the
    /// input list: prefer sourceName().
    QString monitorSourceName() const { return sinkName_ + QStringLiteral(".monitor"); }
    QString sinkName() const { return sinkName_; }

    /// Unloads the source (as when a microphone is unplugged) or loads it again under the same
    /// name. Answers true when the server did it.
    bool unloadSource();
    bool reloadSource();
    /// Suspends the source (its streams stay open but get no audio) or resumes it.
    bool suspendSource(bool suspended);

    /// Plays `samples` (mono, 44100 Hz) into the sink over and over, replacing what played
    /// before, until stop(). Returns once the monitor gives out the new signal (a new sink
    /// starts slowly), so capture started afterwards hears it at once. Answers false when the
    /// sink could not be used or the signal did not come through within a few seconds.
    bool playLooped(std::vector<float> samples);
    /// Plays silence from now on (the sink keeps running); returns once the monitor is silent.
    bool stop();

    /// `frames` samples of amplitude × sin(2π × frequency × n / 44100). For a seamless loop
    /// choose frames holding whole periods (1 kHz: 441 frames are 10 periods).
    static std::vector<float> sine(double frequencyHz, double amplitude, size_t frames);

private:
    static void writeCallback(pa_stream* stream, size_t bytes, void* userdata);
    void write(size_t bytes);  // PulseAudio thread
    static void monitorCallback(pa_stream* stream, size_t bytes, void* userdata);
    void listen();             // PulseAudio thread
    bool openStreams();
    bool waitUntilMonitorPower(double powerDb);
    int64_t loadModule(const char* name, const QByteArray& arguments);
    bool unloadModule(int64_t index);
    /// Starts an operation answered by a success callback and waits for its answer.
    bool runSuccessOperation(const std::function<pa_operation*(pa_context*, pa_context_success_cb_t, void*)>& start);

    std::unique_ptr<PulseMainLoop> loop_;
    QString sinkName_;
    SourceKind sourceKind_;
    int64_t moduleIndex_ = -1;
    int64_t sourceModuleIndex_ = -1;
    pa_stream* stream_ = nullptr;
    pa_stream* monitor_ = nullptr;
    std::vector<float> samples_;  // PulseAudio thread, replaced under the loop's lock
    size_t loopPosition_ = 0;
    double monitorSum_ = 0;      // PulseAudio thread: the block being measured
    size_t monitorFrames_ = 0;
    double heardPowerDb_ = 0;    // last whole block's power; read under the loop's lock
    uint64_t heardBlocks_ = 0;
};

/// Points the audio clients this process makes from now on (PULSE_SERVER) at `address` while it
/// lives, and back at the previous server however the test ends (a failed assertion included).
class PulseServerAddress {
public:
    explicit PulseServerAddress(const QString& address) : previous_(qgetenv("PULSE_SERVER"))
    {
        qputenv("PULSE_SERVER", address.toUtf8());
    }
    ~PulseServerAddress() { qputenv("PULSE_SERVER", previous_); }
    PulseServerAddress(const PulseServerAddress&) = delete;
    PulseServerAddress& operator=(const PulseServerAddress&) = delete;

private:
    QByteArray previous_;
};

/// A PulseAudio daemon of a test's own (started with scripts/pulse-test-server in a private
/// folder), for tests that stop and restart the server. Stopped when destroyed.
class PrivatePulseServer {
public:
    PrivatePulseServer();
    ~PrivatePulseServer();

    /// Starts the daemon (again); answers false (with the script's output logged) on failure.
    bool start();
    void stop();
    /// Freezes the running daemon (SIGSTOP) so it answers nothing, as a hung server would, or
    /// lets it go on (SIGCONT). Answer false when there is no daemon to signal.
    bool hang();
    bool resume();
    /// The server address for PULSE_SERVER, e.g. "unix:/tmp/.../native"; known before start().
    QString address() const { return address_; }
    /// Plays a sine of `frequencyHz` into the server's null sink until it stops, so its default
    /// source (which records the sink) gives out audio: an idle null sink gives out none.
    bool playSine(int frequencyHz);

private:
    bool signalDaemon(int signalNumber);

    QString folder_;
    QString address_;
};
