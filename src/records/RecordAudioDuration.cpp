/*
 * Gives list rows an audio file's length from a per-path cache, reread only when the file's size
 * or modification time changes, and completes cut-short CAF files on the global thread pool. A
 * path in waiting_ is not queued twice, and one in failed_ is not queued again. Both sets also
 * choose the texts shown in place of a length or a playable file.
 */
#include "records/RecordAudioDuration.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/CafRepair.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/registry/SharedInstance.h"
#include "records/RecordAudioCompletion.h"

namespace {
struct KnownDuration {
    qint64 size = -1;
    QDateTime modified;
    double seconds = 0;
};

QHash<QString, KnownDuration>& knownDurations()
{
    static QHash<QString, KnownDuration> known;
    return known;
}
}  // namespace

double RecordAudioDuration::seconds(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return 0.0;
    // operator[] adds a default entry for a new path. Its size of -1 never equals a real file
    // size, so the first call for a path always reads the file.
    KnownDuration& known = knownDurations()[path];
    if (known.size != file.size() || known.modified != file.lastModified()) {
        // A file cut short is completed on a worker thread first (never decoded here); until
        // then it has no length and is looked at again next time.
        if (CafRepair::isCutShort(path)) {
            RecordAudioCompletion::shared().completeIfCutShort(path);
            // Resetting the entry makes the next call check the file again, instead of caching 0
            // for this version.
            known = {};
            return 0.0;
        }
        AudioFileReader reader;
        // An unreadable file is cached as 0 seconds, so it is not opened again until its size or
        // time changes.
        known = {file.size(), file.lastModified(), reader.open(path) ? reader.durationSeconds() : 0.0};
    }
    return known.seconds;
}

// ---- completion of audio cut short ----

Q_LOGGING_CATEGORY(lcRecordAudioCompletion, "sonarium.records.audio")

RecordAudioCompletion& RecordAudioCompletion::shared()
{
    return SharedInstance<RecordAudioCompletion>::get([] { return new RecordAudioCompletion; });
}

bool RecordAudioCompletion::completeIfCutShort(const QString& cafPath)
{
    if (waiting_.contains(cafPath))
        return true;
    if (failed_.contains(cafPath) || !CafRepair::isCutShort(cafPath))
        return false;
    waiting_.insert(cafPath);
    qCInfo(lcRecordAudioCompletion) << "The record audio" << cafPath << "was cut short: completing it";
    QPointer<RecordAudioCompletion> self(this);
    QThreadPool::globalInstance()->start([self, cafPath] {
        const CafRepair::Outcome outcome = CafRepair::repairIfCutShort(cafPath);
        MainQueue::async([self, cafPath, outcome] {
            // The result is dropped if the instance is gone. Otherwise waiting_ is cleared before
            // completed() is emitted, so the set no longer holds the path when receivers run.
            if (!self)
                return;
            self->waiting_.remove(cafPath);
            const bool done = outcome == CafRepair::Outcome::Repaired;
            if (outcome == CafRepair::Outcome::Failed)
                self->failed_.insert(cafPath);
            emit self->completed(cafPath, done);
        });
    });
    return true;
}

QString RecordAudioCompletion::lengthPlaceholder(const QString& cafPath) const
{
    return isWaiting(cafPath) ? Localization::localizedString(QStringLiteral("records.audio_completing")) : QString();
}

QString RecordAudioCompletion::unplayableReason(const QString& cafPath) const
{
    const char* key = isWaiting(cafPath)    ? "records.audio_being_completed"
                      : hasFailed(cafPath) ? "records.audio_completion_failed"
                                           : "records.audio_unplayable";
    return Localization::localizedString(QString::fromLatin1(key));
}
