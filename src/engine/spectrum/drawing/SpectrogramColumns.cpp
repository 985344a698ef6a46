#include "engine/spectrum/drawing/SpectrogramColumns.h"

#include <QtEndian>

#include <cmath>

#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/drawing/SpectrogramPalette.h"
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"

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
        setUp_ = true;
        return true;
    }
    const int texBufferSize = getTexBufferSizeForHeight(backingHeight);
    const int columnCount = (backingWidth + kColumnWidthPixels - 1) / kColumnWidthPixels;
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
    const int slot = ((newestSlot_ - age) % columnCount_ + columnCount_) % columnCount_;
    const uchar* line = image_.constBits() + qsizetype(texBufferSize_ - 1 - row) * image_.bytesPerLine();
    return qFromLittleEndian<uint32_t>(line + qsizetype(slot) * 4);
}

void SpectrogramColumns::prepareRowPositions(size_t binCount, int scaleType)
{
    const bool logarithmic = scaleType == SpectrumAnalysis::Logarithmic;
    if (binCount == preparedBinCount_ && logarithmic == preparedLogarithmic_ && rowBin_.size() == size_t(backingHeight_))
        return;
    preparedBinCount_ = binCount;
    preparedLogarithmic_ = logarithmic;
    rowBin_.resize(size_t(backingHeight_));
    rowFraction_.resize(size_t(backingHeight_));

    const double height = backingHeight_;
    const double hzPerBin = SpectrumPixelMapping::kNyquistHz / double(binCount);
    for (int row = 0; row < backingHeight_; ++row) {
        double position;
        if (logarithmic) {
            const double frequency = std::pow(10.0, row / (height / SpectrumPixelMapping::kLogSpanDecades)
                                                        + SpectrumPixelMapping::kLog10LowestDrawnHz);
            position = frequency / hzPerBin;
        } else {
            position = backingHeight_ > 1 ? double(binCount - 1) * row / (height - 1) : 0.0;
        }
        const double whole = std::min(std::floor(position), double(binCount - 1));
        rowBin_[size_t(row)] = uint32_t(whole);
        rowFraction_[size_t(row)] = position - whole;
    }
}

void SpectrogramColumns::renderColumn(const float* bins, size_t count, int scaleType, const SpectrogramPalette& palette)
{
    if (columnCount_ == 0 || count == 0)
        return;
    newestSlot_ = (newestSlot_ + 1) % columnCount_;  // the oldest column becomes the newest
    prepareRowPositions(count, scaleType);
    for (int row = 0; row < backingHeight_; ++row) {
        const uint32_t j = rowBin_[size_t(row)];
        const float a = bins[j];
        const float b = bins[std::min<size_t>(j + 1, count - 1)];
        writeTexel(newestSlot_, row, palette.texelForLevel(SpectrogramPalette::levelForValues(a, b, rowFraction_[size_t(row)])));
    }
}
