#pragma once
#include <QLineF>
#include <QPolygonF>
#include <QString>

#include <vector>

#include "ui/PaletteColor.h"

class QPainter;

/// A stroked line drawn by its view, kept as a value so tests can read what is on screen:
/// a named polyline with a stroke colour, a line width, round or square ends, the stroked
/// share of its length (strokeStart..strokeEnd, 0..1 of the whole polyline) and, for closed
/// shapes, an optional fill.
/// Main thread (colours resolve under the current scheme).
struct ShapeLayer {
    QString name;
    QPolygonF path;
    PaletteColor strokeColor;
    double lineWidth = 1;
    double strokeStart = 0;
    double strokeEnd = 1;
    /// Round ends, else square ends (the line runs half its width past each end).
    bool roundLineCap = true;
    /// Layers with a higher value are drawn above the others.
    int zPosition = 0;
    /// Fills the closed polygon of `path` under the stroke; no colour: no fill.
    PaletteColor fillColor;
    /// Straight strokes of the same pen drawn in full beside the path (scale ticks).
    std::vector<QLineF> segments;

    /// The polyline's length.
    double length() const;
    /// The part of the polyline from strokeStart to strokeEnd of its length (clamped to 0..1);
    /// empty when nothing is stroked.
    QPolygonF strokedPath() const;
    /// Strokes strokedPath(); a single point is drawn as a dot of the line width.
    void paint(QPainter& painter) const;
};

/// Points of the arc around `centre` with `radius` from `startDegrees` to `endDegrees`, in screen
/// angles (0 right, 90 down); `clockwise` walks increasing angles, otherwise decreasing ones (the
/// end is reached by the short or long way as the direction demands). One point per degree at
/// least, both ends included.
QPolygonF arcPoints(QPointF centre, double radius, double startDegrees, double endDegrees, bool clockwise);
