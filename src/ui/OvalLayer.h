#pragma once
#include <QElapsedTimer>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include "ui/PaletteColor.h"

/// The loading indicator's drawing, as values its view paints: a red arc of radius 32 around
/// the middle of an 84 x 84 disc, stroked from 1.8 pi to 3.8 pi (a full turn starting at 324
/// degrees), and a dot riding the arc's head.
///
/// One wobble lasts 2 s: the arc's end grows from 0 to 1 over the whole cycle while its start
/// sets off after 1 s and catches up at the end; the dot goes once round the arc at even speed,
/// swelling from radius 4 to 10 between 0.5 s and 1.5 s (ease-out) and back to 4 by 2 s. At
/// rest (before or after a wobble) nothing of the arc is drawn and the dot sits at its start.
/// Main thread only.
class OvalLayer {
public:
    /// Seconds, the period of one wobble.
    static constexpr double kAnimationDuration = 2.0;
    /// Points.
    static constexpr double kRadius = 32.0;
    static constexpr double kSide = 84.0;
    static constexpr double kSmallDotRadius = 4.0;
    static constexpr double kLargeDotRadius = 10.0;
    static constexpr double kLineWidth = 3.0;

    /// What is drawn at one moment of a wobble.
    struct Frame {
        double strokeStart = 0;
        double strokeEnd = 0;
        QPointF dotPosition;
        double dotRadius = kSmallDotRadius;
    };

    /// The arc, in the layer's own coordinates.
    static QPainterPath arcPath();
    /// The point at `fraction` (0..1) of the arc's length.
    static QPointF pointOnArc(double fraction);
    /// The frame `seconds` after a wobble started; the resting frame outside 0..2 s.
    static Frame frameAt(double seconds);

    /// Starts a wobble now.
    void wobble();
    /// The frame to draw now.
    Frame presentation() const;

    /// "brandRed", or the system red when the catalogue has none.
    static QColor strokeColor();
    /// "DarkBlackColor"; invalid (no background) when the catalogue has none.
    static QColor backgroundColor();

    /// Draws the disc, the arc part and the dot of `frame` into `bounds` (84 x 84).
    static void paint(QPainter& painter, const QRectF& bounds, const Frame& frame);

private:
    QElapsedTimer clock_;
};
