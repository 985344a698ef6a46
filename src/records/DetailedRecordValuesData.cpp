/*
 * Accumulates spectrum frames into per-bin minimum, maximum, energy-average and decibel-mean
 * arrays, then turns them into CSV text and a drawn maximum curve. newFftArrayReceived is the
 * entry point: the first frame seeds all four arrays, and frames with a different bin count are
 * stretched by whole-number repetition to match. The CSV builders pick bins either linearly or
 * along a logarithmic frequency scale. The drawing maps bins onto a log axis, thins them by pixel
 * spacing and smooths the result with a natural cubic spline. Static helpers compute A-weighting,
 * a dB(A) total and an octave-band level from a list of levels.
 */
#include "records/DetailedRecordValuesData.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/spectrum/drawing/NaturalCubicSpline.h"

namespace {
constexpr float kLookupOffsetDb = 130.0f;
constexpr double kGraphRangeDb = 120.0;
constexpr double kLowestGraphFrequency = 30.0;
constexpr double kMinimumPointSpacing = 10.0;

float weightingFrequency(int index, int count)
{
    return float(22050.0 / count * index);
}
}  // namespace

void DetailedRecordValuesData::newFftArrayReceived(QList<float> frame, const Completion& completed)
{
    // The first frame only seeds the arrays and reports false; averaging starts with the second
    // frame.
    if (frame.size() != maxArray_.size()) {
        if (maxArray_.isEmpty()) {
            maxArray_ = frame;
            minArray_ = frame;
            avgArray_ = frame;
            decibelMeanArray_ = frame;
            currentAvgIteration_ = 1;
            completed(false);
            return;
        }
        // Whichever side is smaller is stretched toward the larger one. Example: 512 stored bins
        // and a 1024-bin frame doubles every stored value.
        if (maxArray_.size() < frame.size()) {
            modifyArray(minArray_, int(frame.size()));
            modifyArray(maxArray_, int(frame.size()));
            modifyArray(avgArray_, int(frame.size()));
            modifyArray(decibelMeanArray_, int(frame.size()));
        } else {
            modifyArray(frame, int(maxArray_.size()));
        }
    }
    // Sizes that are not whole multiples cannot be matched. Example: 512 stored and 768 incoming
    // gives (768 - 512) / 512 = 0 copies, nothing changes, and the frame is rejected with false.
    if (minArray_.size() != frame.size() || maxArray_.size() != frame.size() || avgArray_.size() != frame.size()
        || decibelMeanArray_.size() != frame.size()) {
        completed(false);
        return;
    }
    // n counts frames including the seed, so the first accumulated frame gives n = 2.
    const unsigned n = ++currentAvgIteration_;
    for (qsizetype i = 0; i < frame.size(); ++i) {
        const float value = frame[i];
        maxArray_[i] = std::fmax(maxArray_[i], value);
        minArray_[i] = std::fmin(minArray_[i], value);
        // An energy average: a loud stretch weighs as much as its sound energy, as in a level's
        // equivalent continuous value, not as the mean of its decibels.
        const double energy = std::pow(10.0, avgArray_[i] / 10.0) * (n - 1) + std::pow(10.0, value / 10.0);
        // Example: a stored average of 60 dB with n = 2 and a new value of 80 dB gives (1e6 + 1e8)
        // / 2 in energy, which is about 77.0 dB; the decibel mean gives 70.
        avgArray_[i] = float(10.0 * std::log10(energy / n));
        // A running arithmetic mean of decibels: (mean * (n - 1) + value) / n.
        decibelMeanArray_[i] = std::fma(decibelMeanArray_[i], float(n - 1), value) / float(n);
    }
    completed(true);
}

// Repeats each value so the array grows to the largest whole multiple of its length that does not
// exceed size. An empty array, or a target that is not at least twice as long, is left unchanged.
// Example: 256 values and size 1000 gives 2 copies, so each value appears three times, 768 entries
// in all.
void DetailedRecordValuesData::modifyArray(QList<float>& array, int size)
{
    const qsizetype count = array.size();
    if (count == 0)
        return;
    const qsizetype copies = (size - count) / count;
    if (copies <= 0)
        return;
    QList<float> stretched;
    stretched.reserve(count * (copies + 1));
    for (float value : std::as_const(array))
        stretched.insert(stretched.size(), copies + 1, value);
    array = std::move(stretched);
}

QString DetailedRecordValuesData::csvHeaderAndRows(const QList<float>& frequencies, const QList<int>& indexes, const QList<float>& averages) const
{
    QString text = QStringLiteral(",MIN,MAX,AVG\n");
    for (qsizetype row = 0; row < frequencies.size(); ++row) {
        const int i = indexes[row];
        // averages.value(i) reads 0 past the end of averages, but min and max are indexed
        // directly, so every index must be within them. "%02f" prints six decimals.
        text += QString::asprintf("%ldHz,%02f,%02f,%02f\n", long(frequencies[row]), double(minArray_[i]),
                                  double(maxArray_[i]), double(averages.value(i)));
    }
    return text;
}

QString DetailedRecordValuesData::linearCSVString(const QList<float>& averages) const
{
    QList<float> frequencies;
    QList<int> indexes;
    for (int i = 0; i < itemsCount(); ++i) {
        frequencies.append(getFreqForIndex(i));
        indexes.append(i);
    }
    return csvHeaderAndRows(frequencies, indexes, averages);
}

QString DetailedRecordValuesData::logarithmicCSVString(const QList<float>& averages) const
{
    QList<float> frequencies;
    QList<int> indexes;
    // Uses half as many log steps as there are bins; with fewer than two bins the result is the
    // header line alone.
    if (itemsCount() > 1) {
        const int steps = itemsCount() / 2;
        for (int i = 0; i < steps; ++i) {
            const float frequency = getLogFreqForIndex(i, steps);
            frequencies.append(frequency);
            // Each log frequency maps to the first bin at or above it, so nearby low frequencies
            // can repeat the same bin.
            indexes.append(getIndexForClosestFrequency(frequency));
        }
    }
    return csvHeaderAndRows(frequencies, indexes, averages);
}

float DetailedRecordValuesData::getFreqForIndex(int index) const
{
    // Spreads the bins from 30 Hz in steps of 22020 / count. Example: with 1024 bins the step is
    // about 21.5 Hz, and index 0 gives 30 Hz.
    const float step = float(22020.0 / itemsCount());
    return std::fma(step, float(index), 30.0f);
}

int DetailedRecordValuesData::getIndexForClosestFrequency(float frequency) const
{
    const int count = itemsCount();
    for (int i = 0; i < count; ++i) {
        if (getFreqForIndex(i) >= frequency)
            return i;
    }
    // A frequency above the top bin maps to the last bin; with no bins the result is 0.
    return std::max(0, count - 1);
}

float DetailedRecordValuesData::getLogFreqForIndex(int index, int count)
{
    // The count steps together cover kLog10Of735 decades, starting at kLog10Of30 in log10 terms.
    const float stepsPerDecade = float(count / kLog10Of735);
    const float decades = float(index) / stepsPerDecade;
    const float exponent = float(double(decades) + kLog10Of30);
    return std::pow(10.0f, exponent);
}

float DetailedRecordValuesData::xForIndex(int index, int size, bool isFirstItemInArray, float width)
{
    // Index 0 is pinned to x = 0. A first drawn bin is placed at 30 Hz regardless of its own
    // frequency, so the curve always starts at the left edge.
    if (index == 0)
        return 0.0f;
    const float frequency = isFirstItemInArray ? 30.0f : weightingFrequency(index, size);
    const float decades = float(std::log10(frequency) - kLog10Of30);
    // x is proportional to the decades above kLog10Of30, scaled so that kLog10Of735 decades span
    // the full width.
    return float(decades * float(width / kLog10Of735));
}

float DetailedRecordValuesData::getMaxForClosestFrequency(float frequency) const
{
    // value() reads 0 for a missing bin, so an empty array returns kLookupOffsetDb itself; the
    // same holds for the min and average lookups.
    return maxArray_.value(getIndexForClosestFrequency(frequency)) + kLookupOffsetDb;
}

float DetailedRecordValuesData::getMinForClosestFrequency(float frequency) const
{
    return minArray_.value(getIndexForClosestFrequency(frequency)) + kLookupOffsetDb;
}

float DetailedRecordValuesData::getAvgForClosestFrequency(float frequency) const
{
    return avgArray_.value(getIndexForClosestFrequency(frequency)) + kLookupOffsetDb;
}

float DetailedRecordValuesData::aWeight(float frequency)
{
    const double f = frequency;
    const double f2 = f * f;
    // This is the A-weighting curve; the +2 dB term brings its gain to about 0 dB at 1 kHz.
    const double ratio = 1.4884e8 * f2 * f2
                         / ((f2 + 424.36) * (f2 + 1.4884e8) * std::sqrt((f2 + 11599.29) * (f2 + 544496.4099999999)));
    return float(20.0 * std::log10(ratio) + 2.0);
}

float DetailedRecordValuesData::dbaValueFor(const QList<float>& levels)
{
    const int count = int(levels.size());
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Bin 0 sits at 0 Hz, where the weight is minus infinity, so it adds nothing to the energy
        // sum. An empty list sums to 0 and returns minus infinity.
        const float weighted = levels[i] + aWeight(weightingFrequency(i, count));
        sum = float(double(sum) + std::pow(10.0, double(weighted) * 0.1));
    }
    return 10.0f * std::log10(sum);
}

float DetailedRecordValuesData::octaveBandLevel(const QList<float>& levels, double centreHz)
{
    const int count = int(levels.size());
    if (count == 0)
        return -std::numeric_limits<float>::infinity();
    const double low = centreHz / std::sqrt(2.0);
    const double high = centreHz * std::sqrt(2.0);
    double power = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const double hz = double(weightingFrequency(i, count));
        // The band is half-open, [centre/√2, centre·√2), so neighbouring octaves never count the
        // same bin. Example: 1000 Hz covers 707.1 to 1414.2 Hz.
        if (hz >= low && hz < high) {
            power += std::pow(10.0, levels[i] / 10.0);
            any = true;
        }
    }
    if (!any) {
        // When no bin falls inside the band, the nearest bin's level is returned unsummed.
        // Example: with 64 bins, about 344.5 Hz apart, the 31.5 Hz band is empty and lround(0.09)
        // selects bin 0.
        const int nearest = std::clamp(int(std::lround(centreHz * count / 22050.0)), 0, count - 1);
        return levels[nearest];
    }
    return float(10.0 * std::log10(power));
}

QPainterPath DetailedRecordValuesData::maxSpectrumPath(const QSizeF& size, float levelOffset) const
{
    const int count = itemsCount();
    const double width = size.width();
    const double height = size.height();
    QList<QPointF> points;
    double lastX = -100;
    // Bins too close to the last point are merged into the next one, which keeps the highest
    // level among them (the smallest y): a maximum curve never draws a peak lower than it was.
    constexpr double kNoMergedBin = std::numeric_limits<double>::infinity();
    double pending = kNoMergedBin;
    for (int i = 0; i < count; ++i) {
        // Bins below 30 Hz are skipped. Example: with 1024 bins, indices 0 and 1 are dropped and
        // index 2 becomes the first point, at x = 0.
        if (22050.0 / count * i < kLowestGraphFrequency)
            continue;
        const double x = xForIndex(i, count, points.isEmpty(), float(width));
        // The level plus offset is mapped onto a 120 dB span measured up from the bottom edge.
        // Example: height 240, level -40 and offset 100 give 60 dB, so y = 120.
        const double y = height - (double(maxArray_[i]) + levelOffset) * height / kGraphRangeDb;
        // The last bin is always kept, so the curve reaches the top frequency even when it is
        // closer than 10 px to the previous point.
        if (x - lastX > kMinimumPointSpacing || i == count - 1) {
            points.append(QPointF(x, std::min(y, pending)));
            lastX = x;
            pending = kNoMergedBin;
        } else {
            pending = std::min(pending, y);
        }
    }
    if (points.isEmpty())
        return {};

    NaturalCubicSpline spline;
    spline.fit(std::vector<QPointF>(points.cbegin(), points.cend()));
    QPainterPath path(QPointF(0, spline.valueAt(0)));
    // The spline is sampled every 2 px from the left edge up to, but not including, the last
    // point's x.
    for (double x = 2; x < points.back().x(); x += 2)
        path.lineTo(x, spline.valueAt(x));
    return path;
}

QImage DetailedRecordValuesData::getGraphImageWithSize(const QSizeF& size, double lineWidth) const
{
    // The image size is rounded to whole pixels and starts transparent, so only the blue maximum
    // curve is opaque.
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::blue, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(maxSpectrumPath(size));
    return image;
}
