/*
 * Accepts dBA levels meant for the health store, and only writes each one with its ISO 8601 date
 * to the health-export debug log.
 */
#include "hearing/StandInHealthKitExporter.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHealthExport, "sonarium.health.export")

void StandInHealthKitExporter::exportdBAValue(int level, const QDateTime& date)
{
    qCDebug(lcHealthExport) << "No health store yet; not saved:" << level << "dBA at"
                            << date.toString(Qt::ISODate);
}
