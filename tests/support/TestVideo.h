#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace TestSupport {

/// A two-second test-pattern video (MP4, 180 x 320, made with the ffmpeg tool in the temporary
/// folder under `fileName`), without sound or, `withSound`, with a 440 Hz tone (AAC); empty bytes
/// when the tool is missing or fails.
inline QByteArray makeTestVideo(const QString& fileName = QStringLiteral("test-video.mp4"), bool withSound = false)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString path = QDir::temp().filePath(fileName);
    QStringList arguments{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                          QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc2=duration=2:size=180x320:rate=15")};
    if (withSound)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=440:duration=2") << QStringLiteral("-c:a") << QStringLiteral("aac")
                  << QStringLiteral("-shortest");
    arguments << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p") << QStringLiteral("-movflags") << QStringLiteral("+faststart")
              << path;
    QProcess process;
    process.start(ffmpeg, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace TestSupport
