#pragma once

// Frequency weightings as gains in dB at a frequency in Hz (IEC 61672-1 curve shapes, with the
// 12200 Hz pole and the normalising offsets below, which put each curve at 0 dB near 1 kHz).
// Every weighting is minus infinity at 0 Hz and below, so the DC bin never adds to a weighted
// level. Any thread.
namespace Weighting {

/// 20 * log10(148840000 F^4 / ((F^2 + 424.36)(F^2 + 148840000) sqrt((F^2 + 11599.29)(F^2 + 544496.41)))) + 2.0
float aWeight(float frequencyHz);
/// 20 * log10(148840000 F^3 / ((F^2 + 148840000)(F^2 + 424.36) sqrt(F^2 + 25122.25))) + 0.17
float bWeight(float frequencyHz);
/// 20 * log10(148840000 F^2 / ((F^2 + 424.36)(F^2 + 148840000))) + 0.06
float cWeight(float frequencyHz);
/// Z (zero) weighting: flat, 0 dB at every frequency above 0 Hz.
float zWeight(float frequencyHz);

}  // namespace Weighting
