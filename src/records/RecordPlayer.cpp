/*
 * Plays a record's audio file through a playback stream opened with 512-frame slices and an empty
 * slice callback. Each method does nothing, or returns 0 or false, when the file did not open.
 */
#include "records/RecordPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/FilePlaybackStream.h"

namespace {
constexpr double kSampleRate = 44100.0;
constexpr uint32_t kSliceFrames = 512;
}  // namespace

RecordPlayer::RecordPlayer(const QString& path)
    : stream_(FilePlaybackStream::open(path, kSliceFrames, [](const AudioSlice&) {}))
{
}

RecordPlayer::~RecordPlayer() = default;

double RecordPlayer::duration() const
{
    return stream_ ? stream_->durationSeconds() : 0.0;
}

double RecordPlayer::currentTime() const
{
    // The position is frames divided by 44100, capped at the duration: 88200 frames give 2.0 s.
    return stream_ ? std::min(duration(), stream_->positionFrames() / kSampleRate) : 0.0;
}

void RecordPlayer::setCurrentTime(double seconds)
{
    if (!stream_)
        return;
    const bool wasPlaying = stream_->isRunning();
    // The stream is stopped to move its position, and restarted only if it was playing.
    stream_->stop();
    const double clamped = std::clamp(seconds, 0.0, duration());
    stream_->setPositionFrames(uint64_t(std::llround(clamped * kSampleRate)));
    if (wasPlaying)
        stream_->start();
}

bool RecordPlayer::play()
{
    if (!stream_)
        return false;
    // Playing from the end starts again at the beginning.
    if (currentTime() >= duration())
        stream_->setPositionFrames(0);
    return stream_->start();
}

void RecordPlayer::stop()
{
    if (stream_)
        stream_->stop();
}

bool RecordPlayer::isPlaying() const
{
    return stream_ && stream_->isRunning();
}

bool RecordPlayer::finished() const
{
    return stream_ && stream_->endReached();
}
