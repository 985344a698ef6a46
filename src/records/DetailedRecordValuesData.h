#pragma once
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <functional>

/// Per-FFT-bin statistics of one record: the minimum, maximum and average level of the
/// spectrum frames sampled while it ran (one frame per reading line). Levels are in the
/// spectrum container's scale: dB where 0 is the top of the graph and -120 its bottom. The
/// average is the energy average (10 log10 of the mean of 10^(L/10)), so the A-weighted sum of
/// the average spectrum is the energy average of the frames' A-weighted sums. Beside it, the
/// arithmetic mean of the frames' decibels is kept for the extended CSV's AVG column, the figure
/// users and their tools read in those files.
///
/// Frequencies, for a record of `count` bins and index i (Hz, single precision):
///   bin frequency        fma(float(22020.0 / count), i, 30)    (30 Hz up to just under 22050 Hz)
///   weighting frequency  float(22050.0 / count * i)             (A-weighting of the energy sums)
///   log axis frequency   10^(i / float(n / log10(735)) + log10(30)) for step i of n
///
/// It writes the two extended CSV texts, answers the A-weighted energy sums (LAeq and the sums of
/// the minimum and maximum spectra), look-ups by frequency with a +130 dB offset, and a picture
/// of the maximum spectrum on a logarithmic frequency axis.
///
/// Threads: filled on the main thread while the record runs; once the record has stopped, a
/// report may read it on a worker thread (nothing changes it then).
class DetailedRecordValuesData {
public:
    using Completion = std::function<void(bool folded)>;

    static constexpr double kLog10Of30 = 1.4771212547196624;
    static constexpr double kLog10Of735 = 2.8662873390841943;

    int itemsCount() const { return int(maxArray_.size()); }
    bool hasData() const { return !maxArray_.isEmpty(); }
    const QList<float>& maxArray() const { return maxArray_; }
    const QList<float>& minArray() const { return minArray_; }
    const QList<float>& avgArray() const { return avgArray_; }
    /// Per bin, the arithmetic mean of the folded frames' decibels.
    const QList<float>& decibelMeanArray() const { return decibelMeanArray_; }
    unsigned currentAvgIteration() const { return currentAvgIteration_; }

    /// Folds one frame (one level per FFT bin, bin i at i * 22050 / count Hz) into the
    /// statistics and calls `completed` before returning: false for the first frame (stored as
    /// it is) and for a frame whose length cannot be matched; true when it was folded. A frame of another length is stretched (or the stored arrays are) to the
    /// larger length first.
    void newFftArrayReceived(QList<float> frame, const Completion& completed);

    /// Repeats each of the c items k = (size - c) / c more times in place, so the array holds
    /// c * (k + 1) items.
    static void modifyArray(QList<float>& array, int size);

    /// ",MIN,MAX,AVG" then one "<Hz>Hz,min,max,avg" row per bin (six decimals): the minimum and
    /// maximum are these statistics', the AVG column is `averages` (one value per bin).
    QString linearCSVString(const QList<float>& averages) const;
    /// The same header and count/2 rows at the log axis frequencies (none for fewer than 2 bins).
    QString logarithmicCSVString(const QList<float>& averages) const;

    float getFreqForIndex(int index) const;
    /// The first index whose bin frequency is not below `frequency`, at most count - 1.
    int getIndexForClosestFrequency(float frequency) const;
    static float getLogFreqForIndex(int index, int count);
    /// Horizontal place of a bin on a log frequency axis `width` wide (0 for index 0).
    static float xForIndex(int index, int size, bool isFirstItemInArray, float width);

    /// Values at getIndexForClosestFrequency(frequency), plus 130 dB.
    float getMaxForClosestFrequency(float frequency) const;
    float getMinForClosestFrequency(float frequency) const;
    float getAvgForClosestFrequency(float frequency) const;

    /// A-weighting in dB at `frequency` Hz (minus infinity at 0 Hz).
    static float aWeight(float frequency);
    /// The level of the octave band centred on `centreHz`: 10 log10 of the summed power of the
    /// bins from centre / sqrt(2) up to centre * sqrt(2) (bin i at i * 22050 / count Hz); the bin
    /// nearest the centre when the band holds none. Minus infinity for no levels.
    static float octaveBandLevel(const QList<float>& levels, double centreHz);
    /// 10 log10 of the sum over bins of 10^((L_i + A(weighting frequency of i)) / 10).
    static float dbaValueFor(const QList<float>& levels);
    float laeqValue() const { return dbaValueFor(avgArray_); }
    float avgDbaValue() const { return dbaValueFor(avgArray_); }
    float maxDbaValue() const { return dbaValueFor(maxArray_); }
    float minDbaValue() const { return dbaValueFor(minArray_); }

    /// The maximum spectrum as a natural-cubic-spline curve on a log frequency axis in a box of
    /// `size` points, sampled every 2 points: the bins from 30 Hz up, merged into points at
    /// least 10 points apart, each keeping the highest level it merges. A level L is drawn at
    /// L + `levelOffset` on an axis from 0 dB (bottom) to 120 dB (top); the default puts the
    /// container's 0 at the top and -120 at the bottom. Empty without data.
    QPainterPath maxSpectrumPath(const QSizeF& size, float levelOffset = 120) const;
    /// maxSpectrumPath() stroked in blue over a transparent image of `size`.
    QImage getGraphImageWithSize(const QSizeF& size, double lineWidth) const;

private:
    QString csvHeaderAndRows(const QList<float>& frequencies, const QList<int>& indexes, const QList<float>& averages) const;

    QList<float> maxArray_;
    QList<float> minArray_;
    QList<float> avgArray_;
    QList<float> decibelMeanArray_;
    unsigned currentAvgIteration_ = 0;
};
