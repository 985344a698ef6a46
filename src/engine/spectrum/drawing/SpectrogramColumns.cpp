/*
 * Keeps the spectrogram's ring of columns in one premultiplied RGBA image and fills one column per
 * renderColumn call. setUp sizes and clears the image. renderColumn advances the newest slot, has
 * prepareRowPositions cache the row-to-bin mapping for the current bin count, scale and height,
 * then writes one palette texel per drawable row. texel reads words back by age, and
 * freeSpectrumObjects zeroes every field, so a failed set-up leaves no columns.
 */
#include "engine/spectrum/drawing/SpectrogramColumns.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/drawing/SpectrogramPalette.h"
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"
#include "platform/dsp/VectorMath.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

// For example a height of 100 doubles 2 through 4, 8 .. 64 to 128, and a height of 0 or 1 answers
// 2.
int SpectrogramColumns::getTexBufferSizeForHeight(int height)
{
    int size = 2;
    while (size < height)
        size *= 2;
    return size;
}

bool SpectrogramColumns::setUp(int backingWidth, int backingHeight, const SpectrogramPalette& palette)
{
    freeSpectrumObjects();
    if (backingWidth <= 0 || backingHeight <= 0) {
        // With no area the set-up counts as done but columnCount_ stays 0, so renderColumn and
        // texel return early.
        setUp_ = true;
        return true;
    }
    const int texBufferSize = getTexBufferSizeForHeight(backingHeight);
    // Rounds up so a partial last column still gets a slot: a width of 100 gives (100 + 2) / 3 =
    // 34 columns.
    const int columnCount = (backingWidth + kColumnWidthPixels - 1) / kColumnWidthPixels;
    // The product is taken in qint64 so it cannot overflow int; 34 columns of 128 texels need
    // 17408 bytes.
    if (qint64(columnCount) * texBufferSize * 4 > kMaxStorageBytes)
        return false;
    QImage image(columnCount, texBufferSize, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return false;
    image.fill(Qt::transparent);

    image_ = std::move(image);
    backingWidth_ = backingWidth;
    backingHeight_ = backingHeight;
    texBufferSize_ = texBufferSize;
    columnCount_ = columnCount;
    newestSlot_ = 0;
    preparedBinCount_ = 0;
    setUp_ = true;
    // Runs after the fields are set, since fillColumn writes only backingHeight_ rows of
    // columnCount_ slots; rows above keep the transparent fill.
    clearTextures(palette);
    return true;
}

void SpectrogramColumns::freeSpectrumObjects()
{
    image_ = QImage();
    setUp_ = false;
    backingWidth_ = backingHeight_ = texBufferSize_ = columnCount_ = newestSlot_ = 0;
    preparedBinCount_ = 0;
}

void SpectrogramColumns::clearTextures(const SpectrogramPalette& palette)
{
    const uint32_t texel = palette.clearTexel();
    for (int slot = 0; slot < columnCount_; ++slot)
        fillColumn(slot, texel);
}

void SpectrogramColumns::fillColumn(int slot, uint32_t texel)
{
    for (int row = 0; row < backingHeight_; ++row)
        writeTexel(slot, row, texel);
}

void SpectrogramColumns::writeTexel(int slot, int row, uint32_t texel)
{
    uchar* line = image_.bits() + qsizetype(texBufferSize_ - 1 - row) * image_.bytesPerLine();
    qToLittleEndian(texel, line + qsizetype(slot) * 4);
}

uint32_t SpectrogramColumns::texel(int age, int row) const
{
    if (columnCount_ == 0 || row < 0 || row >= texBufferSize_)
        return 0;
    // The double modulo keeps the slot non-negative when age exceeds newestSlot_: newest 1, age 3
    // and 34 columns give (-2 + 34) % 34 = 32.
    const int slot = ((newestSlot_ - age) % columnCount_ + columnCount_) % columnCount_;
    const uchar* line = image_.constBits() + qsizetype(texBufferSize_ - 1 - row) * image_.bytesPerLine();
    return qFromLittleEndian<uint32_t>(line + qsizetype(slot) * 4);
}

void SpectrogramColumns::prepareRowPositions(size_t binCount, int scaleType)
{
    const bool logarithmic = scaleType == SpectrumAnalysis::Logarithmic;
    // The height test makes a changed drawable height re-prepare even with the same bin count and
    // scale.
    if (binCount == preparedBinCount_ && logarithmic == preparedLogarithmic_ && rowBin_.size() == size_t(backingHeight_))
        return;
    preparedBinCount_ = binCount;
    preparedLogarithmic_ = logarithmic;
    rowBin_.resize(size_t(backingHeight_));
    rowFraction_.resize(size_t(backingHeight_));
    rowMaximumFirst_.resize(size_t(backingHeight_));
    rowMaximumCount_.resize(size_t(backingHeight_));

    const double height = backingHeight_;
    const double hzPerBin = SpectrumPixelMapping::kNyquistHz / double(binCount);
    // Fractional bin position of a (possibly fractional) row.
    const auto positionOf = [&](double row) {
        if (logarithmic) {
            const double frequency = std::pow(10.0, row / (height / SpectrumPixelMapping::kLogSpanDecades)
                                                        + SpectrumPixelMapping::kLog10LowestDrawnHz);
            return frequency / hzPerBin;
        }
        // Example: 1024 bins over 513 rows put row 256 at 1023 * 256 / 512 = 511.5, that is bin
        // 511 with fraction 0.5.
        return backingHeight_ > 1 ? double(binCount - 1) * row / (height - 1) : 0.0;
    };
    for (int row = 0; row < backingHeight_; ++row) {
        const double position = positionOf(row);
        // Clamping to the last bin covers logarithmic rows above it; there bin j + 1 is also the
        // last bin, so any fraction weights one value twice and leaves its level unchanged.
        const double whole = std::min(std::floor(position), double(binCount - 1));
        rowBin_[size_t(row)] = uint32_t(whole);
        rowFraction_[size_t(row)] = position - whole;

        // The row's edges lie half a row either side; it covers the bins from the lower edge
        // (inclusive) to the upper one (exclusive), so neighbouring rows share no bin and leave
        // none out. A row spanning at least one bin shows the strongest of them.
        const double lowerEdge = std::clamp(positionOf(row - 0.5), 0.0, double(binCount));
        const double upperEdge = std::clamp(positionOf(row + 0.5), 0.0, double(binCount));
        const double first = std::ceil(lowerEdge);
        const double end = std::ceil(upperEdge);
        // Example: 1024 bins over 256 linear rows give row 10 the edges 38.11 and 42.12, so it
        // takes the maximum of bins 39 to 42; with fewer bins than linear rows no row spans a bin
        // and all interpolate.
        const bool spansABin = upperEdge - lowerEdge >= 1.0 && end > first;
        rowMaximumFirst_[size_t(row)] = spansABin ? uint32_t(first) : 0;
        rowMaximumCount_[size_t(row)] = spansABin ? uint32_t(end - first) : 0;
    }
}

void SpectrogramColumns::renderColumn(const float* bins, size_t count, int scaleType, const SpectrogramPalette& palette)
{
    // Returning here also keeps prepareRowPositions from seeing a bin count of 0, whose count - 1
    // it uses.
    if (columnCount_ == 0 || count == 0)
        return;
    newestSlot_ = (newestSlot_ + 1) % columnCount_;  // the oldest column becomes the newest
    prepareRowPositions(count, scaleType);
    for (int row = 0; row < backingHeight_; ++row) {
        double level;
        if (const uint32_t covered = rowMaximumCount_[size_t(row)]) {
            const float* first = bins + rowMaximumFirst_[size_t(row)];
            const std::optional<size_t> strongest = VectorMath::indexOfFirstMaximum(first, covered, -kInfinity);
            const float value = strongest ? first[*strongest] : first[0];  // all NaN or -inf: the first
            level = SpectrogramPalette::levelForValues(value, value, 0.0);
        } else {
            const uint32_t j = rowBin_[size_t(row)];
            const float a = bins[j];
            // At the last bin j + 1 would step past the bins, so it is held at count - 1.
            const float b = bins[std::min<size_t>(j + 1, count - 1)];
            level = SpectrogramPalette::levelForValues(a, b, rowFraction_[size_t(row)]);
        }
        writeTexel(newestSlot_, row, palette.texelForLevel(level));
    }
}
