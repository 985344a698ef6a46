/*
 * Forwards the measurement user properties unchanged to snmEventTracer.
 */
#include "services/EventTracerAnalytics.h"

#include "services/snmEventTracer.h"

void EventTracerAnalytics::sendUserProperty(const QVariant& value, const QString& name)
{
    snmEventTracer::sendUserProperty(value, name);
}
