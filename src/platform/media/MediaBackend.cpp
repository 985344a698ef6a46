/*
 * Sets process-wide choices for Qt Multimedia: the FFmpeg backend through the environment, and
 * rules turning off debug output of the default and multimedia categories.
 */
#include "platform/media/MediaBackend.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

void MediaBackend::useFfmpegUnlessChosen()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

void MediaBackend::keepLibraryDebugOutputOffUnlessAsked()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nqt.multimedia.*.debug=false"));
}
