#pragma once
#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

#include "engine/spectrum/Octave.h"
#include "platform/dsp/VectorMath.h"

class BufferManager;
class Calibration;

// The analysis half of the spectrum view: on every display tick it reads one averaged FFT
// spectrum from the capture chain's BufferManager, adds the calibration curve and the main gain
// to every bin, sums the bins into A-, B-, C- and Z-weighted levels, sums the bins' power into
// the bands of the current scale, computes the ten full-octave band levels in dB SPL, keeps the
// running maximum and minimum curves and finds the peaks. No widgets: the UISpectrumView widget
// owns one and draws its results.
//
// Frequencies use the fixed Nyquist frequency 22050 Hz (the capture rate is 44100 Hz). Per-bin
// frequencies, linear weighting gains, calibration corrections and band index ranges are
// computed once per FFT size, scale or curve, never per tick.
//
// Main thread only.
class SpectrumAnalysis {
public:
    /// Frequency-axis modes (`scaleType`).
    enum ScaleType : int {
        Linear = 0,
        Logarithmic = 1,
        FullOctave = 2,
        ThirdOctave = 3,
        SixthOctave = 4,
    };

    static constexpr double kNyquistHz = 22050.0;
    /// Sentinels the holds restart from: the bottom of the default display range, and a level
    /// above any real one.
    static constexpr float kHoldMaximumStart = -130.0f;
    static constexpr float kHoldMinimumStart = 10.0f;
    static constexpr int kFullOctaveBands = 10;
    /// Added to a band level of the spectrum (relative dB) to give dB SPL: the offset at which
    /// the dB-A reading reads a sound at 1 kHz, where the A weighting is 0 dB, at ordinary
    /// levels (spectrum levels -40 .. -60 dB read 127 dB higher without a record running). The
    /// full-octave levels carry it, and the NC/NR curves are drawn over the bars with it.
    static constexpr float kSoundLevelOffsetDb = 127.0f;

    /// A peak: level in dB and frequency in Hz. As a dictionary {"volume", "frequency"}.
    struct Peak {
        float volume = 0;
        float frequency = 0;
        QVariantMap toDictionary() const;
        friend bool operator==(const Peak&, const Peak&) = default;
    };

    /// The four weighted levels of one tick: 10 * log10(sum over bins of 10^((v_i + W(f_i)) / 10))
    /// with v_i the calibrated bin level in dB; relative dB, negative for ordinary input.
    struct WeightedLevels {
        float dba = 0;
        float dbb = 0;
        float dbc = 0;
        float dbz = 0;
    };

    SpectrumAnalysis();
    ~SpectrumAnalysis();

    /// One display tick without drawing: when `manager` exists and has new data, reads its
    /// averaged spectrum with `window` (consuming one unit of new data), then computes the
    /// calibrated spectrum, the weighted levels, the processed spectrum, the full-octave levels,
    /// the holds and the peaks, and answers true. Otherwise changes nothing and answers false.
    bool processTick(BufferManager* manager, int window);

    // ---- results of the last tick ----

    /// The calibrated per-bin spectrum (N/2 values, dB); the spectrogram draws from it.
    const std::vector<float>& sonogramData() const { return sonogramData_; }
    /// `l_fftData`: per-bin values in the linear and logarithmic modes (the calibrated spectrum
    /// itself), per-band levels in the octave modes: each band's summed bin power in dB, plus the
    /// window's power loss (so a tone reads its own level in its band whatever the window).
    const std::vector<float>& fftData() const { return fftDataIsBands_ ? bandData_ : sonogramData_; }
    /// `l_maxData`, `l_minData`: running per-point maximum and minimum of fftData().
    const std::vector<float>& maxData() const { return maxData_; }
    const std::vector<float>& minData() const { return minData_; }
    /// The ten full-octave levels in dB SPL: the full-octave bars' levels (summed power, the
    /// window's power loss added back) plus kSoundLevelOffsetDb, whatever the current scale;
    /// empty when table "1" has fewer than ten bands.
    const QList<float>& fullOctaveOutput() const { return fullOctaveOutput_; }
    const WeightedLevels& weightedLevels() const { return weightedLevels_; }
    /// Peaks of fftData(), of the maximum curve (when held) and of the minimum curve (when held).
    const std::optional<Peak>& localMaximus() const { return localMaximus_; }
    const std::optional<Peak>& holdedMaximus() const { return holdedMaximus_; }
    const std::optional<Peak>& holdedMinimus() const { return holdedMinimus_; }
    /// The three peaks as the delegate receives them: lists of zero or one peak dictionary.
    struct PeakDictionaries {
        QList<QVariantMap> local;
        QList<QVariantMap> holdedMax;
        QList<QVariantMap> holdedMin;
    };
    /// Brought up to date on the first call after a tick, in place: when the receivers kept no
    /// copy of the last ones, nothing is allocated.
    const PeakDictionaries& peakDictionaries();
    /// Set by every completed tick, cleared when a hold mode changes; gates drawing of the holds.
    bool isMaxReady() const { return isMaxReady_; }

    // ---- settings ----

    /// The curve added to every bin; none means 0 dB everywhere. Takes effect at the next tick.
    void setCurrentCalibration(std::shared_ptr<Calibration> calibration);
    const std::shared_ptr<Calibration>& currentCalibration() const { return currentCalibration_; }
    /// A gain in dB added to every bin's correction, over the whole frequency range (the curve
    /// corrects only between its first and last points); 0 until set.
    void setMainGain(int decibels);
    int mainGain() const { return mainGainDb_; }

    void setScaleType(int scaleType);
    int scaleType() const { return scaleType_; }
    bool isOctaveMode() const;

    /// Stores the flag, clears isMaxReady and empties the maximum (minimum) curve.
    void setHoldMaximum(bool hold);
    void setHoldMinimum(bool hold);
    bool isHoldMaximum() const { return holdMaximum_; }
    bool isHoldMinimum() const { return holdMinimum_; }

    /// Asks the next tick that finds a non-empty maximum curve to restart both holds.
    void resetMaxMinData();

    // ---- building blocks, also used directly by the view and tests ----

    /// The bands of the current scale: table "1", "1_3" or "1_6"; empty in the linear and
    /// logarithmic modes.
    QList<Octave> getCurrentOctaves() const;

    /// Per-bin levels grouped for the current scale: a copy in the linear and logarithmic modes;
    /// otherwise one level per band, 10 * log10(sum of 10^(v_i / 10)) in dB over the bins i =
    /// floor(C / 22050 * low) .. ceil(C / 22050 * high) (clamped to 0 .. C-1), -inf for an empty
    /// range. The bins are taken as they are: the tick's bars also add back the window's power gain.
    QList<float> processData(const QList<float>& bins) const;

    /// The ten full-octave levels of per-bin levels (table "1", whatever the scale): each band's
    /// summed bin power in dB as processData() groups it, plus kSoundLevelOffsetDb; empty when
    /// table "1" has fewer than ten bands.
    static QList<float> fullOctaveLevels(const QList<float>& bins);

    /// The first greatest of `values` with its frequency: the band centre in the octave modes
    /// ({1 dB, 100 Hz} when no band fits), index * 22050 / count otherwise. None for no values
    /// in the linear and logarithmic modes.
    std::optional<Peak> getLocalMaximumOf(const float* values, size_t count) const;

    static QVariantMap getDictionaryFromVolume(float volume, float frequency);

private:
    void prepareForBinCount(size_t bins);
    void prepareCorrections();
    void prepareBands();
    static std::vector<VectorMath::Span> bandRanges(const QList<Octave>& bands, size_t bins);
    static std::vector<VectorMath::Span> fullOctaveRanges(size_t bins);  // empty when table "1" is short
    static void groupFullOctaves(const float* bins, const std::vector<VectorMath::Span>& ranges, float offsetDb, float* out);
    void prepareWindowGain(int window, uint32_t frameLength);
    void computeCalibratedSpectrumAndWeightedLevels();
    void updateFullOctaveOutput();
    void updateHolds();
    void updatePeaks();

    std::shared_ptr<Calibration> currentCalibration_;
    int mainGainDb_ = 0;
    int scaleType_ = Logarithmic;
    bool holdMaximum_ = false;
    bool holdMinimum_ = false;
    bool isMaxReady_ = false;
    bool resetRequested_ = false;

    // Prepared per bin count, scale or curve.
    size_t binCount_ = 0;
    std::vector<float> binFrequencies_;  // f_i = float(i * 22050 / (N/2)), Hz
    std::vector<float> gainA_, gainB_, gainC_, gainZ_;  // 10^(W(f_i) / 10), linear power gains
    std::vector<float> corrections_;  // calibration at f_i, dB
    bool correctionsValid_ = false;
    QList<Octave> currentBands_;
    std::vector<VectorMath::Span> currentBandRanges_;
    std::vector<VectorMath::Span> fullOctaveRanges_;
    bool bandsValid_ = false;
    // The read window's power gain in dB (<= 0), prepared per window and frame length: the
    // weighted levels add it back, so a level does not depend on the window.
    int gainWindow_ = -1;
    uint32_t gainFrameLength_ = 0;
    float windowGainDb_ = 0;

    // Per-tick results, sized when preparing.
    std::vector<float> averagedSpectrum_;
    std::vector<float> sonogramData_;
    std::vector<float> bandData_;   // fftData() in the octave modes
    bool fftDataIsBands_ = false;   // whether the last tick grouped bands
    std::vector<float> maxData_;
    std::vector<float> minData_;
    QList<float> fullOctaveOutput_;
    WeightedLevels weightedLevels_;
    std::optional<Peak> localMaximus_;
    std::optional<Peak> holdedMaximus_;
    std::optional<Peak> holdedMinimus_;
    PeakDictionaries peakDictionaries_;
    bool peakDictionariesValid_ = false;
};
