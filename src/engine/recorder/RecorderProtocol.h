#pragma once

#include "engine/recorder/snmRecorderProtocol.h"

/// The view of the measurement controller that newer code uses (RecorderWrapper answers it).
/// Main thread, except calibratedValue(), which any thread may call.
class RecorderProtocol {
public:
    virtual ~RecorderProtocol() = default;

    virtual void startRecording() = 0;
    virtual void stopRecording() = 0;
    /// The current reading of the selected weighting, whole dB.
    virtual int calibratedValue() const = 0;
    virtual void setCalibratedValue(int value) = 0;
    virtual snmRecorderProtocol* mockDelegate() const = 0;
    virtual void setMockDelegate(snmRecorderProtocol* delegate) = 0;
};
