/*
 * Watches one file's inode through a nonblocking inotify descriptor whose readiness a
 * QSocketNotifier reports from the event loop. readEvents() drains every queued event and emits
 * removed() at most once. A delete-self or move-self event counts as removal at once. An attribute
 * change counts only when the path no longer names the same inode with a link.
 */
#include "platform/foundation/FileRemovalWatcher.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

Q_LOGGING_CATEGORY(lcFileWatch, "sonarium.files.watch")

FileRemovalWatcher::FileRemovalWatcher(const QString& path, QObject* parent) : QObject(parent), path_(QFile::encodeName(path))
{
    // Nonblocking, so the drain loop in readEvents() ends when read() finds nothing instead of
    // waiting.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Unlinking a file that is still open only changes its link count (IN_ATTRIB); the inode
    // goes (IN_DELETE_SELF) when the last descriptor closes.
    struct stat info {};
    if (inotify_ >= 0 && ::stat(path_.constData(), &info) == 0) {
        // Kept so stillAtPath() can tell the watched file from a new one created under the same
        // name.
        inode_ = info.st_ino;
        watch_ = inotify_add_watch(inotify_, path_.constData(), IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
    }
    if (watch_ < 0) {
        qCWarning(lcFileWatch).noquote() << "Cannot watch" << path << "for removal:" << std::strerror(errno);
        return;
    }
    notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FileRemovalWatcher::readEvents);
}

FileRemovalWatcher::~FileRemovalWatcher()
{
    if (inotify_ >= 0)
        ::close(inotify_);  // also drops the watch
}

bool FileRemovalWatcher::stillAtPath() const
{
    struct stat info {};
    return ::stat(path_.constData(), &info) == 0 && info.st_ino == inode_ && info.st_nlink > 0;
}

void FileRemovalWatcher::readEvents()
{
    alignas(inotify_event) char buffer[4096];
    bool removedNow = false;
    for (;;) {
        const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            removedNow = removedNow || (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) || ((event->mask & IN_ATTRIB) && !stillAtPath());
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    // reported_ keeps later events from sending the signal again.
    if (removedNow && !reported_) {
        reported_ = true;
        emit removed();
    }
}
