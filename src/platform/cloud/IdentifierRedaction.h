#pragma once
#include <QString>

/// Tokens and identifiers (installation id, push token, service keys) never go to a log in full:
/// log `redactedIdentifier(id)` instead, which keeps the first four characters and the length.
/// Any thread.
inline QString redactedIdentifier(const QString& identifier)
{
    if (identifier.isEmpty())
        return QStringLiteral("<none>");
    return identifier.left(4) + QStringLiteral("… (%1 characters)").arg(identifier.size());
}
