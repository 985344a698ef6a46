/*
 * Writes and removes the application's desktop entry and its icon picture. update() encodes the
 * picture as PNG into the icon folder and then writes entry text naming that file. The entry is
 * written only after the icon file succeeds, and neither file is rewritten when its bytes already
 * match. execValue() applies the Exec quoting first, then the string escaping shared by all
 * values.
 */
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

// The escapes of every string value: a backslash, and the characters that would end or blur
// the line.
QString stringValue(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        // Only these four characters are escaped; every other character, non-ASCII included, is
        // copied as is.
        switch (c.unicode()) {
        case '\\': escaped += QStringLiteral("\\\\"); break;
        case '\n': escaped += QStringLiteral("\\n"); break;
        case '\t': escaped += QStringLiteral("\\t"); break;
        case '\r': escaped += QStringLiteral("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QByteArray entryText(const QString& iconPath)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Sonarium\n");
    text += QStringLiteral("Comment=Sound level meter\n");
    // Exec names the running program's own path, so the entry launches whichever binary last wrote
    // it.
    text += QStringLiteral("Exec=%1\n").arg(execValue(QCoreApplication::applicationFilePath()));
    // Icon takes a path or a theme name, never quoted.
    text += QStringLiteral("Icon=%1\n").arg(stringValue(iconPath));
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=AudioVideo;Audio;Utility;\n");
    text += QStringLiteral("StartupWMClass=sonarium\n");
    return text.toUtf8();
}

// Writes `contents` to `path` through a temporary file unless it already holds them.
bool writeIfChanged(const QString& path, const QByteArray& contents)
{
    QFile existing(path);
    // A file that is absent or cannot be read simply counts as different, so it is written.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(lcDesktopEntry) << "Cannot make the folder of" << path;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        qCWarning(lcDesktopEntry) << "Cannot write" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

QString iconFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/icons");
}

}  // namespace

QString execValue(const QString& program)
{
    static const QRegularExpression reserved(QStringLiteral("[\\s\"'\\\\><~|&;$*?#()`]"));
    QString argument = program;
    if (argument.contains(reserved)) {
        QString quoted;
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        argument = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Example: /opt/a$b is quoted with $ escaped, giving "/opt/a\$b", and the string escaping then
    // doubles that backslash, giving "/opt/a\\$b". % is doubled after quoting, whether or not the
    // value is quoted.
    return stringValue(argument);
}

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QLatin1Char('/')
           + QString::fromLatin1(kFileName);
}

bool update(const QString& iconName, const QPixmap& picture)
{
    // A slash would turn the name into a path rather than a file name in the icon folder, so it is
    // refused, as are an empty name and a null picture.
    if (picture.isNull() || iconName.isEmpty() || iconName.contains(QLatin1Char('/'))) {
        qCWarning(lcDesktopEntry) << "No picture for the icon" << iconName << "; the desktop entry stays as it is";
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString iconPath = iconFolder() + QStringLiteral("/%1.png").arg(iconName);
    return writeIfChanged(iconPath, png) && writeIfChanged(entryPath(), entryText(iconPath));
}

bool remove()
{
    bool removed = true;
    for (const QString& path : {entryPath(), iconFolder()}) {
        const QFileInfo file(path);
        // A path that does not exist counts as removed; the icon folder is removed together with
        // all its contents.
        if (file.exists() && !(file.isDir() ? QDir(path).removeRecursively() : QFile::remove(path))) {
            qCWarning(lcDesktopEntry) << "Cannot remove" << path;
            removed = false;
        }
    }
    return removed;
}

}  // namespace DesktopEntry
