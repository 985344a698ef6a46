/*
 * Maps a mean full-scale gain to a hearing level by adding a per-frequency offset from one
 * calibration table. Headphones use the left or right column, and the no-headphones case uses the
 * bothEars column. The factory chooses the processor from the headphone type, and AirPods get the
 * default per-ear table.
 */
#include "hearing/ResultProcessor.h"

#include <cmath>

#include "hearing/HTHeadphonesDescription.h"

namespace {

// One calibration row: the test frequency, then the dB added for the right ear, the left ear, and
// both ears through the speaker.
struct ResultProcessorOffsets {
    int frequencyHz;
    double right;
    double left;
    double bothEars;
};

// Offsets in dB from full-scale gain to hearing level; the last row serves every other frequency.
constexpr ResultProcessorOffsets kResultProcessorOffsets[] = {
    {250, 73.2, 71.86666667, 94.66666667},
    {500, 78.46666667, 78.16666667, 98.66666667},
    {1000, 74.66666667, 75.5, 86.66666667},
    {2000, 78.63333333, 84.7, 106.66666667},
    {4000, 87.6, 82.56666667, 106.66666667},
    {8000, 65.96666667, 73, 90.66666667},
    {0, 74.66666667, 74.66666667, 92.66666667},
};

// Linear search for an exact frequency match. Any unlisted frequency, for example 3000 Hz, falls
// through to the last row; a frequency of 0 reaches that same row by matching it.
const ResultProcessorOffsets& resultProcessorOffsetsAt(int frequencyHz)
{
    for (const auto& row : kResultProcessorOffsets) {
        if (row.frequencyHz == frequencyHz)
            return row;
    }
    return kResultProcessorOffsets[std::size(kResultProcessorOffsets) - 1];
}

int resultProcessorLevel(int meanGain, double offset)
{
    // Example: a mean gain of -60 at 1000 Hz for the right ear gives -60 + 74.66666667 = 14.67,
    // which rounds to 15; a sum of -2.5 would give -3.
    return int(std::lround(double(meanGain) + offset));  // halves away from zero
}

}  // namespace

int DefaultResultProcessor::modifyGainData(int meanGain, int frequencyHz, bool rightEar) const
{
    const auto& row = resultProcessorOffsetsAt(frequencyHz);
    return resultProcessorLevel(meanGain, rightEar ? row.right : row.left);
}

int BothEarsResultProcessor::modifyGainData(int meanGain, int frequencyHz, bool) const
{
    // The ear flag is unnamed and ignored, so both ears share one column.
    return resultProcessorLevel(meanGain, resultProcessorOffsetsAt(frequencyHz).bothEars);
}

std::unique_ptr<ResultProcessor> ResultProcessorFactory::processorForHeadphonesType(int headphoneType)
{
    // The default branch covers every other type, including values outside the enumeration.
    switch (headphoneType) {
    case HTHeadphonesDescription::AirPods:
        return std::make_unique<AirpodsResultProcessor>();
    case HTHeadphonesDescription::NoHeadphones:
        return std::make_unique<BothEarsResultProcessor>();
    default:
        return std::make_unique<DefaultResultProcessor>();
    }
}
