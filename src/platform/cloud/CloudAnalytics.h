#pragma once
#include <QString>

/// The analytics service of the cloud backend stand-in: each user property set is appended as
/// one JSON line {"time", "name", "value"} to "analytics-user-properties.jsonl" in the cloud
/// folder. Any thread.
namespace CloudAnalytics {

void setUserProperty(const QString& value, const QString& name);

/// The file the properties are appended to.
QString userPropertiesFilePath();

}  // namespace CloudAnalytics
