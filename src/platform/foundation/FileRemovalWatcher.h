#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

/// Tells when a file is deleted or moved to another name (inotify on the file itself). Writes
/// to the file do not count. Main thread (the signal comes from the event loop).
class FileRemovalWatcher : public QObject {
    Q_OBJECT
public:
    /// Starts watching `path`; isWatching() is false (logged) when it cannot be watched.
    explicit FileRemovalWatcher(const QString& path, QObject* parent = nullptr);
    ~FileRemovalWatcher() override;

    bool isWatching() const { return watch_ >= 0; }

signals:
    /// The file was deleted or moved; sent once.
    void removed();

private:
    void readEvents();
    bool stillAtPath() const;

    QByteArray path_;
    unsigned long inode_ = 0;
    int inotify_ = -1;
    int watch_ = -1;
    bool reported_ = false;
    QSocketNotifier* notifier_ = nullptr;
};
