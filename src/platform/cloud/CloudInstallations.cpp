/*
 * Hands out one installation identifier. readOrCreate reads the stored 32-hex-digit identifier
 * from the cloud folder; when the file is missing, unreadable or malformed, it creates a fresh one
 * and writes it atomically. installationID does this lookup synchronously on the calling thread
 * and then posts the result to the main queue. A mutex keeps two concurrent first requests from
 * creating different identifiers.
 */
#include "platform/cloud/CloudInstallations.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QUuid>

#include "platform/cloud/CloudFiles.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/MainQueue.h"

namespace {

// Held across both the read and the write, so concurrent first calls settle on one identifier
// instead of each storing its own.
QMutex creationMutex;

bool isWellFormed(const QByteArray& identifier)
{
    // The Id128 form: exactly 32 lowercase hex digits, with no braces or dashes; uppercase or
    // extra characters fail and lead to a new identifier.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    return form.match(QString::fromLatin1(identifier)).hasMatch();
}

/// Reads the stored identifier or creates and stores a new one; answers "" and sets `error` when
/// no identifier can be kept.
QString readOrCreate(QString& error)
{
    QMutexLocker lock(&creationMutex);
    const QString path = CloudFiles::directory() + QStringLiteral("/installation-id");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Trimmed so that surrounding whitespace or a trailing newline in the file still passes
        // the check.
        const QByteArray stored = file.readAll().trimmed();
        if (isWellFormed(stored))
            return QString::fromLatin1(stored);
    }
    // Id128 yields the same 32-lowercase-hex form that isWellFormed accepts, so the next read
    // keeps this identifier.
    const QString created = QUuid::createUuid().toString(QUuid::Id128);
    if (!FileSystem::writeFileAtomically(path, created.toLatin1())) {
        error = QStringLiteral("cannot store the installation identifier at %1").arg(path);
        return {};
    }
    return created;
}

}  // namespace

void CloudInstallations::installationID(std::function<void(const QString&, const QString&)> completion)
{
    QString error;
    const QString identifier = readOrCreate(error);
    // Identifier and error are captured by value; the completion runs on the main queue although
    // the work was done on this thread.
    MainQueue::async([completion = std::move(completion), identifier, error] { completion(identifier, error); });
}
