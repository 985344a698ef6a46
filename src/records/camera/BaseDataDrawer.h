#pragma once
#include <QDateTime>
#include <QFont>
#include <QSizeF>

#include <atomic>
#include <functional>

#include "records/camera/OverlayCanvas.h"
#include "records/camera/snmDataDrawer.h"

/// What the three overlay styles share: clearing and painting the two kinds of target, the
/// layout cache, and the current value with its weighting label.
///
/// Layout, in the overlay's bottom-left coordinates of a W × H target: the band height B and the
/// value font size P are computed on the first paint and again only when the target size
/// changes. The value ("%d" of the current reading) is drawn at (20, y0) in size P; the
/// weighting label (the stored "weighting" text, "dBA" when there is none) in the bold face of
/// 0.33 × P at x = Wd + 45, where Wd is the width of as many "8" as the value has characters
/// (minus 15 for three), recomputed only when that count changes, and at the baseline
/// y0 + 0.67 × D − 3 (D the value's ink height), moved only when it would move by more than 25.
/// Both rules keep the label still while the digits change.
///
/// Threads: see snmDataDrawer. The layout cache belongs to the thread that paints.
class BaseDataDrawer : public snmDataDrawer {
public:
    /// The clock of the overlay's date and elapsed-time texts (tests fix it).
    using Clock = std::function<QDateTime()>;

    void drawDataToContext(const VideoOverlayData& data, QImage& bitmap) override;
    QImage drawDataToImage(const VideoOverlayData& data, const QImage& photo) override;
    bool imageCaptureMode() const override { return imageCaptureMode_.load(); }
    void setImageCaptureMode(bool capturing) override { imageCaptureMode_.store(capturing); }

    void setClock(Clock clock) { clock_ = std::move(clock); }

    /// Paints the style onto `context` (the steps a test reads from a recording canvas).
    void modifyContext(OverlayCanvas& context, const VideoOverlayData& data);

    /// The layout cache (tests read it).
    QSizeF lastKnownSize() const { return lastKnownSize_; }
    int lastKnownDigitsLength() const { return lastKnownDigitsLength_; }
    double dbaYPosition() const { return dbaYPosition_; }
    double overlayHeight() const { return overlayHeight_; }
    double possibleFontSize() const { return possibleFontSize_; }
    double lastKnownWidth() const { return lastKnownWidth_; }

protected:
    /// Where a style puts the current value: its baseline y0 and the height its font is fitted to.
    struct StyleLayout {
        double valueBaseline = 0;
        double fittingHeight = 0;
    };
    /// The band height B for `inkHeightOfZero` (s, the ink height of "0" in the standard font).
    virtual double bandHeightFor(double inkHeightOfZero) const = 0;
    /// Paints the band and the style's own lines for band height `band`; answers the value layout.
    virtual StyleLayout paintStyle(OverlayCanvas& context, const VideoOverlayData& data, double inkHeightOfZero,
                                   double band) = 0;
    /// The font of the current value at `size`.
    virtual QFont valueFont(double size) const;
    /// Painted after the value and its label (the hashtag of two styles).
    virtual void paintAfterValue(OverlayCanvas& context) { (void)context; }

    /// Now, by the drawer's clock.
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
    /// The hashtag line: bold 35, white at alpha 0.6, at (8, 8).
    static void paintHashtag(OverlayCanvas& context);

    /// Copies the capture mode into a fresh instance (layout cache empty).
    template <typename Style>
    std::unique_ptr<snmDataDrawer> copyOf() const
    {
        auto copy = std::make_unique<Style>();
        copy->setImageCaptureMode(imageCaptureMode());
        copy->setClock(clock_);
        return copy;
    }

private:
    void paintValueAndLabel(OverlayCanvas& context, const VideoOverlayData& data, const StyleLayout& layout);

    std::atomic<bool> imageCaptureMode_{false};
    Clock clock_;
    QSizeF lastKnownSize_;
    int lastKnownDigitsLength_ = 0;
    double dbaYPosition_ = 0;
    double overlayHeight_ = 0;
    double possibleFontSize_ = 0;
    double lastKnownWidth_ = 0;
};
