/*
 * Plays a file through a PulseAudio playback stream fed from a ring that a separate decoder thread
 * fills. start() seeks the reader to the saved position, starts the decoder and connects the
 * stream without waiting. The server's write requests arrive on the PulseAudio thread in
 * writeAvailable(), which drains the ring, hands the frames to the receiver and advances the
 * position. A request that comes before any audio is decoded is parked in requestPending_, and the
 * decoder answers it through answerPendingRequest() under the loop's lock. stop() releases the
 * stream first, then joins the decoder.
 */
#include "platform/audio/FilePlaybackStream.h"

#include <pulse/pulseaudio.h>

#include <cstring>

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/PulseMainLoop.h"

namespace {
// At 44100 Hz this is 22050 frames; the ring holds that many frames times kChannels floats.
constexpr size_t kRingFrames = AudioFileReader::kSampleRate / 2;  // half a second read ahead
// The decoder reads only when the ring has room for a whole block of this size.
constexpr uint32_t kDecodeBlockFrames = 2048;
constexpr uint32_t kOutputLatencyFrames = 2048;  // what the server keeps queued (~46 ms)
constexpr int kDecoderIdleMs = 5;
// Bytes per interleaved float frame: with 2 channels 8 bytes, so the queue length below is 2048 ×
// 8 = 16384 bytes.
constexpr size_t kFrameBytes = AudioFileReader::kChannels * sizeof(float);
}  // namespace

std::unique_ptr<FilePlaybackStream> FilePlaybackStream::open(const QString& path, uint32_t maxSliceFrames, Receiver receiver)
{
    // Plain new because the constructor is private. On a failed open the stream is destroyed, and
    // stop() in the destructor returns at once since no stream exists yet.
    std::unique_ptr<FilePlaybackStream> stream(new FilePlaybackStream(maxSliceFrames, std::move(receiver)));
    if (!stream->reader_.open(path))
        return nullptr;
    stream->totalFrames_ = stream->reader_.estimatedFrameCount();
    return stream;
}

FilePlaybackStream::FilePlaybackStream(uint32_t maxSliceFrames, Receiver receiver)
    : maxSliceFrames_(maxSliceFrames)
    , receiver_(std::move(receiver))
    , ring_(kRingFrames * AudioFileReader::kChannels)
{
}

// stop() joins the decoder thread before the members it uses go away; destroying a still joinable
// std::thread would terminate the program.
FilePlaybackStream::~FilePlaybackStream()
{
    stop();
}

bool FilePlaybackStream::start()
{
    // Already running: nothing is restarted.
    if (stream_)
        return true;
    AudioSession& session = AudioSession::sharedInstance();
    if (!session.isServerAvailable()) {
        qCWarning(lcAudio) << "No audio server answers: the file cannot play";
        return false;
    }
    // The reader is positioned here on the main thread, before the decoder thread takes it over.
    // The ring is reset so that frames left from a previous run are not played.
    reader_.seekToFrame(position_.load());
    ring_.reset();
    endReached_ = false;
    failed_ = false;
    playedAnything_ = false;
    requestPending_ = false;
    loop_ = &session.pulse();
    // The decoder starts before the stream exists, so it can fill the ring while the server
    // connects. Every failure path below joins it again.
    startDecoder();

    // Nothing here waits: the server asks for audio once the stream is ready, and until the
    // decoder has some the request is left open (the decoder answers it).
    PulseMainLoop::Lock lock(*loop_);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, uint32_t(AudioFileReader::kSampleRate), uint8_t(AudioFileReader::kChannels)};
    stream_ = pa_stream_new(loop_->context(), "Sonarium file playback", &spec, nullptr);
    if (!stream_) {
        qCWarning(lcAudio) << "The audio server refused the playback stream:" << pa_strerror(pa_context_errno(loop_->context()));
        stopDecoder();
        return false;
    }
    pa_stream_set_write_callback(stream_, &FilePlaybackStream::writeCallback, this);
    pa_stream_set_state_callback(stream_, &FilePlaybackStream::stateCallback, this);
    pa_buffer_attr attributes;
    std::memset(&attributes, 0xff, sizeof attributes);  // server defaults for all but the queue length
    attributes.tlength = kOutputLatencyFrames * kFrameBytes;
    const int connected = pa_stream_connect_playback(stream_, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr);
    if (connected < 0) {
        qCWarning(lcAudio) << "The audio server refused the playback stream:" << pa_strerror(pa_context_errno(loop_->context()));
        // Also sets stream_ back to null, so isRunning() answers false.
        PulseMainLoop::releaseStreamLocked(stream_);
        stopDecoder();
        return false;
    }
    return true;
}

void FilePlaybackStream::stop()
{
    if (!stream_)
        return;
    {
        // The stream is released under the lock before the decoder is joined.
        // answerPendingRequest() checks stream_ under the same lock, so the decoder cannot write
        // to a released stream. The lock is dropped before joining, because a decoder waiting for
        // it inside answerPendingRequest() would otherwise never finish.
        PulseMainLoop::Lock lock(*loop_);
        PulseMainLoop::releaseStreamLocked(stream_);
    }
    stopDecoder();
}


void FilePlaybackStream::setPositionFrames(uint64_t frame)
{
    // The PulseAudio thread advances position_ while playing, and the reader would not follow a
    // change.
    if (stream_) {
        qCWarning(lcAudio) << "The playing position moves only while the file is stopped";
        return;
    }
    position_ = frame;
}

void FilePlaybackStream::logAudioThreadEvents()
{
    const uint32_t starved = starved_.load(std::memory_order_relaxed);
    // Unsigned subtraction stays correct when the counter wraps: with starved 5 and logged 3 it
    // reports 2 times.
    if (starved != loggedStarved_)
        qCWarning(lcAudio) << "File playback ran ahead of the decoder" << starved - loggedStarved_ << "times (silence played)";
    loggedStarved_ = starved;
}

void FilePlaybackStream::writeCallback(pa_stream*, size_t bytes, void* userdata)
{
    static_cast<FilePlaybackStream*>(userdata)->writeAvailable(bytes);
}

void FilePlaybackStream::stateCallback(pa_stream* stream, void* userdata)
{
    // Any failed or terminated state sets the flag; only the next start() clears it.
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        static_cast<FilePlaybackStream*>(userdata)->failed_.store(true, std::memory_order_relaxed);
}

void FilePlaybackStream::writeAvailable(size_t bytes)
{
    // Before the first decoded frames there is nothing to play: the server's request waits for
    // the decoder rather than starting the file with silence.
    const auto nothingDecoded = [this] {
        return !playedAnything_ && ring_.available() == 0 && !decoderDone_.load(std::memory_order_acquire);
    };
    if (nothingDecoded()) {
        if (waitingHookForTesting)
            waitingHookForTesting(*this);
        requestPending_.store(true, std::memory_order_release);
        // The decoder may have filled the ring, or finished, after the check above and before
        // the flag: then it may never look at the flag again. Look once more, and play now
        // unless the decoder took the request itself meanwhile.
        if (nothingDecoded() || !requestPending_.exchange(false, std::memory_order_acq_rel))
            return;
    }
    // From here on, a shortfall plays silence instead of waiting for the decoder again.
    playedAnything_ = true;
    void* data = nullptr;
    size_t size = bytes;
    // The server may offer fewer bytes than it asked for. If the write cannot begin, this request
    // is dropped.
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data)
        return;
    // Only whole frames are written: 16384 bytes give 2048 frames.
    const size_t frames = size / kFrameBytes;
    auto* out = static_cast<float*>(data);
    const size_t played = ring_.pop(out, frames * AudioFileReader::kChannels) / AudioFileReader::kChannels;
    if (played > 0) {
        // The chunk starts at the position from before this write, so the receiver sees the file
        // frame of the first sample.
        const AudioSlice chunk{out, uint32_t(played), uint32_t(AudioFileReader::kChannels), position_.load(std::memory_order_relaxed),
                               monotonicNowNs()};
        forEachSlice(chunk, maxSliceFrames_, receiver_);
        position_.fetch_add(played, std::memory_order_relaxed);
    }
    if (played < frames) {
        // Silence fills the rest. If the decoder has finished and the ring is empty, this is the
        // end of the file; otherwise it counts as starvation.
        std::memset(out + played * AudioFileReader::kChannels, 0, (frames - played) * kFrameBytes);
        if (decoderDone_.load(std::memory_order_acquire) && ring_.available() == 0)
            endReached_.store(true, std::memory_order_release);
        else
            starved_.fetch_add(1, std::memory_order_relaxed);
    }
    pa_stream_write(stream_, data, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
}

std::function<void(const FilePlaybackStream&)> FilePlaybackStream::waitingHookForTesting;
std::function<void()> FilePlaybackStream::decoderStartHookForTesting;

void FilePlaybackStream::answerPendingRequest()
{
    // exchange() lets only one side answer a parked request: the decoder here, or
    // writeAvailable()'s second look.
    if (!requestPending_.exchange(false, std::memory_order_acq_rel))
        return;
    PulseMainLoop::Lock lock(*loop_);
    // The stream may already be released or not ready yet. The writable size is what the server
    // accepts right now.
    if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY)
        writeAvailable(pa_stream_writable_size(stream_));
}

void FilePlaybackStream::startDecoder()
{
    // Both flags are reset before the thread is created, so the new thread sees them.
    decoderStop_ = false;
    decoderDone_ = false;
    decoder_ = std::thread([this] { decodeLoop(); });
}

void FilePlaybackStream::stopDecoder()
{
    // decodeLoop() checks this flag on each pass, so joining waits for at most one read or one 5
    // ms idle sleep.
    decoderStop_ = true;
    if (decoder_.joinable())
        decoder_.join();
}

void FilePlaybackStream::decodeLoop()
{
    if (decoderStartHookForTesting)
        decoderStartHookForTesting();
    std::vector<float> block(size_t(kDecodeBlockFrames) * AudioFileReader::kChannels);
    while (!decoderStop_.load()) {
        if (ring_.space() < block.size()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kDecoderIdleMs));
            continue;
        }
        const uint32_t frames = reader_.read(block.data(), kDecodeBlockFrames);
        // A read of zero frames ends decoding. The parked request is still answered, so a file
        // that yields nothing plays silence and reaches endReached().
        if (frames == 0) {
            decoderDone_.store(true, std::memory_order_release);
            answerPendingRequest();
            return;
        }
        ring_.push(block.data(), size_t(frames) * AudioFileReader::kChannels);
        // Pushed first, so a parked request finds the new frames.
        answerPendingRequest();
    }
}
