/*
 * Wraps the SQLite C API. open() makes the file private, opens it and sets a busy timeout. query()
 * prepares a statement, binds positional parameters, collects every row as QVariants and
 * finalizes. execute() and transaction() are built on query(). Failures record SQLite's primary
 * result code and message in lastErrorCode_ and lastError_.
 */
#include "platform/sqlite/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// How long a call waits on a database locked by another connection before SQLite gives up with
// SQLITE_BUSY.
constexpr int kSqliteBusyTimeoutMs = 5000;

// Makes the folder (0700 when new) and the file (0600) private before SQLite opens it.
bool prepareSqlitePrivateFile(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder))
            return false;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (!info.exists()) {
        QFile file(path);
        // Opening for writing creates the empty file, so its mode can be set before SQLite writes
        // anything into it.
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    // A file whose permissions cannot be changed is still accepted when it can be read.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) || QFileInfo(path).isReadable();
}

bool bindSqliteParameter(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // An invalid or null QVariant binds SQL NULL. Bools and integers bind as 64-bit integers,
    // floats as doubles, byte arrays as blobs, and anything else as its toString() text in UTF-8.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since bytes and text are freed when this
    // returns.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

QVariant sqliteColumnValue(sqlite3_stmt* statement, int column)
{
    // Byte counts are used for text and blobs, so values holding zero bytes are read whole; NULL
    // becomes an invalid QVariant.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                          sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    default:
        return QVariant();
    }
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString& path, int* errorCode, QString* error)
{
    const auto report = [&](int code, const QString& message) {
        if (errorCode)
            *errorCode = code;
        if (error)
            *error = message;
        return nullptr;
    };
    if (!prepareSqlitePrivateFile(path))
        return report(SQLITE_CANTOPEN, QStringLiteral("cannot create %1").arg(path));
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it carries the message and must
        // be closed. Without a handle, the message comes from the code alone.
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(opened));
        sqlite3_close(handle);
        // & 0xff keeps the primary result code, so any extended form of SQLITE_CANTOPEN is
        // reported as SQLITE_CANTOPEN.
        return report(opened & 0xff, QStringLiteral("%1: %2").arg(path, message));
    }
    sqlite3_busy_timeout(handle, kSqliteBusyTimeoutMs);
    sqlite3_extended_result_codes(handle, 0);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle));
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close_v2(handle_);
}

bool SqliteDatabase::fail(int code)
{
    lastErrorCode_ = code & 0xff;
    lastError_ = QString::fromUtf8(sqlite3_errmsg(handle_));
    return false;
}

std::optional<QList<QVariantList>> SqliteDatabase::query(const QString& sql, const QVariantList& parameters)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    int code = sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &statement, nullptr);
    if (code != SQLITE_OK) {
        fail(code);
        return std::nullopt;
    }
    for (int i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1, hence i + 1.
        if (!bindSqliteParameter(statement, i + 1, parameters[i])) {
            fail(sqlite3_errcode(handle_));
            sqlite3_finalize(statement);
            return std::nullopt;
        }
    }
    QList<QVariantList> rows;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.append(sqliteColumnValue(statement, column));
        rows.append(row);
    }
    // Any ending other than SQLITE_DONE fails the whole query, for example SQLITE_BUSY after the
    // timeout or a constraint error, and the rows read so far are dropped.
    if (code != SQLITE_DONE) {
        fail(code);
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    sqlite3_finalize(statement);
    return rows;
}

bool SqliteDatabase::execute(const QString& sql, const QVariantList& parameters)
{
    return query(sql, parameters).has_value();
}

bool SqliteDatabase::transaction(const std::function<bool()>& work)
{
    // BEGIN IMMEDIATE takes the write lock up front, so a competing writer makes the transaction
    // wait up to the busy timeout here rather than fail partway through work().
    if (!execute(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (work() && execute(QStringLiteral("COMMIT")))
        return true;
    // ROLLBACK overwrites the recorded error, so the error from the failed step is saved and
    // restored. When work() returned false without a database error, the error restored is
    // whatever was recorded before.
    const int code = lastErrorCode_;
    const QString message = lastError_;
    execute(QStringLiteral("ROLLBACK"));
    lastErrorCode_ = code;
    lastError_ = message;
    return false;
}
