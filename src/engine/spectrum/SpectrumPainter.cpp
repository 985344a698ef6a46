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

bool allFinite(const std::vector<QPointF>& points)
{
    return std::all_of(points.begin(), points.end(), isFinite);
}

bool allFinite(const std::vector<QLineF>& lines)
{
    return std::all_of(lines.begin(), lines.end(), [](const QLineF& l) { return isFinite(l.p1()) && isFinite(l.p2()); });
}

QPen linePen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void strokeLines(QPainter& painter, const SpectrumGraphFrame::Lines& lines)
{
    if (lines.lines.empty())
        return;
    painter.setPen(linePen(lines.color, lines.width));
    painter.drawLines(lines.lines.data(), int(lines.lines.size()));
}

}  // namespace

void SpectrumPainter::useDrawableCoordinates(QPainter& painter, double devicePixelRatio, int backingHeight)
{
    useDrawablePixels(painter, devicePixelRatio);
    painter.translate(0, backingHeight);
    painter.scale(1, -1);
}

void SpectrumPainter::useDrawablePixels(QPainter& painter, double devicePixelRatio)
{
    painter.resetTransform();
    painter.scale(1.0 / devicePixelRatio, 1.0 / devicePixelRatio);
}

bool SpectrumPainter::isDrawable(const SpectrumGraphFrame& frame)
{
    const auto lineFinite = [](const SpectrumGraphFrame::Line& line) { return !line.points || allFinite(*line.points); };
    const bool finite = allFinite(frame.holdBandFill.strip) && allFinite(frame.maximumFill.strip)
                        && lineFinite(frame.maximumLine) && allFinite(frame.minimumFill.strip)
                        && lineFinite(frame.minimumLine) && allFinite(frame.mainFill.strip) && lineFinite(frame.mainLine)
                        && allFinite(frame.bars.layout.planks) && allFinite(frame.peakMarker.lines)
                        && allFinite(frame.touchMarker.lines)
                        && std::all_of(frame.bars.layout.bars.begin(), frame.bars.layout.bars.end(),
                                       [](const SpectrumBarRect& bar) { return std::isfinite(bar.top); });
    if (!finite && !loggedNotFinite_) {
        qCWarning(lcSpectrumPainter) << "Spectrum frame not drawn: it holds levels that are not finite numbers";
        loggedNotFinite_ = true;
    }
    return finite;
}

void SpectrumPainter::paintGraph(QPainter& painter, const SpectrumGraphFrame& frame)
{
    if (!isDrawable(frame))
        return;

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
    for (size_t k = 0; k < bars.bars.size(); ++k) {
        if (k == bars.highlighted)
            continue;
        const SpectrumBarRect& bar = bars.bars[k];
        painter.fillRect(QRectF(bar.left, 0, bar.right - bar.left, bar.top).normalized(), frame.bars.color);
    }
    if (bars.highlighted) {
        const SpectrumBarRect& bar = bars.bars[*bars.highlighted];
        painter.fillRect(QRectF(bar.left, 0, bar.right - bar.left, bar.top).normalized(), frame.bars.maxBarColor);
    }
    fillStrip(painter, frame.mainFill.strip, frame.mainFill.color);

    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!bars.planks.empty()) {
        painter.setPen(linePen(frame.bars.planchesColor, frame.bars.plankWidth));
        painter.drawLines(bars.planks.data(), int(bars.planks.size()));
    }
    strokeLine(painter, frame.mainLine);
    strokeLines(painter, frame.peakMarker);
    strokeLines(painter, frame.touchMarker);
}

void SpectrumPainter::strokeLine(QPainter& painter, const SpectrumGraphFrame::Line& line)
{
    if (!line.points || line.points->size() < 2)
        return;
    // A line strip is drawn segment by segment, without joins: a wide antialiased polyline
    // would be stroked as one self-overlapping outline, which costs ten times more.
    segments_.clear();
    for (size_t i = 1; i < line.points->size(); ++i)
        segments_.emplace_back((*line.points)[i - 1], (*line.points)[i]);
    painter.setPen(linePen(line.color, line.width));
    painter.drawLines(segments_.data(), int(segments_.size()));
}

void SpectrumPainter::fillStrip(QPainter& painter, const std::vector<QPointF>& strip, const QColor& color)
{
    // The strip pairs (x, lower y), (x, upper y); its outline runs along the upper points and
    // back along the lower ones. The winding rule fills both sides where the curves cross, as
    // the strip's triangles do.
    const size_t pairs = strip.size() / 2;
    if (pairs < 2)
        return;
    polygon_.clear();
    for (size_t i = 0; i < pairs; ++i)
        polygon_.push_back(strip[2 * i + 1]);
    for (size_t i = pairs; i-- > 0;)
        polygon_.push_back(strip[2 * i]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(polygon_.data(), int(polygon_.size()), Qt::WindingFill);
    painter.setBrush(Qt::NoBrush);
}

void SpectrumPainter::paintSpectrogram(QPainter& painter, const SpectrogramColumns& columns)
{
    const int count = columns.columnCount();
    if (count == 0)
        return;
    const int width = columns.backingWidth();
    const int height = columns.backingHeight();
    const int step = SpectrogramColumns::kColumnWidthPixels;
    const int firstVisibleLine = columns.texBufferSize() - height;  // rows above the drawable are never shown

    // Storage is a ring: from the oldest column (the slot after the newest) to the end of the
    // image, then from the start to the newest, left to right on screen.
    const int oldestSlot = (columns.newestSlot() + 1) % count;
    const int leftEdge = width - step * count;
    const auto drawSlots = [&](int firstSlot, int slotCount, int screenColumn) {
        if (slotCount <= 0)
            return;
        const QRectF target(leftEdge + step * screenColumn, 0, step * slotCount, height);
        painter.drawImage(target, columns.image(), QRectF(firstSlot, firstVisibleLine, slotCount, height));
    };
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawSlots(oldestSlot, count - oldestSlot, 0);
    drawSlots(0, oldestSlot, count - oldestSlot);
}
