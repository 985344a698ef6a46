/*
 * Records realtime-database pushes as JSON lines. push builds a 20-character key: the current
 * millisecond time in base 64 as eight characters, then twelve random ones. It appends the time,
 * the path "<child>/<key>" and the value to the shared cloud file and answers the key whether or
 * not the write succeeded.
 */
#include "platform/cloud/CloudRealtimeDatabase.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QRandomGenerator>

#include "platform/cloud/CloudFiles.h"

namespace {

const QString kRealtimeDatabaseFileName = QStringLiteral("realtime-database.jsonl");

/// 20 characters: the push time in milliseconds (8 characters, sortable) then 12 random ones.
QString generatedKey()
{
    // The 64 characters are in ascending ASCII order ('-' < digits < uppercase < '_' < lowercase),
    // so keys compare in push-time order as plain strings.
    static const char alphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    QString key(20, QLatin1Char('-'));
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Fills from position 7 backwards, least significant digit first; eight digits of 6 bits cover
    // 48 bits of milliseconds.
    for (int i = 7; i >= 0; --i) {
        key[i] = QLatin1Char(alphabet[now % 64]);
        now /= 64;
    }
    // The random suffix makes keys pushed within the same millisecond very likely distinct, though
    // they are not ordered among themselves.
    for (int i = 8; i < 20; ++i)
        key[i] = QLatin1Char(alphabet[QRandomGenerator::global()->bounded(64)]);
    return key;
}

}  // namespace

QString CloudRealtimeDatabase::push(const QString& child, const QVariant& value)
{
    const QString key = generatedKey();
    // The result of appendJsonLine is dropped: a failed write still answers the generated key.
    CloudFiles::appendJsonLine(kRealtimeDatabaseFileName, {
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("path"), child + QLatin1Char('/') + key},
        {QStringLiteral("value"), QJsonValue::fromVariant(value)},
    });
    return key;
}

QString CloudRealtimeDatabase::pushesFilePath()
{
    return CloudFiles::directory() + QLatin1Char('/') + kRealtimeDatabaseFileName;
}
