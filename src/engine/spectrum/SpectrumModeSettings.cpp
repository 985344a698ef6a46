/*
 * Translates the stored analyser strings into a SpectrumModeSettings: "octave" picks a band scale
 * and the bar graph, and any other type picks the line graph on the scale that "FFT_SCALE"
 * selects.
 */
#include "engine/spectrum/SpectrumModeSettings.h"

#include "engine/spectrum/SpectrumAnalysis.h"
#include "platform/foundation/UserDefaults.h"

SpectrumModeSettings SpectrumModeSettings::fromStoredSettings(const UserDefaults& defaults)
{
    const QString currentType = defaults.stringForKey(QStringLiteral("CURRENT_TYPE"));
    SpectrumModeSettings mode;
    // Only "sonogram" turns the spectrogram on, and it still takes the line-graph branch below, so
    // its scale follows "FFT_SCALE".
    mode.spectrumMode = currentType == QLatin1String("sonogram") ? 1 : 0;
    if (currentType == QLatin1String("octave")) {
        const QString octaveType = defaults.stringForKey(QStringLiteral("OCTAVE_TYPE"));
        if (octaveType == QLatin1String("octave6"))
            mode.scaleType = SpectrumAnalysis::SixthOctave;
        else if (octaveType == QLatin1String("octaveFull"))
            mode.scaleType = SpectrumAnalysis::FullOctave;
        else
            mode.scaleType = SpectrumAnalysis::ThirdOctave;
        mode.graphType = 1;
    } else {
        const bool linear = defaults.stringForKey(QStringLiteral("FFT_SCALE")) == QLatin1String("linear");
        mode.scaleType = linear ? SpectrumAnalysis::Linear : SpectrumAnalysis::Logarithmic;
        mode.graphType = 0;
    }
    return mode;
}
