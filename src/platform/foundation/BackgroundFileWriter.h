#pragma once
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThreadPool>

#include <optional>

/// Keeps one stored file up to date without blocking the caller: each write() hands over the
/// file's new contents, and a worker thread writes them atomically (FileSystem::
/// writeFileAtomically). Writes that arrive while one is under way are coalesced: only the newest
/// contents are written next, so a burst of changes costs at most two writes.
///
/// Thread: write() and waitForWrites() on any thread; the destructor waits for the last write.
class BackgroundFileWriter {
public:
    explicit BackgroundFileWriter(QString path);
    ~BackgroundFileWriter();

    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    void write(QByteArray contents);
    /// Blocks until everything handed over so far is on disk.
    void waitForWrites();

private:
    void writePending();  // on the worker

    const QString path_;
    QMutex mutex_;
    std::optional<QByteArray> pending_;  // guarded by mutex_; newest contents not yet written
    QThreadPool worker_;
};
