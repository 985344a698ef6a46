/*
 * Measures, trims and paints a ShapeLayer polyline, and builds arc polylines for such layers.
 * strokedPath walks the path by cumulative length to cut out the strokeStart..strokeEnd share, and
 * paint draws the fill, the full tick segments and then that cut part.
 */
#include "ui/ShapeLayer.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

double ShapeLayer::length() const
{
    double total = 0;
    // A path of zero or one point has length 0.
    for (qsizetype i = 1; i < path.size(); ++i)
        total += QLineF(path[i - 1], path[i]).length();
    return total;
}

QPolygonF ShapeLayer::strokedPath() const
{
    const double from = std::clamp(strokeStart, 0.0, 1.0);
    const double to = std::clamp(strokeEnd, 0.0, 1.0);
    if (path.isEmpty() || to <= from)
        return {};
    const double total = length();
    const double startLength = from * total;
    const double endLength = to * total;

    QPolygonF stroked;
    double walked = 0;
    // Example: path (0,0),(10,0),(10,10) with 0.25..0.75 gives lengths 5..15 and the result
    // (5,0),(10,0),(10,5).
    for (qsizetype i = 1; i < path.size(); ++i) {
        const QLineF segment(path[i - 1], path[i]);
        const double segmentLength = segment.length();
        const double segmentEnd = walked + segmentLength;
        // Zero-length segments are skipped, so the divisions below never divide by zero.
        if (segmentEnd >= startLength && walked <= endLength && segmentLength > 0) {
            if (stroked.isEmpty())
                stroked << segment.pointAt((startLength - walked) / segmentLength);
            stroked << segment.pointAt((std::min(endLength, segmentEnd) - walked) / segmentLength);
        }
        walked = segmentEnd;
        if (walked > endLength)
            break;
    }
    // A one-point path, or one whose points all coincide, yields its first point, which paint
    // draws as a dot.
    if (stroked.isEmpty())
        stroked << path.first();
    return stroked;
}

void ShapeLayer::paint(QPainter& painter) const
{
    // Filling needs at least three points and comes first, so the stroke lies on top.
    if (!fillColor.isNull() && path.size() > 2) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fillColor.resolved());
        painter.drawPolygon(path);
    }
    if (strokeColor.isNull())
        return;
    QPen pen(strokeColor.resolved(), lineWidth);
    pen.setCapStyle(roundLineCap ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QLineF& segment : segments)
        painter.drawLine(segment);
    const QPolygonF stroked = strokedPath();
    if (stroked.isEmpty())
        return;
    if (stroked.boundingRect().size().isNull())  // every point the same: a dot
        painter.drawPoint(stroked.first());
    else
        painter.drawPolyline(stroked);
}

QPolygonF arcPoints(QPointF centre, double radius, double startDegrees, double endDegrees, bool clockwise)
{
    double sweep = endDegrees - startDegrees;
    // Normalises the sweep to the direction: clockwise from 270 to 0 gives 90, counterclockwise
    // from 0 to 90 gives -270, equal angles give 0.
    if (clockwise) {
        while (sweep < 0)
            sweep += 360;
    } else {
        while (sweep > 0)
            sweep -= 360;
    }
    // One step per started degree, at least one: a 90-degree sweep gives 91 points.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep))));
    QPolygonF points;
    points.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double radians = (startDegrees + sweep * i / steps) * M_PI / 180.0;
        points << QPointF(centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians));
    }
    return points;
}
