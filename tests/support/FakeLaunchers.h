#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "support/TestSupport.h"

/// A folder `name` of stand-in sound-settings programs that becomes the whole PATH for the
/// object's life; each stand-in writes its name and arguments, one a line, to "<name>.launched".
class FakeLaunchersOnPath {
public:
    FakeLaunchersOnPath(const QString& name, const QStringList& programs) : folder_(TestSupport::tempPath(name))
    {
        QDir().mkpath(folder_);
        for (const QString& program : programs) {
            QFile script(folder_ + QLatin1Char('/') + program);
            script.open(QIODevice::WriteOnly);
            // Written aside and renamed, so a reader never sees half a record. PATH holds only
            // this folder, hence the full path of mv.
            script.write("#!/bin/sh\nprintf '%s\\n' \"${0##*/}\" \"$@\" > \"$0.launched.part\" && "
                         "/bin/mv \"$0.launched.part\" \"$0.launched\"\n");
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        qputenv("PATH", folder_.toLocal8Bit());
    }
    ~FakeLaunchersOnPath() { qputenv("PATH", savedPath_); }

    /// The name and arguments `program` was started with, once it has run; empty until then.
    QStringList launched(const QString& program) const
    {
        QFile record(folder_ + QLatin1Char('/') + program + QStringLiteral(".launched"));
        if (!record.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    const QByteArray savedPath_ = qgetenv("PATH");
    QString folder_;
};
