#pragma once
#include <memory>

/// Turns the mean tone gain of a frequency (dB relative to full scale) into a hearing level
/// (dB HL) by adding the offset of the headphones' calibration table, rounded half away from
/// zero. Stateless; any thread.
class ResultProcessor {
public:
    virtual ~ResultProcessor() = default;
    virtual int modifyGainData(int meanGain, int frequencyHz, bool rightEar) const = 0;
};

/// Per-ear offsets measured with wired and in-ear headphones.
class DefaultResultProcessor : public ResultProcessor {
public:
    int modifyGainData(int meanGain, int frequencyHz, bool rightEar) const override;
};

/// AirPods share the default table.
class AirpodsResultProcessor final : public DefaultResultProcessor {};

/// The built-in speaker with both ears at once: one table, the ear is ignored.
class BothEarsResultProcessor final : public ResultProcessor {
public:
    int modifyGainData(int meanGain, int frequencyHz, bool rightEar) const override;
};

namespace ResultProcessorFactory {
/// AirPods (3) → AirpodsResultProcessor, no headphones (5) → BothEarsResultProcessor, any other
/// type → DefaultResultProcessor.
std::unique_ptr<ResultProcessor> processorForHeadphonesType(int headphoneType);
}
