#include "platform/audio/AudioRecorder.h"

#include <QMutexLocker>

#include <pthread.h>

#include <cmath>

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/CafAacFileWriter.h"
#include "platform/audio/CaptureStream.h"
#include "platform/audio/WavFileWriter.h"

namespace {
constexpr int kRingSeconds = 2;
constexpr uint32_t kEncodeBlockFrames = 4096;
// The encoder wakes once this much is waiting (~46 ms), or a whole delivery when the stream
// delivers more at once: a few times per delivery would only cost wake-ups, and the meter's
// interval is longer anyway.
constexpr uint32_t kEncoderWakeFrames = 2048;
// The server delivers as much at once (in front; the stream's larger background fragment while
// the application is in the background), so each delivery wakes the encoder once and the meter
// gets its audio in the same steps as with smaller deliveries, with half the wake-ups of the
// PulseAudio thread and the server.
constexpr uint32_t kFragmentFrames = kEncoderWakeFrames;
// The record's stream is mono: the server mixes the source down as it does for the meter.
constexpr uint32_t kStreamChannels = 1;

std::unique_ptr<RecordFileWriter> makeWriter(const QString& path, const AudioRecorder::Settings& settings)
{
    const bool monoInput = settings.channels > 1;
    if (settings.format == AudioRecorder::Format::MPEG4AAC)
        return CafAacFileWriter::create(path, settings.sampleRate, settings.channels, monoInput);
    return WavFileWriter::create(path, settings.sampleRate, settings.channels, monoInput);
}
}  // namespace

std::unique_ptr<AudioRecorder> AudioRecorder::create(const QString& path, Settings settings)
{
    if (settings.sampleRate != AudioSession::kSampleRate || settings.channels < 1) {
        qCWarning(lcAudio) << "Cannot record" << settings.channels << "channels at" << settings.sampleRate << "Hz";
        return nullptr;
    }
    std::unique_ptr<RecordFileWriter> writer = makeWriter(path, settings);
    if (!writer)
        return nullptr;
    return std::unique_ptr<AudioRecorder>(new AudioRecorder(path, std::move(writer)));
}

AudioRecorder::AudioRecorder(const QString& path, std::unique_ptr<RecordFileWriter> writer)
    : path_(path)
    , writer_(std::move(writer))
    , ring_(size_t(kRingSeconds) * AudioSession::kSampleRate * kStreamChannels)
{
    const CaptureStream::Format format{kStreamChannels, kEncodeBlockFrames, kFragmentFrames};
    stream_ = std::make_unique<CaptureStream>(QStringLiteral("Sonarium record"), format,
                                              [this](const AudioSlice& slice) { takeSlice(slice); });
    encoder_ = std::thread([this] { encodeLoop(); });
}

AudioRecorder::~AudioRecorder()
{
    stop();
}

bool AudioRecorder::record()
{
    if (stopped_)
        return false;
    // A refusal is no passing outage: the record is not asked for until permission is given.
    if (AudioSession::sharedInstance().recordPermission() != AudioSession::RecordPermission::Granted) {
        qCWarning(lcAudio) << "Record permission is not granted: the record" << path_ << "does not start";
        return false;
    }
    recording_ = true;
    return openStream();
}

bool AudioRecorder::reopenIfInterrupted()
{
    if (!recording_ || stream_->isOpening())
        return false;
    stream_->logAudioThreadEvents();
    const uint64_t delivered = stream_->deliveredFrames();
    const bool fed = !deliveredAtLastLook_ || delivered != *deliveredAtLastLook_;
    deliveredAtLastLook_ = delivered;
    if (stream_->isRunning() && !stream_->hasFailed() && fed)
        return false;
    return openStream();
}

bool AudioRecorder::isStreamOpening() const
{
    return stream_->isOpening();
}

bool AudioRecorder::openStream()
{
    deliveredAtLastLook_.reset();  // a new stream gets until the next look to deliver
    return stream_->start();
}

void AudioRecorder::holdFileUntilBegun()
{
    fileStartFrame_.store(kFileHeld, std::memory_order_release);
}

void AudioRecorder::beginFile()
{
    if (fileStartFrame_.load(std::memory_order_acquire) == kFileHeld)
        fileStartFrame_.store(framesTaken_.load(std::memory_order_acquire), std::memory_order_release);
}

void AudioRecorder::pause()
{
    stream_->stop();
    recording_ = false;
}

void AudioRecorder::stop()
{
    if (stopped_)
        return;
    stream_->stop();  // nothing enters the ring from here on
    recording_ = false;
    stopped_ = true;
    finishing_.store(true, std::memory_order_release);
    wakeEncoder();
    encoder_.join();
    stream_->logAudioThreadEvents();
    if (const uint64_t dropped = ring_.droppedValues())
        qCWarning(lcAudio) << "The record" << path_ << "lost" << dropped / kStreamChannels
                           << "frames: its encoder fell behind";
}

void AudioRecorder::updateMeters()
{
    QMutexLocker locker(&meterMutex_);
    if (meterSamples_ > 0) {
        const double meanSquare = meterSumOfSquares_ / double(meterSamples_);
        averagePower_ = meanSquare > 0 ? std::max(kMeterFloorDb, float(10.0 * std::log10(meanSquare))) : kMeterFloorDb;
        hasMetered_ = true;
    }
    meterSumOfSquares_ = 0;
    meterSamples_ = 0;
}

void AudioRecorder::takeSlice(const AudioSlice& slice)
{
    const size_t stored = ring_.push(slice.samples, size_t(slice.frameCount) * slice.channelCount, slice.channelCount);
    framesTaken_.fetch_add(stored / kStreamChannels, std::memory_order_release);
    // A delivery may reach the stream in several pieces: wake once it is all in.
    const uint32_t wakeFrames = std::max(kEncoderWakeFrames, slice.deliveryFrames);
    if (ring_.available() >= size_t(wakeFrames) * kStreamChannels)
        wakeEncoder();
}

void AudioRecorder::wakeEncoder()
{
    // A futex wake, made only when the encoder waits; never blocks the PulseAudio thread.
    encoderWakeups_.fetch_add(1, std::memory_order_release);
    encoderWakeups_.notify_one();
}

void AudioRecorder::encodeLoop()
{
    pthread_setname_np(pthread_self(), "RecordEncoder");  // tells its CPU time apart in profiles
    std::vector<float> block(size_t(kEncodeBlockFrames) * kStreamChannels);
    bool writable = true;
    uint64_t framesPopped = 0;  // frames taken off the ring so far (the index of the next block's first)
    for (;;) {
        // Read the wake-up count and the flag before draining: whatever was pushed before
        // either changed is drained, and a change after the read ends the wait at once.
        const uint32_t wakeups = encoderWakeups_.load(std::memory_order_acquire);
        const bool finishing = finishing_.load(std::memory_order_acquire);
        const size_t values = ring_.pop(block.data(), block.size());
        if (values == 0) {
            if (finishing)
                break;
            encoderWakeups_.wait(wakeups, std::memory_order_acquire);
            continue;
        }
        const uint32_t frames = uint32_t(values / kStreamChannels);
        double sumOfSquares = 0;
        uint64_t metered = 0;
        for (uint32_t i = 0; i < frames; ++i) {
            const double sample = block[size_t(i) * kStreamChannels];
            if (std::isfinite(sample)) {
                sumOfSquares += sample * sample;
                ++metered;
            }
        }
        {
            QMutexLocker locker(&meterMutex_);
            meterSumOfSquares_ += sumOfSquares;
            meterSamples_ += metered;
        }
        // Frames before the file's start (all of them while it is held) are metered only.
        const uint64_t fileStart = fileStartFrame_.load(std::memory_order_acquire);
        const uint32_t held = fileStart <= framesPopped ? 0 : uint32_t(std::min<uint64_t>(frames, fileStart - framesPopped));
        framesPopped += frames;
        if (writable && held < frames) {
            writable = writer_->write(block.data() + size_t(held) * kStreamChannels, frames - held);
            if (writable)
                framesWritten_.fetch_add(frames - held);
            else
                writeFailed_.store(true);
        }
    }
    writer_->finish();  // also after a failed write: what was written stays readable
}
