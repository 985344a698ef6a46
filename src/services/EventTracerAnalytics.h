#pragma once
#include "engine/recorder/MeasurementAnalytics.h"

/// The measurement controller's analytics reports, passed to snmEventTracer. Main thread only.
class EventTracerAnalytics : public MeasurementAnalytics {
public:
    void sendUserProperty(const QVariant& value, const QString& name) override;
};
