#include "platform/foundation/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcFiles, "sonarium.files")

namespace {
std::function<void()>& beforeCommitHook()
{
    static std::function<void()> hook;
    return hook;
}

QString ensureDirectory(const QString& path, bool privateDir)
{
    QDir dir(path);
    if (!dir.exists() && !dir.mkpath(".")) {
        qCWarning(lcFiles) << "Cannot create folder" << path;
        return path;
    }
    if (privateDir)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}
}  // namespace

void FileSystem::applyApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Sonarium"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
}

QString FileSystem::documentsDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ensureDirectory(base, true);
    return ensureDirectory(base + QStringLiteral("/Documents"), true);
}

QString FileSystem::temporaryDirectory()
{
    return ensureDirectory(QDir::tempPath() + QStringLiteral("/sonarium"), true);
}

bool FileSystem::writeFileAtomically(const QString& path, const QByteArray& bytes, bool privateFile)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        ensureDirectory(info.absolutePath(), privateFile);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcFiles) << "Cannot open" << path << "for writing:" << file.errorString();
        return false;
    }
    if (privateFile)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        qCWarning(lcFiles) << "Cannot write" << path << ":" << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (beforeCommitHook())
        beforeCommitHook()();
    if (!file.commit()) {
        qCWarning(lcFiles) << "Cannot replace" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

void FileSystem::setBeforeCommitHookForTesting(std::function<void()> hook)
{
    beforeCommitHook() = std::move(hook);
}
