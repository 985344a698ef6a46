/*
 * Forwards a user property, unchanged, to snmEventTracer.
 */
#include "app/EventTracerAnalytics.h"

#include "app/snmEventTracer.h"

void EventTracerAnalytics::sendUserProperty(const QVariant& value, const QString& name)
{
    snmEventTracer::sendUserProperty(value, name);
}
