#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

/// One connection to a local SQLite database file (with the JSON1 functions), private to the
/// user: the file is 0600 and a folder it creates 0700. Statements take positional parameters
/// ("?") bound from QVariants (null, integers, reals, text, bytes). Every failure answers
/// false / nothing and keeps SQLite's result code and message in lastErrorCode() and
/// lastError(), for the caller to report.
///
/// Threads: a connection belongs to the thread that uses it; open one per thread or per task.
/// Writers in other connections are waited for up to five seconds.
class SqliteDatabase {
public:
    /// Opens (creating when missing) the database at `path`. Answers none and sets `errorCode`
    /// and `error` (when given) when it cannot be opened.
    static std::unique_ptr<SqliteDatabase> open(const QString& path, int* errorCode = nullptr, QString* error = nullptr);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    /// Runs one statement that answers no rows.
    bool execute(const QString& sql, const QVariantList& parameters = {});
    /// Runs one statement and answers its rows (each a list of column values).
    std::optional<QList<QVariantList>> query(const QString& sql, const QVariantList& parameters = {});
    /// Runs `work` inside BEGIN IMMEDIATE … COMMIT; rolls back when `work` answers false or the
    /// commit fails. Answers whether the transaction was committed.
    bool transaction(const std::function<bool()>& work);

    /// SQLite's primary result code of the last failure (0 when none).
    int lastErrorCode() const { return lastErrorCode_; }
    QString lastError() const { return lastError_; }

private:
    explicit SqliteDatabase(sqlite3* handle) : handle_(handle) {}
    bool fail(int code);

    sqlite3* handle_;
    int lastErrorCode_ = 0;
    QString lastError_;
};
