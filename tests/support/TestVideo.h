#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace TestSupport {

/// A two-second test-pattern video without sound (MP4, 180 x 320, made with the ffmpeg tool in
/// the temporary folder under `fileName`), or empty bytes when the tool is missing or fails.
inline QByteArray makeTestVideo(const QString& fileName = QStringLiteral("test-video.mp4"))
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString path = QDir::temp().filePath(fileName);
    QProcess process;
    process.start(ffmpeg, {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc2=duration=2:size=180x320:rate=15"),
                           QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-movflags"),
                           QStringLiteral("+faststart"), path});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace TestSupport
