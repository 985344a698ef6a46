#pragma once

/// The measurement controller's receivers: the main screen (told when microphone access is
/// refused) and the day's dose store (fed the A-weighted level). Both operations are optional.
/// Called on the main thread.
class snmRecorderProtocol {
public:
    virtual ~snmRecorderProtocol() = default;

    virtual void micAccessDenied() {}
    /// `level`: whole dB-A without the calibration coefficient; `intervalSeconds`: the measured
    /// time the level stands for.
    virtual void noiseValueWasUpdated(int /*level*/, float /*intervalSeconds*/) {}
};
