#pragma once
#include <QColor>
#include <QPointF>
#include <QRectF>

#include "ui/View.h"

/// The dashboard's hearing ring: a left half (left ear) and a right half (right ear), each a
/// progress arc over a track, both starting at the bottom and running up to the top, with the
/// same small gap between the halves at both ends (the ring carries no scale mark: the
/// percentages beside it say what it shows).
/// The fill of each half (0..1) is the share of hearing kept by that ear. Drawn with QPainter
/// from a geometry value that tests read. Angles are degrees clockwise from the positive x axis
/// with y growing downwards (90 is the bottom, 270 the top).
/// Main thread only.
class HTCircleLoaderView : public View {
    Q_OBJECT
public:
    /// One half of the ring: its arc and how far its progress runs.
    struct Half {
        double startAngle;  ///< degrees, where the progress starts (at the bottom)
        double sweep;       ///< degrees, signed: positive runs clockwise
        double fill;        ///< 0..1 of the sweep drawn as progress
    };
    struct Drawing {
        QPointF centre;
        double radius = 0;
        Half left{};
        Half right{};
        QRectF backgroundImageFrame;
    };

    explicit HTCircleLoaderView(QWidget* parent = nullptr);

    static constexpr double kDefaultLeftFill = 0.08;
    static constexpr double kDefaultRightFill = 0.03;

    /// Sets the fills of both halves (0..1; values outside are drawn clamped).
    void updateDbStrokeEndLeft(double left, double rightStrokeEnd);
    double leftUpdatedDb() const { return leftUpdatedDb_; }
    double rightUpdatedDb() const { return rightUpdatedDb_; }

    QColor dbColor() const { return dbColor_; }
    QColor dbBackColor() const { return dbBackColor_; }
    void setDbBackColor(const QColor& colour);

    /// Ring radius: height / 2 x heightProportion - dbLineWidth.
    double dbRadius() const;
    Drawing drawingForSize(const QSizeF& size) const;
    Drawing drawing() const { return drawingForSize(size()); }

    static double transformToRadians(double degrees);
    static double transformToDegrees(double radians);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double radiusForHeight(double height) const;

    QColor dbColor_;
    QColor dbBackColor_;
    double dbLineWidth_ = 1.5;
    double dbTrackWidth_ = 1.5;
    double heightProportion_ = 0.9;
    double startAngleDelta_ = 5;
    double finishAngleDelta_ = 5;
    double startAngle_ = 90;
    double finishAngle_ = 270;
    double leftUpdatedDb_ = kDefaultLeftFill;
    double rightUpdatedDb_ = kDefaultRightFill;
};
