/*
 * Reads the four readings by key. QVariant::toInt() gives 0 for a missing or non-numeric entry.
 */
#include "records/camera/VideoOverlayData.h"

VideoOverlayData::VideoOverlayData(const QDateTime& initialDate, const QVariantMap& values, bool image)
    : dateInit(initialDate),
      forImage(image),
      maxValue(values.value(QStringLiteral("max")).toInt()),
      minValue(values.value(QStringLiteral("min")).toInt()),
      avgValue(values.value(QStringLiteral("avg")).toInt()),
      currentValue(values.value(QStringLiteral("peak")).toInt())
{
}
