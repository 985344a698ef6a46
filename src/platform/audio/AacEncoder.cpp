#include "platform/audio/AacEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

#include <algorithm>
#include <cmath>

#include "platform/audio/AacChannelPair.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/FfmpegError.h"

namespace {
/// FFmpeg's AAC encoder refuses a whole packet holding a non-finite (or huge) sample, which
/// would end the record: such samples are written as silence, and everything is clipped to
/// full scale, as the lossless copy does.
float fullScaleSample(float sample)
{
    return std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

std::unique_ptr<AacEncoder> AacEncoder::create(int sampleRate, int channels, int bitRate)
{
    return open(sampleRate, channels, bitRate, true);
}

std::unique_ptr<AacEncoder> AacEncoder::createMonoAsStereo(int sampleRate)
{
    // Without noise substitution: decoders fill substituted bands of each channel with noise
    // of their own, so the two channels would differ there.
    std::unique_ptr<AacEncoder> encoder = open(sampleRate, 1, 0, false);
    if (encoder)
        encoder->pairMono_ = true;
    return encoder;
}

std::unique_ptr<AacEncoder> AacEncoder::open(int sampleRate, int channels, int bitRate, bool noiseSubstitution)
{
    routeFfmpegLogging();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        qCWarning(lcAudio) << "FFmpeg has no AAC encoder";
        return nullptr;
    }
    std::unique_ptr<AacEncoder> encoder(new AacEncoder);
    encoder->channels_ = channels;
    encoder->constantQuality_ = bitRate <= 0;
    AVCodecContext* context = encoder->codec_ = avcodec_alloc_context3(codec);
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = sampleRate;
    context->time_base = AVRational{1, sampleRate};
    if (bitRate > 0) {
        context->bit_rate = bitRate;
    } else {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA;  // FFmpeg's default quality for this encoder
    }
    context->profile = FF_PROFILE_AAC_LOW;
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;  // the AudioSpecificConfig goes to extradata
    av_channel_layout_default(&context->ch_layout, channels);
    // The fast quantiser search, without the search for mid/side stereo: together about half
    // the encoder's CPU time of the default two-loop search on steady tones and on noise (the
    // default search costs a few per cent of a core while measuring). The fast search with the
    // mid/side search left on is slower than either on a tone.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "aac_coder", "fast", 0);
    av_dict_set(&options, "aac_ms", "0", 0);
    if (!noiseSubstitution)
        av_dict_set(&options, "aac_pns", "0", 0);
    int error = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    if (error >= 0) {
        encoder->frame_ = av_frame_alloc();
        encoder->frame_->format = AV_SAMPLE_FMT_FLTP;
        encoder->frame_->nb_samples = context->frame_size;
        encoder->frame_->sample_rate = sampleRate;
        error = av_channel_layout_copy(&encoder->frame_->ch_layout, &context->ch_layout);
    }
    if (error >= 0)
        error = av_frame_get_buffer(encoder->frame_, 0);
    if (error < 0) {
        qCWarning(lcAudio).noquote() << "Cannot prepare the AAC encoder:" << ffmpegErrorText(error);
        return nullptr;
    }
    encoder->packet_ = av_packet_alloc();
    return encoder;
}

AacEncoder::~AacEncoder()
{
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
}

QByteArray AacEncoder::audioSpecificConfig() const
{
    const QByteArray config(reinterpret_cast<const char*>(codec_->extradata), codec_->extradata_size);
    return pairMono_ ? AacChannelPair::withChannelConfiguration(config, 2) : config;
}

int AacEncoder::framesPerPacket() const
{
    return codec_->frame_size;
}

int AacEncoder::primingFrames() const
{
    return codec_->initial_padding;
}

int AacEncoder::bitRate() const
{
    return constantQuality_ ? 0 : int(codec_->bit_rate);
}

bool AacEncoder::encode(const float* interleaved, uint32_t frames, const PacketSink& sink)
{
    const int packetFrames = codec_->frame_size;
    for (uint32_t done = 0; done < frames;) {
        if (filled_ == 0 && av_frame_make_writable(frame_) < 0) {
            qCWarning(lcAudio) << "The AAC encoder ran out of memory";
            return false;
        }
        const int take = int(std::min<uint32_t>(uint32_t(packetFrames - filled_), frames - done));
        for (int channel = 0; channel < channels_; ++channel) {
            auto* target = reinterpret_cast<float*>(frame_->data[channel]) + filled_;
            const float* source = interleaved + size_t(done) * channels_ + channel;
            for (int i = 0; i < take; ++i)
                target[i] = fullScaleSample(source[size_t(i) * channels_]);
        }
        filled_ += take;
        done += uint32_t(take);
        inputFrames_ += uint32_t(take);
        if (filled_ == packetFrames) {
            frame_->pts = nextPts_;
            nextPts_ += packetFrames;
            filled_ = 0;
            if (!send(frame_, sink))
                return false;
        }
    }
    return true;
}

bool AacEncoder::flush(const PacketSink& sink)
{
    if (filled_ > 0) {
        if (codec_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) {
            frame_->nb_samples = filled_;
        } else {
            for (int channel = 0; channel < channels_; ++channel)
                std::fill_n(reinterpret_cast<float*>(frame_->data[channel]) + filled_, codec_->frame_size - filled_, 0.0f);
        }
        frame_->pts = nextPts_;
        filled_ = 0;
        if (!send(frame_, sink))
            return false;
    }
    return send(nullptr, sink);
}

bool AacEncoder::send(const AVFrame* frame, const PacketSink& sink)
{
    int error = avcodec_send_frame(codec_, frame);
    while (error >= 0) {
        error = avcodec_receive_packet(codec_, packet_);
        if (error < 0)
            break;
        bool stored = false;
        if (pairMono_) {
            const QByteArray pair = AacChannelPair::fromSingleChannelFrame(packet_->data, packet_->size);
            if (pair.isEmpty())
                qCWarning(lcAudio) << "The AAC encoder gave out a frame that is not one channel:" << packet_->size << "bytes";
            else
                stored = sink(reinterpret_cast<const uint8_t*>(pair.constData()), int(pair.size()));
        } else {
            stored = sink(packet_->data, packet_->size);
        }
        av_packet_unref(packet_);
        if (!stored)
            return false;
    }
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
        return true;
    qCWarning(lcAudio).noquote() << "AAC encoding failed:" << ffmpegErrorText(error);
    return false;
}
