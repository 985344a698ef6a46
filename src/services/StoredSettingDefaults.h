#pragma once
#include <QtGlobal>

#include "services/Constants.h"

class DeviceProfile;
class UserDefaults;

/// Keys of the stored settings registered at every launch. Switches are the strings "YES"/"NO".
namespace SettingKey {
inline constexpr auto runAtStartup = "runAtStartup";
inline constexpr auto saveToHealthApp = "SAVE_TO_HEALTH_APP_KEY";
inline constexpr auto responseTimeInMilliseconds = Constants::UserDefaults::responseTimeInMilliseconds;
inline constexpr auto autoSaveTime = "AUTO_SAVE_TIME";
inline constexpr auto spectrogramPalette = "SPECTROGRAM_PALETTE";
inline constexpr auto octaveGraphType = "OCTAVE_GRAPH_TYPE";
inline constexpr auto octaveFftSize = "OCTAVE_FFT_SIZE";
inline constexpr auto octaveHoldPeaks = "OCTAVE_HOLD_PEAKS";
inline constexpr auto octaveType = "OCTAVE_TYPE";
inline constexpr auto runInBackground = "RUN_IN_BACKGROUND_KEY";
inline constexpr auto fftScale = "FFT_SCALE";
inline constexpr auto fftFftSize = "FFT_FFT_SIZE";
inline constexpr auto fftHoldPeaks = "FFT_HOLD_PEAKS";
inline constexpr auto fftWindow = "FFT_WINDOW";
inline constexpr auto currentType = "CURRENT_TYPE";
inline constexpr auto aimEnabled = "AIM_ENABLED";
inline constexpr auto weighting = "weighting";
inline constexpr auto currentAvg = "currentAvg";
}  // namespace SettingKey

/// The launch defaults of the stored settings: a stored value of the wrong kind or out of range
/// (FFT sizes: powers of two from 256 to 16384; the auto-save time: 1 to 1440 minutes; the
/// calibration coefficient "globalCalibrationCoef": a whole -20..20 dB, removed when unusable)
/// is put back to its default with a logged warning, each key is written only when missing, then three
/// corrections run on every launch ("FFT_FFT_SIZE" raised to at least 512, a "weighting" of
/// "dB-B" or none becomes "dB-A", "currentAvg" becomes "PEAK"). Main thread.
namespace StoredSettingDefaults {

/// Applies the defaults and corrections to `store` and synchronises it. The device's main-screen
/// bounds as held (points) choose the FFT sizes: height 480 -> 256 (octave) / 512 (FFT); else
/// width 568 -> 512 / 512; else 2048 / 2048.
void applyAtLaunch(UserDefaults& store, const DeviceProfile& device);

/// The launch defaults of "FFT_FFT_SIZE" and "OCTAVE_FFT_SIZE" for `device`, for readers that
/// find the key missing.
qint64 defaultFftSize(const DeviceProfile& device);
qint64 defaultOctaveFftSize(const DeviceProfile& device);

}  // namespace StoredSettingDefaults
