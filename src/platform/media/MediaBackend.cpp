#include "platform/media/MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

void MediaBackend::useFfmpegUnlessChosen()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}
