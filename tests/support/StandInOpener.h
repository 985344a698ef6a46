#pragma once
// A stand-in "xdg-open" for tests of what the app does with the browser launcher's exit.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace TestSupport {

/// A stand-in "xdg-open" on PATH for the life of the object: it appends the address it is
/// given to a file, waits until release() when asked to, and exits with the status chosen.
/// Until exitWith() there is none in its folder.
class StandInOpener {
public:
    /// Where its folder goes on PATH: before the rest, or as all of it.
    enum class Path { First, Whole };

    explicit StandInOpener(Path path = Path::First) : path_(qgetenv("PATH"))
    {
        QByteArray onPath = folder_.path().toLocal8Bit();
        if (path == Path::First)
            onPath += ':' + path_;
        qputenv("PATH", onPath);
    }
    ~StandInOpener() { qputenv("PATH", path_); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    void exitWith(int status, bool waitForRelease = false)
    {
        QFile script(folder_.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString wait = waitForRelease ? QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done\n").arg(releasePath()) : QString();
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n%2exit %3\n")
                         .arg(folder_.filePath(QStringLiteral("opened")), wait)
                         .arg(status)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    /// No xdg-open in its folder any more.
    void remove() { QFile::remove(folder_.filePath(QStringLiteral("xdg-open"))); }
    void release() { QFile(releasePath()).open(QIODevice::WriteOnly); }

    QStringList opened() const
    {
        QFile file(folder_.filePath(QStringLiteral("opened")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString releasePath() const { return folder_.filePath(QStringLiteral("release")); }

    QTemporaryDir folder_;
    QByteArray path_;
};

}  // namespace TestSupport
