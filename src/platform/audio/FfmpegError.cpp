#include "platform/audio/FfmpegError.h"

#include <QByteArray>
#include <QLoggingCategory>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

// FFmpeg's own lines: off unless asked for (QT_LOGGING_RULES="sonarium.ffmpeg.debug=true").
Q_LOGGING_CATEGORY(lcFfmpeg, "sonarium.ffmpeg", QtInfoMsg)

namespace {

// FFmpeg hands a line over in pieces; each thread gathers its own until the line ends.
thread_local QByteArray pendingLine;
thread_local int printPrefix = 1;

void forwardFfmpegLine(void* context, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_WARNING || !lcFfmpeg().isDebugEnabled())
        return;
    char piece[1024];
    av_log_format_line2(context, level, format, arguments, piece, sizeof piece, &printPrefix);
    pendingLine += piece;
    if (!pendingLine.endsWith('\n'))
        return;
    pendingLine.chop(1);
    qCDebug(lcFfmpeg).noquote() << QString::fromUtf8(pendingLine);
    pendingLine.clear();
}

}  // namespace

QString ffmpegErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

void routeFfmpegLogging()
{
    av_log_set_level(AV_LOG_WARNING);
    av_log_set_callback(forwardFfmpegLine);
}
