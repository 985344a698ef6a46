#pragma once
#include <array>

/// The equal-loudness table of ISO 226:2003 (29 frequencies, 20 Hz to 12.5 kHz: exponent αf,
/// magnitude LU and threshold Tf) and the sound pressure level of the 0-phon contour between
/// them. The contour levels are computed once, when the table is made. Any thread; level
/// lookups allocate nothing (the audio thread uses them once per buffer).
class Iso226 {
public:
    static constexpr int kRows = 29;

    Iso226();

    /// The 0-phon contour level in dB SPL at `frequencyHz`: the first row at or below 20 Hz,
    /// the last at or above 12.5 kHz, linear in log frequency between rows.
    float thresholdWeightAt(float frequencyHz) const;
    /// The standard's formula: level in dB SPL of loudness `phon` at table row `row`.
    static double contourLevel(int row, double phon);

    static const std::array<float, kRows> f;
    static const std::array<float, kRows> af;
    static const std::array<float, kRows> Lu;
    static const std::array<float, kRows> Tf;

private:
    std::array<float, kRows> zeroPhonLevels_;
};
