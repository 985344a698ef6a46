#pragma once
#include "platform/cloud/CloudDocumentStore.h"

/// The cloud error for a SQLite failure: permission and read-only problems are "permission
/// denied", a file that cannot be opened or is busy "unavailable", anything else "internal".
CloudError cloudErrorFromSqlite(int sqliteCode, const QString& message);
