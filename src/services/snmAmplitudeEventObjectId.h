#pragma once
#include <QString>

/// A screen or object that names itself in analytics events ("sourceVC" of the legal pages).
/// Main thread only.
class snmAmplitudeEventObjectId {
public:
    virtual ~snmAmplitudeEventObjectId() = default;
    virtual QString amplitudeId() const = 0;
};
