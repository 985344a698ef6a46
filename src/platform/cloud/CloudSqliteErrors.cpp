/*
 * Maps SQLite result codes onto three cloud error kinds and passes the message through unchanged.
 */
#include "platform/cloud/CloudSqliteErrors.h"

#include <sqlite3.h>

CloudError cloudErrorFromSqlite(int sqliteCode, const QString& message)
{
    // Masking to the low byte reduces extended codes to their primary code, e.g.
    // SQLITE_BUSY_SNAPSHOT 517 & 0xff = 5, SQLITE_BUSY.
    switch (sqliteCode & 0xff) {
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return {CloudError::kPermissionDenied, message};
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {CloudError::kUnavailable, message};
    default:
        return {CloudError::kInternal, message};
    }
}
