/*
 * Counts three kinds of application event under persistent counter keys and publishes one matching
 * user property per event through the analytics facade. The spectrum property reports its own
 * counter. Both record events report the current size of the records list, read through a callback
 * registered at start-up, and not a counter.
 */
#include "services/snmEventManager.h"

#include "services/UserDefaultsEventLogger.h"
#include "services/snmEventTracer.h"

namespace {
// Shared by setRecordsCountSource() and amplitudeUserPropertyValueFor(). While it is empty,
// "recordsCount" is 0.
std::function<qint64()> recordsCountSource;
}

void snmEventManager::eventOccurred(EventType type)
{
    // The counter is incremented before the property value is built, so the spectrum count read on
    // the next line already includes this event.
    UserDefaultsEventLogger::sharedLogger().addEventWithKey(loggerCounterKeyFor(type));
    snmEventTracer::setAmplitudeUserProperties({{amplitudeUserPropertyNameFor(type), amplitudeUserPropertyValueFor(type)}});
}

QString snmEventManager::loggerCounterKeyFor(EventType type)
{
    switch (type) {
    case AppOpenSpectrumMode:
        return QStringLiteral("appOpenSpectrumModeUserEventType");
    case RecordWasSaved:
        return QStringLiteral("recordWasSavedUserEventType");
    case RecordWasDeleted:
        return QStringLiteral("recordWasDeletedUserEventType");
    }
    // Reached only for a number outside the enum, which gets an empty key.
    return {};
}

QString snmEventManager::amplitudeUserPropertyNameFor(EventType type)
{
    // Every type other than AppOpenSpectrumMode, saved and deleted alike, shares the one name
    // "recordsCount".
    return type == AppOpenSpectrumMode ? QStringLiteral("spectrumCount") : QStringLiteral("recordsCount");
}

QVariant snmEventManager::amplitudeUserPropertyValueFor(EventType type)
{
    if (type == AppOpenSpectrumMode)
        return UserDefaultsEventLogger::sharedLogger().countOfEventWithKey(loggerCounterKeyFor(type));
    return recordsCountSource ? recordsCountSource() : 0;
}

void snmEventManager::setRecordsCountSource(std::function<qint64()> recordsCount)
{
    recordsCountSource = std::move(recordsCount);
}
