#pragma once
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector>

/// Text and path helpers. Any thread (text measurement uses the font database: main thread in
/// practice).
namespace TextExtensions {

/// The size of `text` drawn on one line per paragraph with `font` alone, in points.
QSizeF textSizeWithFont(const QString& text, const QFont& font);

/// A smooth curve through `points`: a line for two points, and for more two quadratic halves per
/// segment that meet at its midpoint, with control points at the height of the data point they
/// belong to (horizontal tangents at every point). One point gives a lone move; none an empty
/// path.
QPainterPath quadCurvedPathWithPoints(const QVector<QPointF>& points);

}  // namespace TextExtensions
