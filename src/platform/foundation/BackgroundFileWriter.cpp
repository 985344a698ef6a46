/*
 * Coalesces writes of one file: write() keeps only the newest bytes in pending_, and a task on the
 * one-thread pool takes them under the lock and writes them outside it.
 */
#include "platform/foundation/BackgroundFileWriter.h"

#include "platform/foundation/FileSystem.h"

BackgroundFileWriter::BackgroundFileWriter(QString path) : path_(std::move(path))
{
    worker_.setMaxThreadCount(1);  // writes of one file never overlap
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    waitForWrites();
}

void BackgroundFileWriter::write(QByteArray contents)
{
    QMutexLocker lock(&mutex_);
    const bool writeQueued = pending_.has_value();
    pending_ = std::move(contents);
    // A task already writing has emptied pending_, so this queues a second one to run after it.
    if (!writeQueued)
        worker_.start([this] { writePending(); });
}

void BackgroundFileWriter::writePending()
{
    QByteArray contents;
    {
        QMutexLocker lock(&mutex_);
        if (!pending_)
            return;
        contents = std::move(*pending_);
        pending_.reset();
    }
    FileSystem::writeFileAtomically(path_, contents);  // logs its own failures
}

void BackgroundFileWriter::waitForWrites()
{
    worker_.waitForDone();
}
