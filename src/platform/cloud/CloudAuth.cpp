/*
 * Signs in anonymously on a thread-pool thread. It opens auth.sqlite in the cloud folder and, in
 * one transaction, reads the single stored user identifier or creates and stores one. The outcome
 * is then posted to the main queue. SQLite failures become a CloudError through
 * cloudErrorFromSqlite.
 */
#include "platform/cloud/CloudAuth.h"

#include <QThreadPool>
#include <QUuid>

#include "platform/cloud/CloudFiles.h"
#include "platform/cloud/CloudSqliteErrors.h"
#include "platform/foundation/MainQueue.h"
#include "platform/sqlite/SqliteDatabase.h"

namespace {

/// Reads the signed-in user or stores a new one, in one transaction so two first sign-ins
/// agree on one user.
QString cloudAuthUserId(CloudError& error)
{
    int code = 0;
    QString message;
    // On failure, open fills `code` and `message`, which become the error.
    auto database = SqliteDatabase::open(CloudFiles::directory() + QStringLiteral("/auth.sqlite"), &code, &message);
    if (!database) {
        error = cloudErrorFromSqlite(code, message);
        return {};
    }
    QString userId;
    // A false from the lambda leaves `done` false, read as failure with the database's last error.
    const bool done = database->transaction([&] {
        // The primary key together with CHECK (slot = 1) allows at most one row.
        if (!database->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS signed_in_user "
                                              "(slot INTEGER PRIMARY KEY CHECK (slot = 1), user_id TEXT NOT NULL)")))
            return false;
        const auto rows = database->query(QStringLiteral("SELECT user_id FROM signed_in_user WHERE slot = 1"));
        if (!rows)
            return false;
        if (!rows->isEmpty()) {
            userId = rows->first().first().toString();
            return true;
        }
        // Id128 gives 32 hex digits, without braces or dashes.
        userId = QUuid::createUuid().toString(QUuid::Id128);
        return database->execute(QStringLiteral("INSERT INTO signed_in_user (slot, user_id) VALUES (1, ?)"), {userId});
    });
    if (!done) {
        error = cloudErrorFromSqlite(database->lastErrorCode(), database->lastError());
        return {};
    }
    return userId;
}

}  // namespace

void CloudAuth::signInAnonymously(std::function<void(const QString&, const CloudError&)> signedIn)
{
    // The callback is moved into the pool task and then copied into the main-queue task.
    QThreadPool::globalInstance()->start([signedIn = std::move(signedIn)] {
        CloudError error;
        const QString userId = cloudAuthUserId(error);
        // On failure userId is empty and error is set; both are captured by value for the main
        // thread.
        MainQueue::async([signedIn, userId, error] {
            if (signedIn)
                signedIn(userId, error);
        });
    });
}
