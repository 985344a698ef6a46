/*
 * Turns each tick's averaged FFT spectrum into calibrated bin levels, optional band levels,
 * A/B/C/Z weighted levels, held maximum and minimum curves and their peaks. processTick drives the
 * work. It rebuilds the per-bin tables, the calibration corrections and the band ranges lazily,
 * when the setters have cleared their validity flags, and then runs the steps in a fixed order.
 * Peak dictionaries are built only when asked for. processData and fullOctaveLevels apply the same
 * band grouping to bin lists handed in from outside.
 */
#include "engine/spectrum/SpectrumAnalysis.h"

#include <algorithm>
#include <cmath>

#include "engine/calibration/Calibration.h"
#include "engine/fft/BufferManager.h"
#include "engine/fft/FFTHelper.h"
#include "engine/spectrum/Weighting.h"
#include "platform/dsp/VectorMath.h"

namespace {

const QString kFullOctaveTable = QStringLiteral("1");

/// Peak reported in an octave mode when no band fits.
constexpr SpectrumAnalysis::Peak kOctaveFallbackPeak{1.0f, 100.0f};
// Starting value of the peak search, and the volume reported when the search finds no index.
constexpr float kPeakSearchStart = -10000.0f;

// Only the three octave scales have a table; any other scale answers an empty name, which callers
// treat as no bands.
QString tableForScale(int scaleType)
{
    switch (scaleType) {
    case SpectrumAnalysis::FullOctave:
        return kFullOctaveTable;
    case SpectrumAnalysis::ThirdOctave:
        return QStringLiteral("1_3");
    case SpectrumAnalysis::SixthOctave:
        return QStringLiteral("1_6");
    default:
        return {};
    }
}

/// Makes `list` hold the dictionary of `peak` (or nothing), reusing its map when it has one.
void storePeakDictionary(const std::optional<SpectrumAnalysis::Peak>& peak, QList<QVariantMap>& list)
{
    if (!peak) {
        list.clear();
        return;
    }
    if (list.isEmpty()) {
        list.append(peak->toDictionary());
        return;
    }
    // The first map is updated in place rather than replaced, so the list keeps its dictionary
    // from tick to tick.
    QVariantMap& dictionary = list.first();
    dictionary.insert(QStringLiteral("volume"), peak->volume);
    dictionary.insert(QStringLiteral("frequency"), peak->frequency);
}

/// 10^(dB / 10): the linear power gain of a level in dB.
float powerGain(float decibels)
{
    // For example, -10 dB gives 0.1 and +3 dB gives about 2.0.
    return float(std::pow(10.0, 0.1 * double(decibels)));
}

}  // namespace

QVariantMap SpectrumAnalysis::Peak::toDictionary() const
{
    return getDictionaryFromVolume(volume, frequency);
}

SpectrumAnalysis::SpectrumAnalysis() = default;

SpectrumAnalysis::~SpectrumAnalysis() = default;

// ---- preparation: once per bin count, scale or curve ----

void SpectrumAnalysis::prepareForBinCount(size_t bins)
{
    // An unchanged bin count keeps every table. A new count rebuilds them all and marks
    // corrections and bands stale, because both depend on the bin positions.
    if (bins == binCount_)
        return;
    binCount_ = bins;
    binFrequencies_.resize(bins);
    gainA_.resize(bins);
    gainB_.resize(bins);
    gainC_.resize(bins);
    gainZ_.resize(bins);
    const double binWidth = kNyquistHz / double(bins);
    // Bin i lies at i bin widths, so bin 0 is 0 Hz and the last bin lies one width below
    // kNyquistHz.
    for (size_t i = 0; i < bins; ++i) {
        const float f = float(double(i) * binWidth);
        binFrequencies_[i] = f;
        gainA_[i] = powerGain(Weighting::aWeight(f));
        gainB_[i] = powerGain(Weighting::bWeight(f));
        gainC_[i] = powerGain(Weighting::cWeight(f));
        gainZ_[i] = powerGain(Weighting::zWeight(f));
    }
    averagedSpectrum_.assign(bins, 0.0f);
    sonogramData_.assign(bins, 0.0f);
    corrections_.assign(bins, 0.0f);
    correctionsValid_ = false;
    bandsValid_ = false;
}

void SpectrumAnalysis::prepareCorrections()
{
    // Each bin's correction in dB is the main gain plus the calibration curve at that bin's
    // frequency, or the main gain alone when there is no calibration.
    for (size_t i = 0; i < binCount_; ++i)
        corrections_[i] = float(mainGainDb_)
                        + (currentCalibration_ ? currentCalibration_->getCorrectionForFrequency(binFrequencies_[i]) : 0.0f);
    correctionsValid_ = true;
}

void SpectrumAnalysis::prepareBands()
{
    currentBands_ = getCurrentOctaves();
    currentBandRanges_ = bandRanges(currentBands_, binCount_);
    fullOctaveRanges_ = fullOctaveRanges(binCount_);
    bandData_.resize(isOctaveMode() ? size_t(currentBands_.size()) : 0);
    bandsValid_ = true;
}

std::vector<VectorMath::Span> SpectrumAnalysis::bandRanges(const QList<Octave>& bands, size_t bins)
{
    std::vector<VectorMath::Span> ranges;
    ranges.reserve(size_t(bands.size()));
    const double binsPerHz = double(bins) / kNyquistHz;
    const double lastBin = double(bins) - 1.0;
    for (const Octave& band : bands) {
        // Clamped while still a double, so any finite edge converts to an index safely.
        const double low = std::clamp(std::floor(binsPerHz * band.lowFreq), 0.0, double(bins));
        const double high = std::clamp(std::ceil(binsPerHz * band.highFreq), -1.0, lastBin);
        // For example, edges at 3.2 and 7.6 bins give low 3 and high 8, a span of 6 bins starting
        // at bin 3. A band wholly above the top bin, or wholly below bin 0, ends with high < low
        // and gets an empty span.
        ranges.push_back({uint32_t(low), high < low ? 0u : uint32_t(high - low + 1.0)});
    }
    return ranges;
}

std::vector<VectorMath::Span> SpectrumAnalysis::fullOctaveRanges(size_t bins)
{
    const QList<Octave> octaves = Octave::parseOctavesResources(kFullOctaveTable);
    // Fewer than ten bands yield no ranges, which empties the tick's full-octave output and makes
    // fullOctaveLevels answer an empty list.
    if (octaves.size() < kFullOctaveBands)
        return {};
    return bandRanges(octaves.first(kFullOctaveBands), bins);
}

void SpectrumAnalysis::groupFullOctaves(const float* bins, const std::vector<VectorMath::Span>& ranges, float offsetDb,
                                        float* out)
{
    // The bars' own form (summed power), moved onto the readings' dB SPL scale: the NC/NR
    // ratings made from these levels are the ratings of the bars the user sees.
    VectorMath::powerSumLevels(bins, ranges.data(), ranges.size(), kSoundLevelOffsetDb + offsetDb, out);
}

// ---- the tick ----

bool SpectrumAnalysis::processTick(BufferManager* manager, int window)
{
    if (!manager)
        return false;
    manager->logAudioThreadEvents();
    // Events are logged even on ticks without new data. Such a tick answers false and leaves the
    // previous tick's results as they were.
    if (manager->mNewFFTDataCount() == 0)
        return false;

    const uint32_t frameLength = manager->mFFTInputBufferLen();
    // The spectrum has half as many bins as the frame has samples. The bin tables must be sized
    // before the corrections and band ranges are built for binCount_.
    prepareForBinCount(frameLength / 2);
    if (!correctionsValid_)
        prepareCorrections();
    if (!bandsValid_)
        prepareBands();
    prepareWindowGain(window, frameLength);

    manager->ReadSpectrum(averagedSpectrum_.data(), MathParams{window, int32_t(frameLength)});
    computeCalibratedSpectrumAndWeightedLevels();
    fftDataIsBands_ = isOctaveMode();
    // A band's level is its bins' power summed (IEC 61260-1), with the window's power loss added
    // back as for the weighted levels.
    if (fftDataIsBands_)
        VectorMath::powerSumLevels(sonogramData_.data(), currentBandRanges_.data(), currentBandRanges_.size(),
                                   -windowGainDb_, bandData_.data());
    updateFullOctaveOutput();
    // The holds are folded before the peak search, because updatePeaks reads the held curves.
    updateHolds();
    isMaxReady_ = true;
    updatePeaks();
    return true;
}

void SpectrumAnalysis::prepareWindowGain(int window, uint32_t frameLength)
{
    if (window == gainWindow_ && frameLength == gainFrameLength_)
        return;
    // For example, a power gain of 0.5 gives about -3.01 dB, which the levels then subtract. The
    // value is recomputed only when the window or the frame length changes.
    windowGainDb_ = float(10.0 * std::log10(FFTHelper::windowPowerGain(frameLength, window)));
    gainWindow_ = window;
    gainFrameLength_ = frameLength;
}

void SpectrumAnalysis::computeCalibratedSpectrumAndWeightedLevels()
{
    const auto [sumA, sumB, sumC, sumZ] =
        VectorMath::calibratedPowerSums(averagedSpectrum_.data(), corrections_.data(), sonogramData_.data(),
                                        {gainA_.data(), gainB_.data(), gainC_.data(), gainZ_.data()}, binCount_);
    // A window lowers the power of every bin by its power gain; the levels are of the sound.
    const auto level = [this](float sum) { return 10.0f * std::log10(sum) - windowGainDb_; };
    weightedLevels_ = {level(sumA), level(sumB), level(sumC), level(sumZ)};
}

void SpectrumAnalysis::updateFullOctaveOutput()
{
    if (fullOctaveRanges_.empty()) {
        fullOctaveOutput_.clear();
        return;
    }
    fullOctaveOutput_.resize(kFullOctaveBands);
    groupFullOctaves(sonogramData_.data(), fullOctaveRanges_, -windowGainDb_, fullOctaveOutput_.data());
}

void SpectrumAnalysis::updateHolds()
{
    // A held maximum above 0 dB (a spike, +inf included) or an explicit request restarts both.
    if (!maxData_.empty() && (maxData_.front() > 0 || resetRequested_)) {
        resetRequested_ = false;
        std::fill(maxData_.begin(), maxData_.end(), kHoldMaximumStart);
        std::fill(minData_.begin(), minData_.end(), kHoldMinimumStart);
    }
    const std::vector<float>& values = fftData();
    const size_t count = values.size();
    // A length mismatch, such as on the first tick or after a hold was switched, restarts both
    // curves at their start values instead of folding this tick into them.
    if (maxData_.size() == count && minData_.size() == count) {
        VectorMath::foldExtremes(values.data(), maxData_.data(), minData_.data(), count);
    } else {
        maxData_.assign(count, kHoldMaximumStart);
        minData_.assign(count, kHoldMinimumStart);
    }
}

void SpectrumAnalysis::updatePeaks()
{
    localMaximus_ = getLocalMaximumOf(fftData().data(), fftData().size());
    // With a hold switched off its peak is none, although its curve is still folded on every tick.
    holdedMaximus_ = holdMaximum_ ? getLocalMaximumOf(maxData_.data(), maxData_.size()) : std::nullopt;
    holdedMinimus_ = holdMinimum_ ? getLocalMaximumOf(minData_.data(), minData_.size()) : std::nullopt;
    // The dictionaries are rebuilt on the next peakDictionaries() call, not on every tick.
    peakDictionariesValid_ = false;
}

const SpectrumAnalysis::PeakDictionaries& SpectrumAnalysis::peakDictionaries()
{
    if (!peakDictionariesValid_) {
        storePeakDictionary(localMaximus_, peakDictionaries_.local);
        storePeakDictionary(holdedMaximus_, peakDictionaries_.holdedMax);
        storePeakDictionary(holdedMinimus_, peakDictionaries_.holdedMin);
        peakDictionariesValid_ = true;
    }
    return peakDictionaries_;
}

// ---- settings ----

void SpectrumAnalysis::setCurrentCalibration(std::shared_ptr<Calibration> calibration)
{
    currentCalibration_ = std::move(calibration);
    // Any calibration, even the same one again, invalidates the corrections; setMainGain skips a
    // gain that has not changed.
    correctionsValid_ = false;
}

void SpectrumAnalysis::setMainGain(int decibels)
{
    if (decibels == mainGainDb_)
        return;
    mainGainDb_ = decibels;
    correctionsValid_ = false;
}

void SpectrumAnalysis::setScaleType(int scaleType)
{
    scaleType_ = scaleType;
    // The band table, the ranges and the size of bandData_ are rebuilt on the next tick.
    bandsValid_ = false;
}

bool SpectrumAnalysis::isOctaveMode() const
{
    return scaleType_ == FullOctave || scaleType_ == ThirdOctave || scaleType_ == SixthOctave;
}

void SpectrumAnalysis::setHoldMaximum(bool hold)
{
    holdMaximum_ = hold;
    // Emptying the curve makes the next updateHolds restart both held curves.
    isMaxReady_ = false;
    maxData_.clear();
}

void SpectrumAnalysis::setHoldMinimum(bool hold)
{
    holdMinimum_ = hold;
    isMaxReady_ = false;
    minData_.clear();
}

void SpectrumAnalysis::resetMaxMinData()
{
    // This only sets a flag; updateHolds serves it on the next tick that has data.
    resetRequested_ = true;
}

// ---- building blocks ----

QList<Octave> SpectrumAnalysis::getCurrentOctaves() const
{
    const QString table = tableForScale(scaleType_);
    return table.isEmpty() ? QList<Octave>{} : Octave::parseOctavesResources(table);
}

QList<float> SpectrumAnalysis::processData(const QList<float>& bins) const
{
    // Octave modes sum each band's bin powers with no window or sound-level offset, using ranges
    // computed for this list's length.
    if (!isOctaveMode())
        return bins;
    const std::vector<VectorMath::Span> ranges = bandRanges(getCurrentOctaves(), size_t(bins.size()));
    QList<float> bands(qsizetype(ranges.size()));
    VectorMath::powerSumLevels(bins.constData(), ranges.data(), ranges.size(), 0.0f, bands.data());
    return bands;
}

QList<float> SpectrumAnalysis::fullOctaveLevels(const QList<float>& bins)
{
    const std::vector<VectorMath::Span> ranges = fullOctaveRanges(size_t(bins.size()));
    if (ranges.empty())
        return {};
    QList<float> levels(kFullOctaveBands);
    // Unlike the tick, this path subtracts no window gain, so the bins get only the sound-level
    // offset.
    groupFullOctaves(bins.constData(), ranges, 0.0f, levels.data());
    return levels;
}

std::optional<SpectrumAnalysis::Peak> SpectrumAnalysis::getLocalMaximumOf(const float* values, size_t count) const
{
    const std::optional<size_t> bestIndex = VectorMath::indexOfFirstMaximum(values, count, kPeakSearchStart);
    const float best = bestIndex ? values[*bestIndex] : kPeakSearchStart;
    // In octave modes the index is a band index and the frequency is that band's nominal centre.
    // No maximum, or an index past the table, gives kOctaveFallbackPeak.
    if (isOctaveMode()) {
        const QList<Octave>& bands = bandsValid_ ? currentBands_ : getCurrentOctaves();
        if (!bestIndex || *bestIndex >= size_t(bands.size()))
            return kOctaveFallbackPeak;
        return Peak{best, bands[qsizetype(*bestIndex)].midFreq};
    }
    if (count == 0)
        return std::nullopt;
    // Frequency is index × kNyquistHz / count; with no maximum the peak is kPeakSearchStart at 0
    // Hz.
    return Peak{best, float(bestIndex.value_or(0)) * float(kNyquistHz / double(count))};
}

QVariantMap SpectrumAnalysis::getDictionaryFromVolume(float volume, float frequency)
{
    return {{QStringLiteral("volume"), volume}, {QStringLiteral("frequency"), frequency}};
}
