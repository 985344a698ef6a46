/*
 * Paints a graph frame and the spectrogram columns with QPainter, leaving out each point that is
 * not finite instead of giving up on the frame. paintGraph paints in a fixed order: hold fills,
 * maximum fill and line, minimum fill and line, bars, the main fill and line, then the markers.
 * Fills and bars are painted without antialiasing and lines with it. strokeLine, strokeLines and
 * fillStrip filter points into the reused segments_ and polygon_ buffers. noteNotFinite warns only
 * once for the life of each SpectrumPainter. The caller must set the painter's transform first
 * with useDrawableCoordinates or useDrawablePixels.
 */
#include "engine/spectrum/SpectrumPainter.h"

#include <QLoggingCategory>
#include <QPainter>

#include <cmath>

#include "engine/spectrum/drawing/SpectrogramColumns.h"
#include "engine/spectrum/drawing/SpectrumGraphFrame.h"

Q_LOGGING_CATEGORY(lcSpectrumPainter, "sonarium.spectrum.drawing")

namespace {

bool isFinite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QPen linePen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace

// After the scale to drawable pixels, the origin moves to the bottom and y is negated, so y 0 is
// the plot's bottom edge: with backingHeight 600, drawable y 100 lands 500 pixels below the top.
void SpectrumPainter::useDrawableCoordinates(QPainter& painter, double devicePixelRatio, int backingHeight)
{
    useDrawablePixels(painter, devicePixelRatio);
    painter.translate(0, backingHeight);
    painter.scale(1, -1);
}

void SpectrumPainter::useDrawablePixels(QPainter& painter, double devicePixelRatio)
{
    // The transform is reset first, so repeated calls do not compound the scale.
    painter.resetTransform();
    painter.scale(1.0 / devicePixelRatio, 1.0 / devicePixelRatio);
}

void SpectrumPainter::noteNotFinite()
{
    if (loggedNotFinite_)
        return;
    qCWarning(lcSpectrumPainter) << "Spectrum points that are not finite numbers were left out of the plot";
    loggedNotFinite_ = true;
}

void SpectrumPainter::paintGraph(QPainter& painter, const SpectrumGraphFrame& frame)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    fillStrip(painter, frame.holdBandFill.strip, frame.holdBandFill.color);
    fillStrip(painter, frame.maximumFill.strip, frame.maximumFill.color);
    painter.setRenderHint(QPainter::Antialiasing, true);
    strokeLine(painter, frame.maximumLine);
    painter.setRenderHint(QPainter::Antialiasing, false);
    fillStrip(painter, frame.minimumFill.strip, frame.minimumFill.color);
    painter.setRenderHint(QPainter::Antialiasing, true);
    strokeLine(painter, frame.minimumLine);

    const SpectrumBarsLayout& bars = frame.bars.layout;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The highlighted bar is skipped here and painted after the loop in maxBarColor, so it lies
    // over its neighbours.
    for (size_t k = 0; k < bars.bars.size(); ++k) {
        if (k == bars.highlighted)
            continue;
        const SpectrumBarRect& bar = bars.bars[k];
        if (!std::isfinite(bar.top)) {
            noteNotFinite();
            continue;
        }
        // The rectangle is normalized because a bar whose top is below the baseline gives a
        // negative height.
        painter.fillRect(QRectF(bar.left, 0, bar.right - bar.left, bar.top).normalized(), frame.bars.color);
    }
    if (bars.highlighted && std::isfinite(bars.bars[*bars.highlighted].top)) {
        const SpectrumBarRect& bar = bars.bars[*bars.highlighted];
        painter.fillRect(QRectF(bar.left, 0, bar.right - bar.left, bar.top).normalized(), frame.bars.maxBarColor);
    }
    fillStrip(painter, frame.mainFill.strip, frame.mainFill.color);

    painter.setRenderHint(QPainter::Antialiasing, true);
    strokeLines(painter, bars.planks, linePen(frame.bars.planchesColor, frame.bars.plankWidth));
    strokeLine(painter, frame.mainLine);
    strokeLines(painter, frame.peakMarker.lines, linePen(frame.peakMarker.color, frame.peakMarker.width));
    strokeLines(painter, frame.touchMarker.lines, linePen(frame.touchMarker.color, frame.touchMarker.width));
}

void SpectrumPainter::strokeLine(QPainter& painter, const SpectrumGraphFrame::Line& line)
{
    // A line of fewer than two points has no segment to draw.
    if (!line.points || line.points->size() < 2)
        return;
    // A line strip is drawn segment by segment, without joins: a wide antialiased polyline
    // would be stroked as one self-overlapping outline, which costs ten times more.
    segments_.clear();
    for (size_t i = 1; i < line.points->size(); ++i) {
        const QPointF& from = (*line.points)[i - 1];
        const QPointF& to = (*line.points)[i];
        if (isFinite(from) && isFinite(to))
            segments_.emplace_back(from, to);
        else
            noteNotFinite();
    }
    painter.setPen(linePen(line.color, line.width));
    painter.drawLines(segments_.data(), int(segments_.size()));
}

void SpectrumPainter::strokeLines(QPainter& painter, const std::vector<QLineF>& lines, const QPen& pen)
{
    segments_.clear();
    for (const QLineF& line : lines) {
        if (isFinite(line.p1()) && isFinite(line.p2()))
            segments_.push_back(line);
        else
            noteNotFinite();
    }
    if (segments_.empty())
        return;
    painter.setPen(pen);
    painter.drawLines(segments_.data(), int(segments_.size()));
}

void SpectrumPainter::fillStrip(QPainter& painter, const std::vector<QPointF>& strip, const QColor& color)
{
    // The strip pairs (x, lower y), (x, upper y); its outline runs along the upper points and
    // back along the lower ones. The winding rule fills both sides where the curves cross, as
    // the strip's triangles do.
    // A pair with a point that is not finite splits the strip into runs filled one by one.
    const size_t pairs = strip.size() / 2;
    // Without a pen the filled outline is not widened by a stroke.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    size_t runStart = 0;
    // The loop runs up to and including pairs, so the last run is filled at i == pairs; with 5
    // pairs and pair 2 not finite, pairs 0..1 and 3..4 are filled separately.
    for (size_t i = 0; i <= pairs; ++i) {
        if (i < pairs && isFinite(strip[2 * i]) && isFinite(strip[2 * i + 1]))
            continue;
        if (i < pairs)
            noteNotFinite();
        fillPolygonOfPairs(painter, strip, runStart, i);
        runStart = i + 1;
    }
    painter.setBrush(Qt::NoBrush);
}

void SpectrumPainter::fillPolygonOfPairs(QPainter& painter, const std::vector<QPointF>& strip, size_t firstPair,
                                         size_t endPair)
{
    // A run needs at least two pairs to enclose any area.
    if (endPair < firstPair + 2)
        return;
    polygon_.clear();
    // Upper points go forward and lower points backward: pairs 0..2 give the outline u0, u1, u2,
    // l2, l1, l0.
    for (size_t i = firstPair; i < endPair; ++i)
        polygon_.push_back(strip[2 * i + 1]);
    for (size_t i = endPair; i-- > firstPair;)
        polygon_.push_back(strip[2 * i]);
    painter.drawPolygon(polygon_.data(), int(polygon_.size()), Qt::WindingFill);
}

void SpectrumPainter::paintSpectrogram(QPainter& painter, const SpectrogramColumns& columns)
{
    const int count = columns.columnCount();
    if (count == 0)
        return;
    const int width = columns.backingWidth();
    const int height = columns.backingHeight();
    const int step = SpectrogramColumns::kColumnWidthPixels;
    // The source rectangle starts at this row, so only the bottom `height` rows of the image are
    // shown.
    const int firstVisibleLine = columns.texBufferSize() - height;  // rows above the drawable are never shown

    // Storage is a ring: from the oldest column (the slot after the newest) to the end of the
    // image, then from the start to the newest, left to right on screen.
    const int oldestSlot = (columns.newestSlot() + 1) % count;
    // With fewer columns than fill the width, the block is right-aligned and the space on its left
    // stays empty.
    const int leftEdge = width - step * count;
    const auto drawSlots = [&](int firstSlot, int slotCount, int screenColumn) {
        if (slotCount <= 0)
            return;
        const QRectF target(leftEdge + step * screenColumn, 0, step * slotCount, height);
        painter.drawImage(target, columns.image(), QRectF(firstSlot, firstVisibleLine, slotCount, height));
    };
    // Without smoothing, each one-pixel source column stretches to a solid block `step` pixels
    // wide.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawSlots(oldestSlot, count - oldestSlot, 0);
    drawSlots(0, oldestSlot, count - oldestSlot);
}
