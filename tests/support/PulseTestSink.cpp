/*
 * Drives a PulseAudio server for tests in two ways. PulseTestSink connects its own PulseMainLoop,
 * loads a null sink plus a remapped source on that sink's monitor, and plays a looped buffer into
 * the sink from the PulseAudio thread (write) while a record stream on the remapped source
 * measures power per 2048-frame block (listen). The main thread waits under the loop's lock until
 * that measured power matches the signal it chose. PrivatePulseServer runs
 * scripts/pulse-test-server in a per-process temp folder, and freezes or resumes the daemon
 * through the pid file found there.
 */
#include "PulseTestSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <pulse/pulseaudio.h>

#include <atomic>
#include <csignal>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/audio/PulseMainLoop.h"

namespace {
constexpr int kTimeoutMs = 5000;
constexpr int kSignalTimeoutMs = 10000;  // a new null sink may take seconds to start
constexpr size_t kBlockFrames = 2048;    // the monitor's power is measured per block
constexpr size_t kQueueFrames = 8820;    // 200 ms of signal queued ahead

// Makes a sink name unique on the server: the process id separates parallel test programs and the
// counter separates sinks in one program. Characters other than letters, digits and underscore
// become underscores, so "my test-1" gives e.g. "sonarium_test_4242_0_my_test_1", which can go
// unquoted into module arguments.
QString uniqueSinkName(const QString& purpose)
{
    static std::atomic<int> counter{0};
    QString safePurpose = purpose;
    safePurpose.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("sonarium_test_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(counter++).arg(safePurpose);
}
}  // namespace

namespace TestSupport {

// Connects a throwaway loop only to see whether a server answers within 5 s; the empty string
// means yes.
QString audioServerProblem()
{
    PulseMainLoop loop(QStringLiteral("Sonarium test probe"));
    if (loop.connect(kTimeoutMs))
        return {};
    return QStringLiteral("No PulseAudio server answers (PULSE_SERVER=\"%1\": %2): start one with "
                          "`eval \"$(scripts/pulse-test-server start)\"` or run scripts/test")
        .arg(qEnvironmentVariable("PULSE_SERVER"), loop.lastError());
}

}  // namespace TestSupport

PulseTestSink::PulseTestSink(const QString& purpose, SourceKind kind)
    : loop_(std::make_unique<PulseMainLoop>(QStringLiteral("Sonarium test sink")))
    , sinkName_(uniqueSinkName(purpose))
    , sourceKind_(kind)
{
    // Without a connection both module indices stay -1, so isReady() is false.
    if (!loop_->connect(kTimeoutMs))
        return;
    moduleIndex_ = loadModule("module-null-sink", QStringLiteral("sink_name=%1 rate=%2 channels=1 format=float32le")
                                                       .arg(sinkName_)
                                                       .arg(kSampleRate)
                                                       .toUtf8());
    // The source is remapped from this sink's monitor, so it can only be loaded once the sink
    // exists.
    if (moduleIndex_ >= 0)
        reloadSource();
}

PulseTestSink::~PulseTestSink()
{
    if (!loop_->context())
        return;
    {
        PulseMainLoop::Lock lock(*loop_);
        // Streams go before the modules, since the playback stream plays into the sink and the
        // monitor stream records from the source.
        PulseMainLoop::releaseStreamLocked(stream_);
        PulseMainLoop::releaseStreamLocked(monitor_);
    }
    // The remapped source sits on the sink's monitor, so it is unloaded before the sink.
    unloadModule(sourceModuleIndex_);
    unloadModule(moduleIndex_);
}

int64_t PulseTestSink::loadModule(const char* name, const QByteArray& arguments)
{
    PulseMainLoop::Lock lock(*loop_);
    // The answer lives on this stack frame; the callback runs on the PulseAudio thread, stores the
    // index and wakes the waiting thread through signal().
    struct Result {
        PulseMainLoop* loop;
        int64_t index = -1;
    } result{loop_.get()};
    pa_operation* operation = pa_context_load_module(
        loop_->context(), name, arguments.constData(),
        [](pa_context*, uint32_t index, void* userdata) {
            auto* answer = static_cast<Result*>(userdata);
            // PA_INVALID_INDEX, a failed load, maps to -1, the value the callers treat as not
            // loaded.
            answer->index = index == PA_INVALID_INDEX ? -1 : int64_t(index);
            answer->loop->signal();
        },
        &result);
    return loop_->waitForOperationLocked(operation, kTimeoutMs) ? result.index : -1;
}

bool PulseTestSink::unloadModule(int64_t index)
{
    // Index -1 means nothing is loaded, so the server is not asked.
    if (index < 0)
        return false;
    return runSuccessOperation([index](pa_context* context, pa_context_success_cb_t done, void* userdata) {
        return pa_context_unload_module(context, uint32_t(index), done, userdata);
    });
}

bool PulseTestSink::suspendSource(bool suspended)
{
    // Held in a local because the lambda borrows it by reference; start runs inside
    // runSuccessOperation, before this frame ends.
    const QByteArray name = sourceName().toUtf8();
    return runSuccessOperation([&](pa_context* context, pa_context_success_cb_t done, void* userdata) {
        return pa_context_suspend_source_by_name(context, name.constData(), suspended ? 1 : 0, done, userdata);
    });
}

// Shares one wait path among operations answered by a pa_context_success_cb_t: start gets the
// context, a callback that records ok and signals the loop, and the result pointer. True only when
// the wait succeeds and the server reported success.
bool PulseTestSink::runSuccessOperation(const std::function<pa_operation*(pa_context*, pa_context_success_cb_t, void*)>& start)
{
    if (!loop_->context())
        return false;
    PulseMainLoop::Lock lock(*loop_);
    struct Result {
        PulseMainLoop* loop;
        bool ok = false;
    } result{loop_.get()};
    pa_operation* operation = start(
        loop_->context(),
        [](pa_context*, int ok, void* userdata) {
            auto* answer = static_cast<Result*>(userdata);
            answer->ok = ok != 0;
            answer->loop->signal();
        },
        &result);
    return loop_->waitForOperationLocked(operation, kTimeoutMs) && result.ok;
}

bool PulseTestSink::unloadSource()
{
    {
        PulseMainLoop::Lock lock(*loop_);
        PulseMainLoop::releaseStreamLocked(monitor_);  // it records from the source
    }
    // On failure sourceModuleIndex_ is kept, so isReady() still reports the source as present.
    if (!unloadModule(sourceModuleIndex_))
        return false;
    sourceModuleIndex_ = -1;
    return true;
}

bool PulseTestSink::reloadSource()
{
    if (sourceModuleIndex_ >= 0)
        return true;
    // For sink "X" as a USB microphone the arguments read "source_name=X_mic master=X.monitor
    // channels=1 source_properties='device.description=X_mic device.bus=usb'".
    const QString bus = sourceKind_ == SourceKind::UsbMicrophone ? QStringLiteral(" device.bus=usb") : QString();
    sourceModuleIndex_ = loadModule("module-remap-source", QStringLiteral("source_name=%1 master=%2 channels=1 "
                                                                             "source_properties='device.description=%1%3'")
                                                              .arg(sourceName(), monitorSourceName(), bus)
                                                              .toUtf8());
    return sourceModuleIndex_ >= 0;
}

bool PulseTestSink::playLooped(std::vector<float> samples)
{
    if (!isReady() || samples.empty() || !openStreams())
        return false;
    // The expected power is the mean square in decibels: a 0.5-amplitude sine has mean square
    // 0.125, about -9.03 dB; all-zero samples give log10(0), minus infinity, which then waits for
    // silence as stop() does.
    double sum = 0;
    for (const float sample : samples)
        sum += double(sample) * sample;
    const double powerDb = 10.0 * std::log10(sum / double(samples.size()));
    {
        PulseMainLoop::Lock lock(*loop_);
        // Swapped under the lock so write() never sees a half-replaced buffer; the position
        // restarts at 0 because an old position could lie past the new buffer's end.
        samples_.swap(samples);
        loopPosition_ = 0;
    }
    return waitUntilMonitorPower(powerDb);
}

bool PulseTestSink::stop()
{
    if (!isReady() || !openStreams())
        return false;
    {
        PulseMainLoop::Lock lock(*loop_);
        // With samples_ empty write() feeds zeros, so the sink keeps running.
        samples_.clear();
    }
    return waitUntilMonitorPower(-std::numeric_limits<double>::infinity());
}

bool PulseTestSink::waitUntilMonitorPower(double powerDb)
{
    PulseMainLoop::Lock lock(*loop_);
    const uint64_t firstBlock = heardBlocks_ + 1;  // the block in progress may hold the old signal
    return loop_->waitLocked(
        [&] {
            // Needs a block finished after the one in progress at the call: with heardBlocks_ at
            // 7, firstBlock is 8 and the check first passes at 9. The power must then lie within
            // 0.5 dB, or be minus infinity for silence.
            if (heardBlocks_ <= firstBlock)
                return false;
            return std::isinf(powerDb) ? std::isinf(heardPowerDb_) : std::abs(heardPowerDb_ - powerDb) < 0.5;
        },
        kSignalTimeoutMs);
}

bool PulseTestSink::openStreams()
{
    if (stream_ && monitor_)
        return true;
    PulseMainLoop::Lock lock(*loop_);
    // If only one stream exists, both are torn down and rebuilt together.
    PulseMainLoop::releaseStreamLocked(stream_);
    PulseMainLoop::releaseStreamLocked(monitor_);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kSampleRate, 1};
    pa_buffer_attr attributes;
    // All-ones fields ask the server for its default; only the two lengths below are set.
    std::memset(&attributes, 0xff, sizeof attributes);
    // A deep playback queue keeps the signal gapless on a busy machine.
    attributes.tlength = kQueueFrames * sizeof(float);
    // With 4-byte floats, tlength is 35280 bytes (8820 frames) and fragsize 8192 bytes, one
    // 2048-frame measurement block.
    attributes.fragsize = kBlockFrames * sizeof(float);
    stream_ = pa_stream_new(loop_->context(), "Sonarium test signal", &spec, nullptr);
    pa_stream_set_write_callback(stream_, &PulseTestSink::writeCallback, this);
    const QByteArray sink = sinkName_.toUtf8();
    // A failure here leaves stream_ set and monitor_ null, so the next call releases and retries
    // both.
    if (pa_stream_connect_playback(stream_, sink.constData(), &attributes, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0
        || !loop_->waitForStreamReadyLocked(stream_, kTimeoutMs))
        return false;

    monitor_ = pa_stream_new(loop_->context(), "Sonarium test monitor", &spec, nullptr);
    pa_stream_set_read_callback(monitor_, &PulseTestSink::monitorCallback, this);
    // Listening on the virtual source proves the signal reaches what the app records.
    const QByteArray monitor = sourceName().toUtf8();
    return pa_stream_connect_record(monitor_, monitor.constData(), &attributes, PA_STREAM_ADJUST_LATENCY) >= 0
           && loop_->waitForStreamReadyLocked(monitor_, kTimeoutMs);
}

void PulseTestSink::monitorCallback(pa_stream*, size_t, void* userdata)
{
    static_cast<PulseTestSink*>(userdata)->listen();
}

void PulseTestSink::listen()
{
    const void* data = nullptr;
    size_t bytes = 0;
    // pa_stream_peek reports a hole as null data with a nonzero length; the inner loop skips it
    // and pa_stream_drop still consumes it.
    while (pa_stream_peek(monitor_, &data, &bytes) == 0 && bytes > 0) {
        const auto* samples = static_cast<const float*>(data);
        for (size_t i = 0; data && i < bytes / sizeof(float); ++i) {
            monitorSum_ += double(samples[i]) * samples[i];
            // Frames are summed across peeks until 2048 are collected; then the block's power is
            // published and the waiting main thread woken.
            if (++monitorFrames_ == kBlockFrames) {
                heardPowerDb_ = 10.0 * std::log10(monitorSum_ / kBlockFrames);
                ++heardBlocks_;
                monitorSum_ = 0;
                monitorFrames_ = 0;
                loop_->signal();
            }
        }
        pa_stream_drop(monitor_);
    }
}

void PulseTestSink::writeCallback(pa_stream*, size_t bytes, void* userdata)
{
    static_cast<PulseTestSink*>(userdata)->write(bytes);
}

void PulseTestSink::write(size_t bytes)
{
    void* data = nullptr;
    size_t size = bytes;
    // begin_write may shrink size to what the server takes; nothing is written when it fails or
    // gives no buffer.
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data)
        return;
    auto* out = static_cast<float*>(data);
    const size_t frames = size / sizeof(float);
    for (size_t i = 0; i < frames; ++i) {
        if (samples_.empty()) {
            out[i] = 0.0f;
            continue;
        }
        out[i] = samples_[loopPosition_];
        // The position wraps at the buffer's end: with 441 samples, position 440 is followed by 0.
        loopPosition_ = (loopPosition_ + 1) % samples_.size();
    }
    pa_stream_write(stream_, data, frames * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
}

std::vector<float> PulseTestSink::sine(double frequencyHz, double amplitude, size_t frames)
{
    std::vector<float> samples(frames);
    // With 1000 Hz and 441 frames the phase spans 2π × 1000 × 441 / 44100, exactly 10 periods, so
    // the last sample leads smoothly back to the first.
    for (size_t n = 0; n < frames; ++n)
        samples[n] = float(amplitude * std::sin(2.0 * M_PI * frequencyHz * double(n) / kSampleRate));
    return samples;
}

// The folder is unique per process, and the address names the socket inside it, so address() is
// known before start().
PrivatePulseServer::PrivatePulseServer()
    : folder_(QDir::tempPath() + QStringLiteral("/pulse-%1").arg(QCoreApplication::applicationPid()))
    , address_(QStringLiteral("unix:") + folder_ + QStringLiteral("/native"))  // the script's socket
{
}

PrivatePulseServer::~PrivatePulseServer()
{
    stop();
}

bool PrivatePulseServer::start()
{
    QProcess script;
    script.start(QStringLiteral(SONARIUM_SOURCE_DIR "/scripts/pulse-test-server"), {QStringLiteral("start"), folder_});
    // Waits up to 30 s; a timeout or non-zero exit is a failure.
    if (!script.waitForFinished(30000) || script.exitCode() != 0) {
        qWarning().noquote() << "pulse-test-server failed:" << script.readAllStandardError();
        return false;
    }
    // Success also needs the script's output to announce this server's own address.
    return QString::fromUtf8(script.readAllStandardOutput()).contains(QStringLiteral("PULSE_SERVER=") + address_);
}

bool PrivatePulseServer::playSine(int frequencyHz)
{
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // PULSE_SERVER in pactl's environment sends the request to this daemon, not to the server the
    // test process uses.
    environment.insert(QStringLiteral("PULSE_SERVER"), address_);
    pactl.setProcessEnvironment(environment);
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-sine"),
                                          QStringLiteral("sink=sonarium_null"), QStringLiteral("frequency=%1").arg(frequencyHz)});
    return pactl.waitForFinished(10000) && pactl.exitCode() == 0;
}

bool PrivatePulseServer::hang()
{
    return signalDaemon(SIGSTOP);
}

bool PrivatePulseServer::resume()
{
    return signalDaemon(SIGCONT);
}

bool PrivatePulseServer::signalDaemon(int signalNumber)
{
    QFile pidFile(folder_ + QStringLiteral("/daemon.pid"));  // written by the script
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    // Returns false when the pid file is missing or not a number. pid > 0 is required because
    // kill() with 0 or a negative pid signals a process group.
    const pid_t pid = pid_t(QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong(&ok));
    return ok && pid > 0 && ::kill(pid, signalNumber) == 0;
}

void PrivatePulseServer::stop()
{
    // A frozen daemon is let go first, so it can end.
    resume();
    // QProcess::execute blocks until the script ends; its exit status is not checked.
    QProcess::execute(QStringLiteral(SONARIUM_SOURCE_DIR "/scripts/pulse-test-server"), {QStringLiteral("stop"), folder_});
}
