#pragma once
// Reads a movie back with FFmpeg for the camera tests: its streams, its pictures (one kept as
// an image) and its sound (mono floats).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QImage>
#include <QString>

#include <cmath>
#include <vector>

namespace CameraTest {

struct DecodedMovie {
    bool opened = false;
    QString videoCodec;
    QString audioCodec;
    int width = 0;
    int height = 0;
    int channels = 0;
    int sampleRate = 0;
    int videoFrames = 0;
    double lastVideoSeconds = 0;
    QImage pictureNear;      ///< the first picture at or after the asked time
    std::vector<float> sound;  ///< channel 0
    double soundStartSeconds = -1;  ///< movie time of the first decoded sound; -1 without sound
};

inline QImage toImage(const AVFrame* frame)
{
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    SwsContext* scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                                        AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    uint8_t* target[1] = {image.bits()};
    const int stride[1] = {int(image.bytesPerLine())};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
    sws_freeContext(scaler);
    return image;
}

/// Decodes the whole file; keeps the picture at `pictureAtSeconds`.
inline DecodedMovie decodeMovie(const QString& path, double pictureAtSeconds = 1.0)
{
    DecodedMovie movie;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return movie;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return movie;
    }
    movie.opened = true;
    std::vector<AVCodecContext*> decoders(format->nb_streams, nullptr);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* parameters = format->streams[i]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        if (!codec)
            continue;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
            movie.videoCodec = QString::fromLatin1(codec->name);
            movie.width = parameters->width;
            movie.height = parameters->height;
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            movie.audioCodec = QString::fromLatin1(codec->name);
            movie.channels = parameters->ch_layout.nb_channels;
            movie.sampleRate = parameters->sample_rate;
        } else {
            continue;
        }
        decoders[i] = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoders[i], parameters);
        avcodec_open2(decoders[i], codec, nullptr);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto drain = [&](unsigned index) {
        AVCodecContext* decoder = decoders[index];
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            if (decoder->codec_type == AVMEDIA_TYPE_VIDEO) {
                ++movie.videoFrames;
                const double seconds = frame->best_effort_timestamp * av_q2d(format->streams[index]->time_base);
                movie.lastVideoSeconds = std::max(movie.lastVideoSeconds, seconds);
                if (movie.pictureNear.isNull() && seconds >= pictureAtSeconds)
                    movie.pictureNear = toImage(frame);
            } else if (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT) {
                if (movie.soundStartSeconds < 0)
                    movie.soundStartSeconds = frame->best_effort_timestamp * av_q2d(format->streams[index]->time_base);
                const float* samples = reinterpret_cast<const float*>(frame->extended_data[0]);
                const int step = frame->format == AV_SAMPLE_FMT_FLT ? frame->ch_layout.nb_channels : 1;
                for (int i = 0; i < frame->nb_samples; ++i)
                    movie.sound.push_back(samples[i * step]);
            }
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        const unsigned index = unsigned(packet->stream_index);
        if (index < decoders.size() && decoders[index] && avcodec_send_packet(decoders[index], packet) >= 0)
            drain(index);
        av_packet_unref(packet);
    }
    for (unsigned i = 0; i < decoders.size(); ++i) {
        if (!decoders[i])
            continue;
        avcodec_send_packet(decoders[i], nullptr);
        drain(i);
        avcodec_free_context(&decoders[i]);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    return movie;
}

/// Pictures in the part of the movie written so far (whole fragments of a movie still being
/// recorded), counted from the file's packets without decoding them; 0 when it cannot be read.
inline int writtenPictures(const QString& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return 0;
    int pictures = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        if (format->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            ++pictures;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return pictures;
}

/// Share of the signal's power at `frequency` (Goertzel over the whole block), 0..1.
inline double toneShare(const std::vector<float>& samples, double frequency, double sampleRate)
{
    if (samples.empty())
        return 0;
    const double w = 2 * M_PI * frequency / sampleRate;
    const double coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0, total = 0;
    for (float x : samples) {
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
        total += double(x) * x;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return total > 0 ? 2 * power / (double(samples.size()) * total) : 0;
}

/// toneShare() of each tenth of a second, averaged: a tone whose phase jumps where the capture
/// lost a few samples under load still counts as the tone.
inline double meanToneShare(const std::vector<float>& samples, double frequency, double sampleRate)
{
    const size_t window = size_t(sampleRate / 10);
    double sum = 0;
    int count = 0;
    for (size_t at = 0; at + window <= samples.size(); at += window, ++count)
        sum += toneShare(std::vector<float>(samples.begin() + long(at), samples.begin() + long(at + window)), frequency, sampleRate);
    return count ? sum / count : 0;
}

/// The start, in seconds, of the first hundredth of a second at or after `fromSeconds` that is not
/// silent; the end of the sound when none is.
inline double toneOnsetSeconds(const std::vector<float>& samples, double sampleRate, double fromSeconds)
{
    const size_t window = size_t(sampleRate / 100);
    size_t at = size_t(std::max(0.0, fromSeconds) * sampleRate);
    for (; at + window <= samples.size(); at += window) {
        double power = 0;
        for (size_t i = at; i < at + window; ++i)
            power += double(samples[i]) * samples[i];
        if (power / double(window) > 1e-6)
            break;
    }
    return double(std::min(at, samples.size())) / sampleRate;
}

}  // namespace CameraTest
