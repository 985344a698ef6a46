#pragma once

class UserDefaults;

/// The spectrum plot's mode as the stored analyser settings select it.
///
/// "CURRENT_TYPE" "octave" selects the octave bars: "OCTAVE_TYPE" "octave6" one-sixth octave
/// (scale 4), "octaveFull" full octave (2), anything else one-third octave (3). Any other
/// "CURRENT_TYPE" (the default "fft", or "sonogram") selects the line graph on the linear (0)
/// scale when "FFT_SCALE" is "linear", else the logarithmic (1) one. "sonogram" also selects
/// the spectrogram.
/// Any thread (the store locks itself).
struct SpectrumModeSettings {
    int scaleType = 1;      ///< SpectrumAnalysis::ScaleType
    int graphType = 0;      ///< 0 line, 1 bars
    unsigned spectrumMode = 0;  ///< 0 graph, 1 spectrogram

    static SpectrumModeSettings fromStoredSettings(const UserDefaults& defaults);
};
