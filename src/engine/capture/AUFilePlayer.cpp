/*
 * Connects a file playback stream to the FFT input window. The factory opens the stream with a
 * callback into fillBuffer, which runs on the audio thread and feeds each slice's first channel to
 * the buffer manager. play() starts the stream together with a 20 ms main-thread timer that polls
 * it for failure or end. Percent positions are converted to and from frame indices held by the
 * stream.
 */
#include "engine/capture/AUFilePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/fft/BufferManager.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/FilePlaybackStream.h"

namespace {
constexpr int kEndWatchIntervalMs = 20;
constexpr int kPlayFailed = -1;
}  // namespace

std::unique_ptr<AUFilePlayer> AUFilePlayer::initWithContentsOfURL(const QString& path, BufferManager* bufferManager)
{
    if (!bufferManager)
        return nullptr;
    // Bounding slices by both the FFT window and the session's slice keeps each delivery within
    // leftChannel_, which is sized to this value.
    const uint32_t maxSliceFrames =
        std::min(bufferManager->mFFTInputBufferLen(), AudioSession::sharedInstance().preferredSliceFrames());
    std::unique_ptr<AUFilePlayer> player(new AUFilePlayer(bufferManager, maxSliceFrames));
    player->stream_ = FilePlaybackStream::open(path, maxSliceFrames,
                                               [target = player.get()](const AudioSlice& slice) { target->fillBuffer(slice); });
    if (!player->stream_)
        return nullptr;
    // A duration that is zero or negative leaves fileLength_ empty, so getters report no length.
    if (player->stream_->durationSeconds() > 0)
        player->fileLength_ = float(player->stream_->durationSeconds());
    return player;
}

AUFilePlayer::AUFilePlayer(BufferManager* bufferManager, uint32_t maxSliceFrames)
    : bufferManager_(bufferManager)
    , leftChannel_(maxSliceFrames, 0.0f)
{
    endWatch_.setInterval(kEndWatchIntervalMs);
    connect(&endWatch_, &QTimer::timeout, this, &AUFilePlayer::checkForEnd);
}

AUFilePlayer::~AUFilePlayer()
{
    stop();
}

void AUFilePlayer::play()
{
    if (isPlaying_)
        return;
    // A failed start leaves isPlaying_ false and the timer off, so a later play() tries again.
    if (!stream_->start()) {
        qCWarning(lcAudio, "AUFilePlayer play failed with error code %i", kPlayFailed);
        return;
    }
    isPlaying_ = true;
    endWatch_.start();
}

void AUFilePlayer::stop()
{
    if (!isPlaying_)
        return;
    stream_->stop();
    isPlaying_ = false;
    endWatch_.stop();
    // Events the audio thread recorded are written to the log on every stop.
    stream_->logAudioThreadEvents();
}

void AUFilePlayer::checkForEnd()
{
    // Failure is checked first, so a failed stream is stopped without being rewound.
    if (stream_->hasFailed()) {
        qCWarning(lcAudio, "AUFilePlayer play failed with error code %i", kPlayFailed);
        stop();
        return;
    }
    if (!stream_->endReached())
        return;
    stop();
    // The rewind follows the stop because the position moves only while stopped; the next play()
    // starts from frame 0.
    stream_->setPositionFrames(0);
}

void AUFilePlayer::setCurrentPositionPercent(float percent)
{
    const bool wasPlaying = isPlaying_;
    stop();  // the position moves only while stopped
    // Example: 441000 frames at 25 percent gives 110250. A NaN percent maps to 0, and values
    // beyond 100 are clamped to the total.
    const double frame = double(totalPacketCount()) / 100.0 * double(percent);
    const double clamped = std::isfinite(frame) ? std::clamp(std::trunc(frame), 0.0, double(totalPacketCount())) : 0.0;
    stream_->setPositionFrames(uint64_t(clamped));
    if (wasPlaying)
        play();
}

float AUFilePlayer::currentPositionInPercent() const
{
    const uint64_t total = totalPacketCount();
    // Example: position 110250 of 441000 frames gives 25.
    return total == 0 ? 0.0f : float(startingPacketCount()) / float(total) * 100.0f;
}

uint64_t AUFilePlayer::totalPacketCount() const
{
    return stream_->totalFrames();
}

uint64_t AUFilePlayer::startingPacketCount() const
{
    return stream_->positionFrames();
}

void AUFilePlayer::fillBuffer(const AudioSlice& slice)
{
    // The file plays in stereo; the left channel is analysed.
    for (uint32_t i = 0; i < slice.frameCount; ++i)
        leftChannel_[i] = slice.samples[size_t(i) * slice.channelCount];
    bufferManager_->CopyAudioDataToFFTInputBuffer(leftChannel_.data(), slice.frameCount);
}
