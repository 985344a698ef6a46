#pragma once
#include <QObject>
#include <QSet>
#include <QString>

#include "records/RecordDuration.h"

/// Completes the audio files of records that were cut short (a full disk, a kill, a power cut
/// left the ".caf" without its packet table) on a worker thread of the global thread pool, one
/// request per file at a time; the result comes back to the main thread by a queued call and is
/// announced with completed(). A file whose completion failed (no room for the completed copy,
/// unreadable audio) is not tried again in this process, whoever asks: the next start tries it
/// again.
///
/// Readers on the main thread ask isWaiting() and leave such a file closed until it is done:
/// completing decodes the whole file, seconds per hour of audio.
/// Main thread only. Implemented in RecordAudioDuration.cpp, beside its first user.
class RecordAudioCompletion : public QObject {
    Q_OBJECT
public:
    static RecordAudioCompletion& shared();

    /// Queues the completion of `cafPath` when it was cut short and is not queued or failed
    /// already. Answers whether the file is waiting for its completion now.
    bool completeIfCutShort(const QString& cafPath);
    /// Whether `cafPath` is queued or being completed.
    bool isWaiting(const QString& cafPath) const { return waiting_.contains(cafPath); }
    /// Whether the completion of `cafPath` failed in this process (it is tried at the next start).
    bool hasFailed(const QString& cafPath) const { return failed_.contains(cafPath); }

    /// What a record's length label shows: "Completing…" while `cafPath` is being completed,
    /// otherwise RecordDuration::displayText(seconds).
    QString lengthText(const QString& cafPath, double seconds) const
    {
        const QString placeholder = lengthPlaceholder(cafPath);
        return placeholder.isEmpty() ? RecordDuration::displayText(seconds) : placeholder;
    }
    /// Why the audio at `cafPath` does not play, for the user: being completed, completion
    /// failed (tried again at the next start), or damaged or missing.
    QString unplayableReason(const QString& cafPath) const;

signals:
    /// The completion of `cafPath` ended; `completed` tells whether the file reads whole now.
    void completed(const QString& cafPath, bool completed);

private:
    RecordAudioCompletion() = default;
    /// "Completing…" while `cafPath` is being completed; empty otherwise.
    QString lengthPlaceholder(const QString& cafPath) const;

    QSet<QString> waiting_;
    QSet<QString> failed_;
};
