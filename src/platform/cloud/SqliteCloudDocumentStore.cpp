/*
 * Keeps cloud documents in one SQLite table keyed by collection and document id, with their fields
 * stored as JSON text. Each operation captures the path and its arguments and runs on the global
 * thread pool. There it opens its own connection, makes sure the table exists and posts its result
 * to the main queue; the calls share nothing but the file. Failures at open, schema or statement
 * time become a CloudError through cloudErrorFromSqlite.
 */
#include "platform/cloud/SqliteCloudDocumentStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>

#include "platform/cloud/CloudFiles.h"
#include "platform/cloud/CloudSqliteErrors.h"
#include "platform/foundation/MainQueue.h"
#include "platform/sqlite/SqliteDatabase.h"

namespace {

// The CHECK refuses rows whose fields are not valid JSON; IF NOT EXISTS lets every open run this
// statement.
const QString kCloudDocumentsSchema = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS documents (collection TEXT NOT NULL, document_id TEXT NOT NULL, "
    "fields TEXT NOT NULL CHECK (json_valid(fields)), PRIMARY KEY (collection, document_id))");

/// Opens the database with its table; on failure answers none and fills `error`.
std::unique_ptr<SqliteDatabase> openCloudDocuments(const QString& path, CloudError& error)
{
    int code = 0;
    QString message;
    auto database = SqliteDatabase::open(path, &code, &message);
    if (!database) {
        // A failed open leaves nothing to close; its code and message map straight to a
        // CloudError.
        error = cloudErrorFromSqlite(code, message);
        return nullptr;
    }
    // Run on every open, so a new or emptied file gets its table before the first statement
    // touches it.
    if (!database->execute(kCloudDocumentsSchema)) {
        error = cloudErrorFromSqlite(database->lastErrorCode(), database->lastError());
        return nullptr;
    }
    return database;
}

/// The JSON path of a top-level field: quoted, so a field name with dots stays one step. SQLite's
/// paths cannot escape a double quote, so such names are refused before a query is made.
QString cloudFieldPath(const QString& field)
{
    // For a field "a.b" this gives $."a.b", a single key rather than the nested path a → b.
    return QStringLiteral("$.\"%1\"").arg(field);
}

QString cloudFieldsJson(const QVariantMap& fields)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(fields)).toJson(QJsonDocument::Compact));
}

}  // namespace

QString SqliteCloudDocumentStore::defaultPath()
{
    return CloudFiles::directory() + QStringLiteral("/documents.sqlite");
}

void SqliteCloudDocumentStore::getDocument(const QString& collection, const QString& documentId, ReadCompletion completion)
{
    QThreadPool::globalInstance()->start([path = path_, collection, documentId, completion = std::move(completion)] {
        CloudError error;
        std::optional<QVariantMap> fields;
        if (auto database = openCloudDocuments(path, error)) {
            const auto rows = database->query(
                QStringLiteral("SELECT fields FROM documents WHERE collection = ? AND document_id = ?"),
                {collection, documentId});
            // A failed query sets the error; no matching row leaves `fields` empty with no error,
            // which is how an absent document is told apart.
            if (!rows)
                error = cloudErrorFromSqlite(database->lastErrorCode(), database->lastError());
            else if (!rows->isEmpty())
                fields = QJsonDocument::fromJson(rows->first().first().toString().toUtf8()).object().toVariantMap();
        }
        // The completion is checked on the main thread, so an empty completion is allowed.
        MainQueue::async([completion, fields, error] {
            if (completion)
                completion(fields, error);
        });
    });
}

void SqliteCloudDocumentStore::setData(const QString& collection, const QString& documentId, const QVariantMap& fields,
                                       bool merge, WriteCompletion completion)
{
    // Serialized on the caller's thread, so the task captures JSON text rather than the variant
    // map.
    const QString json = cloudFieldsJson(fields);
    QThreadPool::globalInstance()->start([path = path_, collection, documentId, json, merge, completion = std::move(completion)] {
        CloudError error;
        if (auto database = openCloudDocuments(path, error)) {
            // With merge, json_patch lays the new fields over the stored ones, and a null value
            // removes that key; without merge, the whole row is replaced. json(?) turns the bound
            // text into JSON.
            const QString sql =
                merge ? QStringLiteral("INSERT INTO documents (collection, document_id, fields) VALUES (?, ?, json(?)) "
                                       "ON CONFLICT (collection, document_id) DO UPDATE SET fields = "
                                       "json_patch(documents.fields, excluded.fields)")
                      : QStringLiteral("INSERT OR REPLACE INTO documents (collection, document_id, fields) "
                                       "VALUES (?, ?, json(?))");
            const bool written = database->transaction(
                [&] { return database->execute(sql, {collection, documentId, json}); });
            // The failure is read back from the connection's last error after the transaction
            // helper answers false.
            if (!written)
                error = cloudErrorFromSqlite(database->lastErrorCode(), database->lastError());
        }
        MainQueue::async([completion, error] {
            if (completion)
                completion(error);
        });
    });
}

void SqliteCloudDocumentStore::fetchGreaterThanOrdered(const QString& collection, const QString& field, qint64 greaterThan,
                                                       CloudCollectionQuery::Completion completion)
{
    // Refused before any thread is used; the completion still arrives later on the main queue,
    // with an empty list.
    if (field.contains(QLatin1Char('"'))) {
        MainQueue::async([completion, field] {
            if (completion)
                completion({}, QStringLiteral("a field name with a double quote cannot be queried: %1").arg(field));
        });
        return;
    }
    QThreadPool::globalInstance()->start([path = path_, collection, field, greaterThan, completion = std::move(completion)] {
        CloudError error;
        QList<CloudCollectionQuery::Document> documents;
        if (auto database = openCloudDocuments(path, error)) {
            // ?2 is bound once and used three times. The json_type filter drops documents that
            // lack the field or hold a non-number there. Ties sort by document_id. Example: with
            // greaterThan 100, values 150, 120 and the string "200" answer 120 then 150.
            const auto rows = database->query(
                QStringLiteral("SELECT document_id, fields FROM documents WHERE collection = ?1 "
                               "AND json_type(fields, ?2) IN ('integer', 'real') AND json_extract(fields, ?2) > ?3 "
                               "ORDER BY json_extract(fields, ?2), document_id"),
                {collection, cloudFieldPath(field), greaterThan});
            if (!rows)
                error = cloudErrorFromSqlite(database->lastErrorCode(), database->lastError());
            else
                for (const QVariantList& row : *rows)
                    documents.append({row.value(0).toString(),
                                      QJsonDocument::fromJson(row.value(1).toString().toUtf8()).object().toVariantMap()});
        }
        // A failure without a description still gets text, so every failure gives a non-empty
        // message and success an empty one.
        const QString message = !error.isError()              ? QString()
                                : error.description.isEmpty() ? QStringLiteral("the document database could not be read")
                                                              : error.description;
        MainQueue::async([completion, documents, message] {
            if (completion)
                completion(documents, message);
        });
    });
}
