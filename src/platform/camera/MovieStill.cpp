/*
 * Reads one picture of a movie with FFmpeg. It opens the file, picks the best video stream and
 * derives the display size from the stream's rotation matrix. It then decodes packets until a
 * frame's time reaches the requested second, converting each decoded frame to an image so the last
 * one is kept when none reaches it. A quarter-turned picture is rotated to match the display size.
 * Every path frees the FFmpeg objects it allocated before returning.
 */
#include "platform/camera/MovieStill.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QLoggingCategory>
#include <QTransform>

#include <cmath>

#include "platform/audio/FfmpegError.h"

Q_LOGGING_CATEGORY(lcMovieStill, "sonarium.camera.still")

namespace {
QImage movieStillToImage(const AVFrame* frame)
{
    // Format_RGB32 is laid out as B, G, R, A bytes on little-endian machines, which is why the
    // scaler targets BGRA.
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    SwsContext* scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                                        AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // When no conversion can be set up, the result is a null image, which then counts as no
    // picture.
    if (!scaler)
        return {};
    uint8_t* target[1] = {image.bits()};
    const int stride[1] = {int(image.bytesPerLine())};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
    sws_freeContext(scaler);
    return image;
}
}  // namespace

MovieStill MovieStill::read(const QString& path, double seconds)
{
    MovieStill still;
    AVFormatContext* format = nullptr;
    int status = avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (status < 0 || avformat_find_stream_info(format, nullptr) < 0) {
        qCWarning(lcMovieStill).noquote() << "Cannot read the movie" << path << ":" << ffmpegErrorText(status);
        avformat_close_input(&format);
        return still;
    }
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return still;
    }
    AVStream* stream = format->streams[index];
    double rotation = 0;
    if (const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr))
        rotation = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    // Rotation is rounded to whole degrees. 90, -90 and 270 swap width and height; 0 and 180 keep
    // them.
    const bool quarterTurn = std::lround(std::abs(rotation)) % 180 == 90;
    still.displaySize = quarterTurn ? QSize(stream->codecpar->height, stream->codecpar->width)
                                    : QSize(stream->codecpar->width, stream->codecpar->height);

    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!decoder || avcodec_parameters_to_context(decoder, stream->codecpar) < 0 || avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
        return still;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    QImage last;
    bool done = false;
    // Drains every frame the decoder has ready. It stops at the first frame whose best-effort time
    // in seconds is at or after `seconds`; each frame is converted before that check, so `last`
    // holds that frame.
    const auto take = [&] {
        while (!done && avcodec_receive_frame(decoder, frame) >= 0) {
            last = movieStillToImage(frame);
            done = frame->best_effort_timestamp * av_q2d(stream->time_base) >= seconds;
            av_frame_unref(frame);
        }
    };
    // Packets of other streams are skipped. A packet the decoder refuses is dropped without
    // draining.
    while (!done && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0)
            take();
        av_packet_unref(packet);
    }
    // At end of file, a null packet puts the decoder in drain mode so that frames it still holds
    // are examined too.
    if (!done) {
        avcodec_send_packet(decoder, nullptr);
        take();
    }
    if (!last.isNull() && quarterTurn)
        last = last.transformed(QTransform().rotate(-rotation));
    still.picture = last;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return still;
}
