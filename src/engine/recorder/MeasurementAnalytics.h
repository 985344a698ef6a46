#pragma once
#include <QString>
#include <QVariant>

#include <memory>

/// Where the measurement controller reports to the app's analytics (the microphone permission's
/// user property "permMicrophone"). The app implements it and start-up registers it; until
/// then reports are dropped. Main thread only.
class MeasurementAnalytics {
public:
    virtual ~MeasurementAnalytics() = default;
    /// Sets one analytics user property.
    virtual void sendUserProperty(const QVariant& value, const QString& name) = 0;

    static void registerAnalytics(std::shared_ptr<MeasurementAnalytics> analytics);
    /// The registered analytics, or none.
    static std::shared_ptr<MeasurementAnalytics> registered();
};
