#pragma once
#include <QString>
#include <QVariant>

#include <functional>

/// Turns a few application events into counters (UserDefaultsEventLogger) and user properties.
/// Main thread only.
class snmEventManager {
public:
    /// The event kinds; only these are valid arguments.
    enum EventType : int {
        AppOpenSpectrumMode = 0,  ///< the spectrum analyser was opened
        RecordWasSaved = 1,
        RecordWasDeleted = 2,
    };

    snmEventManager() = delete;

    /// Counts the event, then hands its user property to snmEventTracer::setAmplitudeUserProperties.
    static void eventOccurred(EventType type);

    static QString loggerCounterKeyFor(EventType type);
    static QString amplitudeUserPropertyNameFor(EventType type);
    /// "spectrumCount": the counter; "recordsCount": the number of saved records.
    static QVariant amplitudeUserPropertyValueFor(EventType type);

    /// The records list answers its size through this (registered at start-up; 0 until then).
    static void setRecordsCountSource(std::function<qint64()> recordsCount);
};
