/*
 * Keeps health samples and each type's sharing status in a SQLite file. Every call opens the file
 * afresh through openHealthDatabase, which creates the tables and replaces a damaged file, and the
 * connection closes when the call returns, so no handle lives between calls. Authorisation is one
 * row per type name; samples go to a second table with their times in epoch milliseconds,
 * exposures in value_dba and audiograms as a JSON array in points. Only save() leaves the calling
 * thread, running on the global pool and checking authorisation in the same transaction as its
 * insert.
 */
#include "platform/health/HealthStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThreadPool>

#include "platform/foundation/MainQueue.h"
#include "platform/registry/SharedInstance.h"
#include "platform/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

namespace {

Q_LOGGING_CATEGORY(lcHealthStore, "sonarium.health.store")

const QString kHealthSchema[] = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS authorization (sample_type TEXT PRIMARY KEY, status INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS samples (id INTEGER PRIMARY KEY AUTOINCREMENT, sample_type TEXT NOT NULL, "
                   "start_ms INTEGER NOT NULL, end_ms INTEGER NOT NULL, value_dba REAL, "
                   "points TEXT CHECK (points IS NULL OR json_valid(points)))"),
};

/// Opens the store and makes its tables; answers none with the reason in `error`, and the
/// SQLite result code in `code`.
std::unique_ptr<SqliteDatabase> openHealthDatabaseOnce(const QString& path, QString& error, int& code)
{
    // A failed open reports its own SQLite code and reason through the pointers, which
    // openHealthDatabase reads to tell damage from other errors.
    auto database = SqliteDatabase::open(path, &code, &error);
    if (!database)
        return nullptr;
    for (const QString& statement : kHealthSchema) {
        // The schema statements are the first to touch the file's contents, so their failure also
        // passes up its SQLite code for the caller to judge.
        if (!database->execute(statement)) {
            error = database->lastError();
            code = database->lastErrorCode();
            return nullptr;
        }
    }
    return database;
}

/// Opens the store. A file that is no database or a damaged one can never be written again, so
/// it is moved aside ("health.sqlite.corrupt-<time>", kept for the user) and a new store starts.
std::unique_ptr<SqliteDatabase> openHealthDatabase(const QString& path, QString& error)
{
    int code = 0;
    if (auto database = openHealthDatabaseOnce(path, error, code))
        return database;
    // Only "not a database" and "corrupt" count as damage; any other failure, such as a busy or
    // unwritable file, answers none and leaves the file where it is.
    if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)
        return nullptr;
    // Milliseconds in the name keep two files moved aside within the same second from colliding.
    const QString aside = path + QStringLiteral(".corrupt-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    if (!QFile::rename(path, aside)) {
        qCCritical(lcHealthStore).noquote() << "The health store" << path << "is damaged (" + error + ") and cannot be moved aside";
        return nullptr;
    }
    qCCritical(lcHealthStore).noquote() << "The health store was damaged (" + error + "); it was moved to" << aside
                                        << "and a new one started";
    // A single retry: if the fresh file fails too, the caller gets none with this second reason.
    return openHealthDatabaseOnce(path, error, code);
}

HealthAuthorizationStatus healthStatusIn(SqliteDatabase& database, HealthSampleType type)
{
    const auto rows = database.query(QStringLiteral("SELECT status FROM authorization WHERE sample_type = ?"),
                                     {healthSampleTypeName(type)});
    // No row and a failed query both read as not determined, so an unreadable store never looks
    // authorised.
    if (!rows || rows->isEmpty())
        return HealthAuthorizationStatus::NotDetermined;
    // The stored integer becomes the enum directly, using the codes 0, 1 and 2 declared with
    // HealthAuthorizationStatus.
    return HealthAuthorizationStatus(rows->first().first().toInt());
}

QString audiogramPointsJson(const std::vector<AudiogramSensitivityPoint>& points)
{
    // Each point becomes an object with keys frequency, left and right; {1000 Hz, 20, 25 dB HL}
    // gives [{"frequency":1000,"left":20,"right":25}], written compact for the points column.
    QJsonArray array;
    for (const auto& point : points)
        array.append(QJsonObject{{QStringLiteral("frequency"), point.frequencyHz},
                                 {QStringLiteral("left"), point.leftEarDbHL},
                                 {QStringLiteral("right"), point.rightEarDbHL}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<AudiogramSensitivityPoint> audiogramPointsOf(const QString& json)
{
    std::vector<AudiogramSensitivityPoint> points;
    // A NULL points column (an exposure row) parses to no array and so to an empty list; a missing
    // key in an object reads as 0.
    for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonObject object = value.toObject();
        points.push_back({object.value(QStringLiteral("frequency")).toDouble(), object.value(QStringLiteral("left")).toDouble(),
                          object.value(QStringLiteral("right")).toDouble()});
    }
    return points;
}

}  // namespace

QString HealthStore::defaultPath()
{
    // Also the constructor's default, so HealthStore() and shared() both work on this file.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Health/health.sqlite");
}

HealthStore& HealthStore::shared()
{
    // Hands SharedInstance a factory that builds a store on the default path.
    return SharedInstance<HealthStore>::get([] { return new HealthStore(); });
}

HealthAuthorizationStatus HealthStore::authorizationStatusForType(HealthSampleType type) const
{
    QString error;
    // A file that cannot be opened is logged and answers not determined rather than failing the
    // caller.
    auto database = openHealthDatabase(path_, error);
    if (!database) {
        qCWarning(lcHealthStore).noquote() << "The health store cannot be read:" << error;
        return HealthAuthorizationStatus::NotDetermined;
    }
    return healthStatusIn(*database, type);
}

bool HealthStore::setAuthorizationStatus(HealthSampleType type, HealthAuthorizationStatus status)
{
    QString error;
    auto database = openHealthDatabase(path_, error);
    // INSERT OR REPLACE on the sample_type primary key keeps one row per type, so a new status
    // overwrites the old; the log then shows whichever error applies, the open's or the
    // statement's.
    if (!database || !database->execute(QStringLiteral("INSERT OR REPLACE INTO authorization (sample_type, status) VALUES (?, ?)"),
                                        {healthSampleTypeName(type), int(status)})) {
        qCWarning(lcHealthStore).noquote() << "The health store's authorisation cannot be stored:"
                                           << (database ? database->lastError() : error);
        return false;
    }
    return true;
}

void HealthStore::requestAuthorization(HealthSampleType type, std::function<void(bool, const QString&)> completion)
{
    QString error;
    bool granted = false;
    if (auto database = openHealthDatabase(path_, error)) {
        const HealthAuthorizationStatus status = healthStatusIn(*database, type);
        // Only an undetermined type gets granted, by storing SharingAuthorized; a stored denial
        // stays false and a stored authorisation answers true without writing.
        if (status == HealthAuthorizationStatus::NotDetermined)
            granted = setAuthorizationStatus(type, HealthAuthorizationStatus::SharingAuthorized);
        else
            granted = status == HealthAuthorizationStatus::SharingAuthorized;
        // A reason is set only when storing the grant failed; a plain denial answers false with no
        // reason of its own.
        if (!granted && status == HealthAuthorizationStatus::NotDetermined)
            error = QStringLiteral("the authorisation cannot be stored");
    }
    // The completion is always posted to the main queue, also when the file could not be opened
    // (then with the open's reason), so callers always hear back asynchronously on one thread.
    MainQueue::async([completion = std::move(completion), granted, error] {
        if (completion)
            completion(granted, error);
    });
}

void HealthStore::save(const HealthSample& sample, SaveCompletion completion)
{
    // The task captures copies of the path and sample, so after start it relies on neither this
    // store nor the caller's sample; the completion runs on the pool thread.
    QThreadPool::globalInstance()->start([path = path_, sample, completion = std::move(completion)] {
        QString error;
        bool saved = false;
        if (auto database = openHealthDatabase(path, error)) {
            saved = database->transaction([&] {
                // Authorisation is checked inside the transaction and returns false before the
                // insert, so an unauthorised type writes no row.
                if (healthStatusIn(*database, sample.type) != HealthAuthorizationStatus::SharingAuthorized) {
                    error = QStringLiteral("sharing %1 samples is not authorised").arg(healthSampleTypeName(sample.type));
                    return false;
                }
                // Each row fills one payload column: audiograms store points JSON with value_dba
                // NULL, exposures store the dB(A) value with points NULL.
                const QVariant points = sample.type == HealthSampleType::Audiogram ? QVariant(audiogramPointsJson(sample.points))
                                                                                    : QVariant();
                const QVariant value = sample.type == HealthSampleType::Audiogram ? QVariant() : QVariant(sample.valueDbA);
                return database->execute(QStringLiteral("INSERT INTO samples (sample_type, start_ms, end_ms, value_dba, points) "
                                                        "VALUES (?, ?, ?, ?, ?)"),
                                         {healthSampleTypeName(sample.type), sample.start.toMSecsSinceEpoch(),
                                          sample.end.toMSecsSinceEpoch(), value, points});
            });
            // An error set inside the transaction (not authorised) is kept; otherwise the
            // database's last error explains the failure.
            if (!saved && error.isEmpty())
                error = database->lastError();
        }
        if (completion)
            completion(saved, error);
    });
}

std::optional<std::vector<HealthSample>> HealthStore::samples(HealthSampleType type) const
{
    QString error;
    auto database = openHealthDatabase(path_, error);
    // ORDER BY id gives insertion order, since AUTOINCREMENT ids only grow.
    const auto rows = database ? database->query(QStringLiteral("SELECT start_ms, end_ms, value_dba, points FROM samples "
                                                                "WHERE sample_type = ? ORDER BY id"),
                                                 {healthSampleTypeName(type)})
                               : std::nullopt;
    // A failed open and a failed query both answer none, which callers can tell from an empty list
    // of samples.
    if (!rows) {
        qCWarning(lcHealthStore).noquote() << "The health store cannot be read:" << (database ? database->lastError() : error);
        return std::nullopt;
    }
    std::vector<HealthSample> samples;
    for (const QVariantList& row : *rows) {
        HealthSample sample;
        sample.type = type;
        sample.start = QDateTime::fromMSecsSinceEpoch(row[0].toLongLong());
        sample.end = QDateTime::fromMSecsSinceEpoch(row[1].toLongLong());
        // Columns the row's kind left NULL read back empty: an audiogram gets valueDbA 0, an
        // exposure no points.
        sample.valueDbA = row[2].toDouble();
        sample.points = audiogramPointsOf(row[3].toString());
        samples.push_back(std::move(sample));
    }
    return samples;
}
