/*
 * Decodes an audio file with FFmpeg into interleaved stereo float frames at kSampleRate, read in
 * order by read() or from a chosen frame after seekToFrame(). open() sets up the decoder and
 * resampler and, when a CAF packet table is present, the lead-in and end in output frames. read()
 * serves pending_ and refills it through decodeMore(), whose frames pass through convertFrame() or
 * flushResampler() into takeConverted(). That last step trims lead-in and pre-seek frames against
 * decodedPosition_ and seekTarget_.
 */
#include "platform/audio/AudioFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include "platform/audio/AudioLog.h"
#include "platform/audio/CafPacketTable.h"
#include "platform/audio/CafRepair.h"
#include "platform/audio/FfmpegError.h"

namespace {
void logFailure(const char* check, int error)
{
    qCWarning(lcAudio).noquote() << check << "=" << ffmpegErrorText(error);
}

constexpr AVRational kOutputTimeBase{1, AudioFileReader::kSampleRate};
}  // namespace

AudioFileReader::AudioFileReader() = default;

AudioFileReader::~AudioFileReader()
{
    close();
}

void AudioFileReader::close()
{
    // FFmpeg's free functions take a pointer to the pointer and null it, so close() can run at any
    // stage of a failed open and again from the destructor.
    swr_free(&resampler_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    streamIndex_ = -1;
    leadInFrames_ = 0;
    endFrame_ = -1;
    pending_.clear();
    pendingOffset_ = 0;
    atEnd_ = false;
}

bool AudioFileReader::open(const QString& path)
{
    close();
    routeFfmpegLogging();
    if (CafRepair::isCutShort(path)) {
        // Completing it decodes the whole file: that is a worker's job (CafRepair), never a
        // reader's, which may run on the main thread.
        qCWarning(lcAudio) << "The audio file" << path << "was cut short and is not completed yet: it is not read";
        return false;
    }
    const QByteArray file = path.toUtf8();
    int error = avformat_open_input(&format_, file.constData(), nullptr, nullptr);
    if (error >= 0)
        error = avformat_find_stream_info(format_, nullptr);
    const AVCodec* decoder = nullptr;
    if (error >= 0)
        error = streamIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (error < 0) {
        logFailure("AudioFileOpen", error);
        qCWarning(lcAudio) << "Cannot read the audio file" << path;
        close();
        return false;
    }

    const AVStream* stream = format_->streams[streamIndex_];
    if (format_->duration != AV_NOPTS_VALUE)
        durationSeconds_ = double(format_->duration) / AV_TIME_BASE;
    else if (stream->duration != AV_NOPTS_VALUE)
        durationSeconds_ = double(stream->duration) * av_q2d(stream->time_base);
    else
        durationSeconds_ = 0;
    // Written as !(> 0) so that zero, negative and NaN durations all fail.
    if (!(durationSeconds_ > 0)) {
        logFailure("EstimatedDuration", AVERROR_INVALIDDATA);
        qCWarning(lcAudio) << "The audio file" << path << "has no known duration";
        close();
        return false;
    }

    codec_ = avcodec_alloc_context3(decoder);
    error = avcodec_parameters_to_context(codec_, stream->codecpar);
    if (error >= 0)
        error = avcodec_open2(codec_, decoder, nullptr);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (error >= 0) {
        error = swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_FLT, kSampleRate, &codec_->ch_layout,
                                    codec_->sample_fmt, codec_->sample_rate, 0, nullptr);
    }
    if (error >= 0 && codec_->ch_layout.nb_channels == 1) {
        // A mono file plays at full level on both channels (the default mix lowers it by 3 dB).
        const double bothChannels[2] = {1.0, 1.0};
        // Stride 1 with one input channel: each output channel takes the mono channel at weight
        // 1.0.
        error = swr_set_matrix(resampler_, bothChannels, 1);
    }
    if (error >= 0)
        error = swr_init(resampler_);
    if (error < 0) {
        logFailure("AudioConverterNew", error);
        qCWarning(lcAudio) << "Cannot decode the audio file" << path;
        close();
        return false;
    }

    sourceFormat_ = {QString::fromUtf8(decoder->name), codec_->sample_rate, codec_->ch_layout.nb_channels};
    // A packet table overrides lead-in, end and duration, rescaled from the file's rate to the
    // output rate: 1024 priming frames at a file rate half the output rate become 2048.
    if (const std::optional<CafPacketTable> table = CafPacketTable::read(path); table && codec_->sample_rate > 0) {
        const AVRational fileRate{1, codec_->sample_rate};
        leadInFrames_ = av_rescale_q(table->primingFrames, fileRate, kOutputTimeBase);
        endFrame_ = av_rescale_q(table->validFrames, fileRate, kOutputTimeBase);
        durationSeconds_ = double(table->validFrames) / codec_->sample_rate;
    }
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    decodedPosition_ = 0;
    positionKnown_ = false;
    return true;
}

uint64_t AudioFileReader::estimatedFrameCount() const
{
    return uint64_t(std::llround(durationSeconds_ * kSampleRate));
}

uint32_t AudioFileReader::read(float* out, uint32_t frames)
{
    uint32_t written = 0;
    while (written < frames && streamIndex_ >= 0) {
        const size_t pendingFrames = (pending_.size() - pendingOffset_) / kChannels;
        // The frame at the read position, where the recording's end may cut the pending frames.
        const int64_t readPosition = decodedPosition_ - int64_t(pendingFrames);
        // decodedPosition_ is the output frame just after pending_, so reading is at that minus
        // what is pending. With decodedPosition_ 5000, 1000 frames pending and endFrame_ 4500,
        // reading is at 4000 and only 500 frames may go out.
        const size_t beforeEnd = endFrame_ < 0 ? pendingFrames : size_t(std::clamp<int64_t>(endFrame_ - readPosition, 0, int64_t(pendingFrames)));
        // Pending frames that all lie at or past the end finish the file even though the decoder
        // may hold more.
        if (pendingFrames > 0 && beforeEnd == 0) {
            atEnd_ = true;
            break;
        }
        if (pendingFrames > 0) {
            const size_t take = std::min<size_t>(beforeEnd, frames - written);
            std::memcpy(out + size_t(written) * kChannels, pending_.data() + pendingOffset_, take * kChannels * sizeof(float));
            pendingOffset_ += take * kChannels;
            written += uint32_t(take);
        } else if (atEnd_ || !decodeMore()) {
            atEnd_ = true;
            break;
        }
    }
    return written;
}

bool AudioFileReader::decodeMore()
{
    for (;;) {
        // A decoded frame is asked for first, and a packet is read only when the decoder wants
        // input; the answer is true once pending_ holds frames to read.
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0) {
            if (convertFrame())
                return true;
            // Nothing readable came of this frame (all of it before the wanted frame, or still
            // held by the resampler), so decoding goes on.
            continue;
        }
        if (received == AVERROR_EOF)
            return flushResampler();
        if (received != AVERROR(EAGAIN)) {
            logFailure("AudioFileRead", received);
            return false;
        }
        const int read = av_read_frame(format_, packet_);
        if (read < 0) {
            if (read != AVERROR_EOF)
                logFailure("AudioFileRead", read);
            // At the end of the file or on a read error, the decoder is told to drain; later
            // receives answer its remaining frames, then AVERROR_EOF.
            avcodec_send_packet(codec_, nullptr);  // drain the decoder
            continue;
        }
        if (packet_->stream_index == streamIndex_) {
            const int sent = avcodec_send_packet(codec_, packet_);
            if (sent < 0 && sent != AVERROR(EAGAIN))
                logFailure("AudioFileRead", sent);  // a damaged packet is skipped
        }
        av_packet_unref(packet_);
    }
}

bool AudioFileReader::convertFrame()
{
    // The first frame after open() or a seek sets the position: its timestamp in output frames
    // minus the lead-in, so priming samples sit at negative positions. Without a timestamp, the
    // seek target (or 0) is taken.
    if (!positionKnown_) {
        const AVStream* stream = format_->streams[streamIndex_];
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        const int64_t pts = frame_->best_effort_timestamp;
        decodedPosition_ = pts == AV_NOPTS_VALUE
                               ? std::max<int64_t>(0, seekTarget_)
                               : std::max<int64_t>(0, av_rescale_q(pts - start, stream->time_base, kOutputTimeBase)) - leadInFrames_;
        positionKnown_ = true;
    }
    // The bound covers this frame's samples plus what the resampler already buffers.
    const int capacity = swr_get_out_samples(resampler_, frame_->nb_samples);
    pending_.resize(size_t(std::max(capacity, 0)) * kChannels);
    auto* output = reinterpret_cast<uint8_t*>(pending_.data());
    const int converted = swr_convert(resampler_, &output, capacity, const_cast<const uint8_t**>(frame_->extended_data),
                                      frame_->nb_samples);
    av_frame_unref(frame_);
    return takeConverted(converted);
}

bool AudioFileReader::flushResampler()
{
    const int capacity = swr_get_out_samples(resampler_, 0);
    if (capacity <= 0)
        return false;
    pending_.resize(size_t(capacity) * kChannels);
    auto* output = reinterpret_cast<uint8_t*>(pending_.data());
    return takeConverted(swr_convert(resampler_, &output, capacity, nullptr, 0));
}

bool AudioFileReader::takeConverted(int converted)
{
    if (converted < 0) {
        logFailure("AudioFileRead", converted);
        converted = 0;
    }
    // A conversion error counts as zero frames.
    pending_.resize(size_t(converted) * kChannels);
    // Drop the encoder's lead-in, and after a seek what lies before the frame asked for.
    const int64_t firstWanted = std::max<int64_t>(seekTarget_, 0);
    // With no seek pending, seekTarget_ is -1 and the first wanted frame is 0, which drops the
    // lead-in. After a seek to 10000, a block of 1024 frames at 9500 skips 500, leaves
    // decodedPosition_ at 10524 and clears the target.
    const int64_t skip = std::clamp<int64_t>(firstWanted - decodedPosition_, 0, converted);
    pendingOffset_ = size_t(skip) * kChannels;
    decodedPosition_ += converted;
    if (decodedPosition_ >= seekTarget_)
        seekTarget_ = -1;
    return pendingOffset_ < pending_.size();
}

bool AudioFileReader::seekToFrame(uint64_t frame)
{
    if (streamIndex_ < 0)
        return false;
    const AVStream* stream = format_->streams[streamIndex_];
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // The lead-in is added back because the file's timestamps include the priming frames.
    const int64_t timestamp = start + av_rescale_q(int64_t(frame) + leadInFrames_, kOutputTimeBase, stream->time_base);
    // The target is the latest allowed timestamp, so the seek lands at or before it and decoding
    // runs forward to the exact frame.
    const int error = avformat_seek_file(format_, streamIndex_, INT64_MIN, timestamp, timestamp, 0);
    if (error < 0) {
        logFailure("AudioFileSeek", error);
        return false;
    }
    avcodec_flush_buffers(codec_);
    swr_close(resampler_);
    swr_init(resampler_);  // forgets samples buffered from before the seek
    pending_.clear();
    pendingOffset_ = 0;
    atEnd_ = false;
    positionKnown_ = false;
    // takeConverted() drops decoded frames before this target, and the cleared positionKnown_ lets
    // the next frame set decodedPosition_.
    seekTarget_ = int64_t(frame);
    // pending_ is filled now; when nothing decodes, the reader is at its end, yet the seek still
    // answers true.
    if (!decodeMore())
        atEnd_ = true;
    return true;
}
