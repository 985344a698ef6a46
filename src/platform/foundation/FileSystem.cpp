#include "platform/foundation/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcFiles, "sonarium.files")

namespace {
std::function<void()>& beforeCommitHook()
{
    static std::function<void()> hook;
    return hook;
}

/// Creates `path` with any missing folder above it. With `privateDir`, every folder it creates is
/// this account's only (0700) from the start, and `path` itself is made 0700 even when it existed.
QString ensureDirectory(const QString& path, bool privateDir)
{
    if (!privateDir) {
        QDir dir(path);
        if (!dir.exists() && !dir.mkpath("."))
            qCWarning(lcFiles) << "Cannot create folder" << path;
        return path;
    }
    constexpr QFileDevice::Permissions kPrivateFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Each missing level is created 0700, from the deepest existing folder down: mkpath would leave
    // all but the last open to others.
    QStringList missing;
    for (QString level = QDir(path).absolutePath(); !QFileInfo::exists(level); level = QFileInfo(level).absolutePath())
        missing.prepend(level);
    for (const QString& level : std::as_const(missing)) {
        // Another thread may have created it meanwhile.
        if (!QDir().mkdir(level, kPrivateFolder) && !QFileInfo(level).isDir()) {
            qCWarning(lcFiles) << "Cannot create folder" << level;
            return path;
        }
    }
    QFile::setPermissions(path, kPrivateFolder);
    return path;
}
/// Whether `path` is (after creating it when missing) a folder, not a link, owned by this user;
/// entry by others is taken away.
bool isPrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        qCWarning(lcFiles) << "Cannot create folder" << path << ":" << qt_error_string(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        qCWarning(lcFiles) << "The scratch folder" << path << "is not a folder of this user: not used";
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        qCWarning(lcFiles) << "Cannot make the scratch folder" << path << "private: not used";
        return false;
    }
    return true;
}

/// A fresh private folder of this process in the system temporary folder, removed at exit.
QString processScratchFolder()
{
    static const std::unique_ptr<QTemporaryDir> folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/sonarium-XXXXXX"));
    if (!folder->isValid())
        qCWarning(lcFiles) << "Cannot create a scratch folder:" << folder->errorString();
    return folder->path();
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
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ensureDirectory(cache, true);
    const QString path = cache + QStringLiteral("/tmp");
    return isPrivateFolder(path) ? path : processScratchFolder();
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

int FileSystem::createPrivateFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        qCWarning(lcFiles) << "Cannot create" << path << ":" << qt_error_string(error);
        errno = error;
    }
    return fd;
}

void FileSystem::setBeforeCommitHookForTesting(std::function<void()> hook)
{
    beforeCommitHook() = std::move(hook);
}
