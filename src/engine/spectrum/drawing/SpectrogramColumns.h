#pragma once
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

class SpectrogramPalette;

// The scrolling spectrogram: ceil(W / 3) columns, each one texel wide and drawn 3 pixels wide,
// newest at the right edge. A new column reuses the oldest column's storage, so old columns are
// never redrawn into, only moved 3 pixels to the left per new column.
//
// Each column holds `texBufferSize` texels (the smallest power of two that is at least the
// drawable height and at least 2); texel row r is pixel row r from the bottom, and rows at and
// above the drawable height stay transparent. An empty column is the palette's first stop up to
// the drawable height.
//
// Row r of a new column stands at a fractional position c(r) among the C calibrated bins:
//   logarithmic: f = 10^(r / (H / log10(22050 / 30)) + log10 30), c = f / (22050 / C)
//                (30 Hz at the bottom row, 22050 Hz at the top);
//   otherwise:   c = (C - 1) r / (H - 1).
// Its edges are c(r - 1/2) and c(r + 1/2), clamped to 0 .. C. A row whose edges are at least one
// bin apart shows the strongest bin from its lower edge (inclusive) to its upper one (exclusive),
// so a one-bin tone shows in exactly one row however many bins a row covers (large FFT sizes).
// A narrower row interpolates bins floor(c) and the next one (the last bin at the top) by the
// fraction of c.
//
// The columns live in one image, one pixel column per spectrogram column, in storage order
// (a ring); pixel line T - 1 - r holds texel row r. Storage is made when set up and when the
// bin count or scale changes, never per column.
//
// Main thread (owned by the plot).
class SpectrogramColumns {
public:
    static constexpr int kColumnWidthPixels = 3;
    /// Most bytes the columns may take (a 16384 x 16384 pixel drawable needs 176 MiB).
    static constexpr qint64 kMaxStorageBytes = 256LL * 1024 * 1024;

    /// 2, doubled while below `height`.
    static int getTexBufferSizeForHeight(int height);

    /// Makes the columns for a drawable of `backingWidth` x `backingHeight` pixels, each filled
    /// with the palette's first stop. Answers false (and keeps nothing) when the storage would
    /// exceed kMaxStorageBytes or cannot be had; a drawable without area makes no columns and
    /// answers true.
    bool setUp(int backingWidth, int backingHeight, const SpectrogramPalette& palette);
    /// Drops the columns.
    void freeSpectrumObjects();
    bool isSetUp() const { return setUp_; }

    /// Refills every column with the palette's first stop (the scale changed).
    void clearTextures(const SpectrogramPalette& palette);

    /// Makes the oldest column the newest and fills it from `count` calibrated bin levels (dB).
    /// Nothing happens without columns or without bins.
    void renderColumn(const float* bins, size_t count, int scaleType, const SpectrogramPalette& palette);

    int columnCount() const { return columnCount_; }
    int texBufferSize() const { return texBufferSize_; }
    int backingWidth() const { return backingWidth_; }
    int backingHeight() const { return backingHeight_; }

    /// The packed texel (SpectrogramPalette) of the column `age` columns older than the newest,
    /// at row `row` from the bottom; 0 without columns or outside the column.
    uint32_t texel(int age, int row) const;

    /// Storage slot of the newest column; the column `age` older is at slot (newest - age)
    /// modulo columnCount(). Its pixels span x = W - 3 (age + 1) .. W - 3 age.
    int newestSlot() const { return newestSlot_; }
    /// The columns as pixels (RGBA bytes, premultiplied), one pixel column per slot.
    const QImage& image() const { return image_; }

private:
    void fillColumn(int slot, uint32_t texel);
    void writeTexel(int slot, int row, uint32_t texel);
    void prepareRowPositions(size_t binCount, int scaleType);

    bool setUp_ = false;
    int backingWidth_ = 0;
    int backingHeight_ = 0;
    int texBufferSize_ = 0;
    int columnCount_ = 0;
    int newestSlot_ = 0;
    QImage image_;

    // Fractional bin position of every row, prepared per bin count and scale.
    size_t preparedBinCount_ = 0;
    bool preparedLogarithmic_ = false;
    std::vector<uint32_t> rowBin_;
    std::vector<double> rowFraction_;
    // The bins a row covers when it covers at least one: first and count (0: interpolate).
    std::vector<uint32_t> rowMaximumFirst_;
    std::vector<uint32_t> rowMaximumCount_;
};
