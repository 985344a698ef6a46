#pragma once
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <optional>

/// Text and path helpers. Any thread (text measurement uses the font database: main thread in
/// practice).
namespace TextExtensions {

/// The size of `text` drawn on one line per paragraph with `font` alone, in points.
QSizeF textSizeWithFont(const QString& text, const QFont& font);

/// A path of straight and quadratic segments, kept as values so its control points can be read.
struct QuadCurvePath {
    struct Segment {
        bool isLine;
        QPointF control;  ///< unused for a line
        QPointF end;
    };
    std::optional<QPointF> start;  ///< none for an empty path
    QVector<Segment> segments;

    QPainterPath toPainterPath() const;
};

/// A smooth curve through `points`: a line for two points, and for more two quadratic halves per
/// segment that meet at its midpoint, with control points at the height of the data point they
/// belong to (horizontal tangents at every point). One point gives a lone start; none an empty
/// path.
QuadCurvePath quadCurvedPathWithPoints(const QVector<QPointF>& points);

}  // namespace TextExtensions
