/*
 * Checks how stored string settings pick the spectrum's scale, graph type and mode. Each parameter
 * case writes up to three preference keys into the standard user defaults, reads a
 * SpectrumModeSettings back from them and compares the three resulting numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/spectrum/SpectrumModeSettings.h"
#include "platform/foundation/UserDefaults.h"

namespace {

struct ModeCase {
    const char* currentType;  // nullptr: not stored
    const char* octaveType;
    const char* fftScale;
    int scaleType;
    int graphType;
    unsigned spectrumMode;
};

class SpectrumModeFromSettings : public testing::TestWithParam<ModeCase> {};

TEST_P(SpectrumModeFromSettings, SelectsScaleGraphAndSpectrumMode)
{
    const ModeCase c = GetParam();
    UserDefaults& defaults = UserDefaults::standard();
    const std::pair<const char*, const char*> stored[] = {
        {"CURRENT_TYPE", c.currentType}, {"OCTAVE_TYPE", c.octaveType}, {"FFT_SCALE", c.fftScale}};
    // A null entry leaves its key unwritten, so a case can test the fallback for a missing
    // setting.
    for (const auto& [key, value] : stored) {
        if (value)
            defaults.setString(value, key);
    }
    const SpectrumModeSettings mode = SpectrumModeSettings::fromStoredSettings(defaults);
    EXPECT_EQ(mode.scaleType, c.scaleType);
    EXPECT_EQ(mode.graphType, c.graphType);
    EXPECT_EQ(mode.spectrumMode, c.spectrumMode);
}

// Per the table, octave without OCTAVE_TYPE reads like octave3 (scale 3, graph 1). Sonogram keeps
// graph 0 but sets spectrumMode to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpectrumModeFromSettings,
    testing::Values(ModeCase{nullptr, nullptr, nullptr, 1, 0, 0},            // nothing stored: logarithmic line
                    ModeCase{"fft", nullptr, "linear", 0, 0, 0},
                    ModeCase{"fft", nullptr, "logarithm", 1, 0, 0},
                    ModeCase{"octave", nullptr, "linear", 3, 1, 0},          // one-third octave bars
                    ModeCase{"octave", "octave6", nullptr, 4, 1, 0},
                    ModeCase{"octave", "octaveFull", nullptr, 2, 1, 0},
                    ModeCase{"octave", "octave3", nullptr, 3, 1, 0},
                    ModeCase{"sonogram", nullptr, "linear", 0, 0, 1},        // spectrogram, linear axis
                    ModeCase{"sonogram", "octave6", nullptr, 1, 0, 1}),
    [](const testing::TestParamInfo<ModeCase>& info) {
        // Null parts read "none", so every case gets a distinct test name.
        const auto part = [](const char* value) { return std::string(value ? value : "none"); };
        return part(info.param.currentType) + "_" + part(info.param.octaveType) + "_" + part(info.param.fftScale);
    });

}  // namespace
