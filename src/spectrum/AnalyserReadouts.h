#pragma once
#include <QList>
#include <QString>

#include <optional>

/// The analyser's level readout texts. The dB-A, dB-C and dB-Z readouts use the main screen's
/// formulas (WeightedReadingFormulas) without the calibration coefficient, so both screens agree
/// on one signal; the analyser alone shows dB-B, as d + trunc(d / 14) + (p - i + 53) / 7 with
/// d = i + 107. Inputs: the spectrum's weighted level (relative dB) and p, the record's metering
/// (whole dBFS, 0 while no record runs). NR and NC are the ratings of the ten band levels.
/// Any thread; no state.
namespace AnalyserReadouts {

/// "%d dB-A" (dB-B, dB-C, dB-Z) for the weighting `weighting` from `level`, which carries the
/// microphone profile's main gain `mainGainDb` (the readout moves by exactly the gain, as the
/// main screen's readings do: WeightedReadingFormulas::withMainGain); none for a level that is
/// not finite or another weighting.
std::optional<QString> weightedReadout(const QString& weighting, float level, int recorderPower, int mainGainDb);

/// "%li NR" / "%li NC" from the ten full-octave band levels; none for other weightings.
std::optional<QString> ratingReadout(const QString& weighting, const QList<float>& bandLevels);

int dbB(int i, int p);

/// The readout while no audio arrives: "--" with the weighting's name ("-- dB-A", "-- NC"),
/// shown at kStaleOpacity as the main screen shows its stale level.
QString staleReadout(const QString& weighting);
inline constexpr double kStaleOpacity = 0.35;

}  // namespace AnalyserReadouts
