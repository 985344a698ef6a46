/*
 * Records each user property as one JSON line with a UTC time stamp through CloudFiles, and
 * reports where that file lies in the cloud folder.
 */
#include "platform/cloud/CloudAnalytics.h"

#include <QDateTime>
#include <QJsonObject>

#include "platform/cloud/CloudFiles.h"

namespace {
const QString kFileName = QStringLiteral("analytics-user-properties.jsonl");
}

void CloudAnalytics::setUserProperty(const QString& value, const QString& name)
{
    // appendJsonLine's result is not checked, so a failed append shows only as its log warning.
    CloudFiles::appendJsonLine(kFileName, {
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("name"), name},
        {QStringLiteral("value"), value},
    });
}

QString CloudAnalytics::userPropertiesFilePath()
{
    return CloudFiles::directory() + QLatin1Char('/') + kFileName;
}
