#include "services/DesktopEntry.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcDesktopEntry, "sonarium.app.desktopentry")

namespace DesktopEntry {

namespace {

// Exec and Icon values: a path with spaces or quotes is quoted as the entry format asks.
QString quotedArgument(const QString& path)
{
    if (!path.contains(QRegularExpression(QStringLiteral("[\\s\"'\\\\$`]"))))
        return path;
    QString escaped = path;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\\\""));
    escaped.replace(QLatin1Char('$'), QStringLiteral("\\\\$"));
    escaped.replace(QLatin1Char('`'), QStringLiteral("\\\\`"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray entryText(const QString& iconPath)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Sonarium\n");
    text += QStringLiteral("Comment=Sound level meter\n");
    text += QStringLiteral("Exec=%1\n").arg(quotedArgument(QCoreApplication::applicationFilePath()));
    // Icon takes a path or a theme name, never quoted.
    text += QStringLiteral("Icon=%1\n").arg(iconPath);
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=AudioVideo;Audio;Utility;\n");
    text += QStringLiteral("StartupWMClass=sonarium\n");
    return text.toUtf8();
}

// Writes `contents` to `path` through a temporary file unless it already holds them.
bool writeIfChanged(const QString& path, const QByteArray& contents)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(lcDesktopEntry) << "Cannot make the folder of" << path;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        qCWarning(lcDesktopEntry) << "Cannot write" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

}  // namespace

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QLatin1Char('/')
           + QString::fromLatin1(kFileName);
}

bool update(const QString& iconName, const QPixmap& picture)
{
    if (picture.isNull() || iconName.isEmpty() || iconName.contains(QLatin1Char('/'))) {
        qCWarning(lcDesktopEntry) << "No picture for the icon" << iconName << "; the desktop entry stays as it is";
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString iconPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             + QStringLiteral("/icons/%1.png").arg(iconName);
    return writeIfChanged(iconPath, png) && writeIfChanged(entryPath(), entryText(iconPath));
}

}  // namespace DesktopEntry
