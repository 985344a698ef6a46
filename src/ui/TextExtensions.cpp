#include "ui/TextExtensions.h"

#include <QFontMetricsF>

#include <cmath>

namespace TextExtensions {

QSizeF textSizeWithFont(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text).size();
}

namespace {

// Control height for the half of a segment next to the data point at `y` whose other end is the
// midpoint at `midY`: the average, moved by its distance from y towards y.
double controlY(double y, double midY)
{
    const double g = (y + midY) * 0.5;
    if (midY < y)
        return g + std::abs(y - g);
    if (midY > y)
        return g - std::abs(y - g);
    return g;
}

}  // namespace

QPainterPath QuadCurvePath::toPainterPath() const
{
    QPainterPath path;
    if (!start)
        return path;
    path.moveTo(*start);
    for (const Segment& segment : segments) {
        if (segment.isLine)
            path.lineTo(segment.end);
        else
            path.quadTo(segment.control, segment.end);
    }
    return path;
}

QuadCurvePath quadCurvedPathWithPoints(const QVector<QPointF>& points)
{
    QuadCurvePath path;
    if (points.isEmpty())
        return path;
    path.start = points.first();
    if (points.size() == 2) {
        path.segments.push_back({true, {}, points[1]});
        return path;
    }
    for (int i = 1; i < points.size(); ++i) {
        const QPointF p = points[i - 1];
        const QPointF q = points[i];
        const QPointF m = (p + q) * 0.5;
        path.segments.push_back({false, QPointF((p.x() + m.x()) * 0.5, controlY(p.y(), m.y())), m});
        path.segments.push_back({false, QPointF((q.x() + m.x()) * 0.5, controlY(q.y(), m.y())), q});
    }
    return path;
}

}  // namespace TextExtensions
