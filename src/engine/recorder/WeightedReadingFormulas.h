#pragma once

/// The empirical formulas that turn a weighted spectrum level into a whole-decibel reading.
///
/// Inputs: i, the weighted level of the spectrum view (relative dB from the display tick)
/// truncated toward zero; p, the metering of the record's audio recorder (whole dBFS, 0 while
/// no record runs). Integer divisions truncate toward zero. Results are whole dB SPL before
/// clamping; the readings clamp to 0..130.
/// Any thread; no state.
namespace WeightedReadingFormulas {

/// Largest magnitude a level keeps before truncation; far beyond any reading, and small enough
/// that every formula below stays inside int.
inline constexpr float kLevelLimit = 100000.0f;

/// A finite level truncated toward zero, saturated at +/-kLevelLimit (never undefined
/// behaviour, whatever the float). Precondition: `level` is finite.
int truncateLevel(float level);

/// The reading of `formula` (one of the formulas below, as a function of i) for a spectrum level
/// that carries a microphone profile's main gain `gainDb` in every bin. The formulas were fitted
/// on the microphone's own level, and the gain corrects the sound level, so it is taken off
/// before the formula and added to its result: formula(trunc(level - gain)) + gain. Readings
/// then move by exactly the gain, although the formulas' slopes are not 1.
/// Precondition: `level` is finite.
template <class Formula>
int withMainGain(float level, int gainDb, Formula formula)
{
    return formula(truncateLevel(level - static_cast<float>(gainDb))) + gainDb;
}

/// dB-A without the calibration coefficient:
/// g = i + trunc((i + 107) * 0.0625) + (p - i + 53) / 7 + 110, the product in single precision.
int dbA(int i, int p);

/// dB-B: i + 111.
int dbB(int i);

/// dB-C: c = i + 114; c + trunc(c / 14.0) + (p - i + 46) / 7, the quotient in single precision.
int dbC(int i, int p);

/// dB-Z: i + 107. The Z weighting is flat (0 dB at every frequency), so a 1 kHz tone reads the
/// same as it does in dB-C.
int dbZ(int i);

}  // namespace WeightedReadingFormulas
