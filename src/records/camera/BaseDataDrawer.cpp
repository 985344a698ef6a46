/*
 * Paints the meter reading over a video frame bitmap or a photo through one shared sequence,
 * leaving the band and each style's own lines to subclasses. drawDataToContext clears the reused
 * video bitmap and paints nothing while image capture mode is set; drawDataToImage paints onto a
 * premultiplied copy of the photo. modifyContext refreshes the cached band height before asking
 * the style for its layout and fits the value's font size after it, then draws the value, the
 * weighting label and whatever the style adds last.
 */
#include "records/camera/BaseDataDrawer.h"

#include <QPainter>

#include <cmath>

#include "platform/foundation/UserDefaults.h"
#include "records/camera/VideoOverlayData.h"
#include "records/camera/snmContextDrawer.h"

namespace {
constexpr double kBaseDrawerStandardSize = 35;
constexpr double kBaseDrawerValueX = 20;
constexpr double kBaseDrawerLabelGap = 45;
constexpr double kBaseDrawerLabelScale = 0.33;
constexpr double kBaseDrawerLabelRise = 0.67;
constexpr double kBaseDrawerLabelSettle = 25;  // the label moves only by more than this

/// The stored weighting when it is text, else "dBA".
QString weightingLabel()
{
    // Any stored value that is not a string, including no value at all, falls back to "dBA".
    const QVariant stored = UserDefaults::standard().objectForKey(QStringLiteral("weighting"));
    if (stored.typeId() == QMetaType::QString)
        return stored.toString();
    return QStringLiteral("dBA");
}
}  // namespace

void BaseDataDrawer::drawDataToContext(const VideoOverlayData& data, QImage& bitmap)
{
    OverlayCanvas::useOverlayResolution(bitmap);
    // Cleared on every call, before the capture-mode check, so the bitmap never keeps the previous
    // frame's overlay.
    bitmap.fill(Qt::transparent);
    if (imageCaptureMode())
        return;
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    OverlayCanvas canvas(&bitmap, bitmap.size(), &painter, nullptr);
    modifyContext(canvas, data);
}

QImage BaseDataDrawer::drawDataToImage(const VideoOverlayData& data, const QImage& photo)
{
    // The painter works on a converted copy, so the caller's photo is left as it was.
    QImage composed = photo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    OverlayCanvas::useOverlayResolution(composed);
    QPainter painter(&composed);
    painter.setRenderHint(QPainter::TextAntialiasing);
    OverlayCanvas canvas(&composed, composed.size(), &painter, nullptr);
    modifyContext(canvas, data);
    return composed;
}

void BaseDataDrawer::modifyContext(OverlayCanvas& context, const VideoOverlayData& data)
{
    const double inkHeightOfZero = snmContextDrawer::sizeOfLineWithText(context, QStringLiteral("0"), kBaseDrawerStandardSize).height();
    // Zero caches mean nothing has been painted yet, and a size change invalidates them too. The
    // band height must be known before paintStyle, while the font size needs the layout's fitting
    // height, so it is fitted only after.
    const bool stale = overlayHeight_ == 0 || possibleFontSize_ == 0 || context.size() != lastKnownSize_;
    if (stale)
        overlayHeight_ = bandHeightFor(inkHeightOfZero);
    const StyleLayout layout = paintStyle(context, data, inkHeightOfZero, overlayHeight_);
    // The font is fitted to the value shown on this paint; later values with more characters keep
    // that size until the target size changes.
    if (stale)
        possibleFontSize_ = snmContextDrawer::perfectFontSizeOfText(context, QString::number(data.currentValue), layout.fittingHeight);
    paintValueAndLabel(context, data, layout);
    paintAfterValue(context);
    lastKnownSize_ = context.size();
}

QFont BaseDataDrawer::valueFont(double size) const
{
    return snmContextDrawer::overlayFont(size);
}

void BaseDataDrawer::paintValueAndLabel(OverlayCanvas& context, const VideoOverlayData& data, const StyleLayout& layout)
{
    const QString value = QString::number(data.currentValue);
    const double valueInkHeight = snmContextDrawer::drawAttributedText(context, value, valueFont(possibleFontSize_), Qt::white,
                                                                       {kBaseDrawerValueX, layout.valueBaseline},
                                                                       OverlayTextAlignment::Left)
                                      .height();
    // Width cache keyed on character count: 65 then 72 reuses the width of "88", while 100
    // measures "888" and then subtracts 15.
    if (value.size() != lastKnownDigitsLength_) {
        lastKnownDigitsLength_ = int(value.size());
        lastKnownWidth_ = snmContextDrawer::widthOfAttributedText(context, QString(lastKnownDigitsLength_, QLatin1Char('8')),
                                                                  valueFont(possibleFontSize_));
        if (lastKnownDigitsLength_ == 3)
            lastKnownWidth_ -= 15;
    }
    // Example: with 100 cached, a new labelY of 120 keeps 100 (a move of 20), while 130 moves it
    // to 130. The cache starts at 0, so the first paint sets it unless labelY lies within 25 of 0.
    const double labelY = layout.valueBaseline + kBaseDrawerLabelRise * valueInkHeight - 3;
    if (std::abs(labelY - dbaYPosition_) > kBaseDrawerLabelSettle)
        dbaYPosition_ = labelY;
    // The weighting is read on each paint, so a changed setting shows on the next repaint.
    snmContextDrawer::drawAttributedText(context, weightingLabel(), snmContextDrawer::overlayFont(kBaseDrawerLabelScale * possibleFontSize_),
                                         Qt::white, {lastKnownWidth_ + kBaseDrawerLabelGap, dbaYPosition_}, OverlayTextAlignment::Left);
}

void BaseDataDrawer::paintHashtag(OverlayCanvas& context)
{
    snmContextDrawer::drawAttributedText(context, QStringLiteral("#SonariumPro"), snmContextDrawer::overlayFont(kBaseDrawerStandardSize),
                                         QColor::fromRgbF(1, 1, 1, 0.6), {8, 8}, OverlayTextAlignment::Left);
}
