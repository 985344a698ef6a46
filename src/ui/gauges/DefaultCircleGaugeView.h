#pragma once
#include <QFont>

#include "platform/foundation/WeakDelegate.h"
#include "ui/PaletteColor.h"
#include "ui/gauges/TwoArcRingView.h"

class Label;

/// Receives the resets the circle's maximum and minimum are clicked for. Main thread.
class DefaultCircleGaugeViewDelegate {
public:
    virtual ~DefaultCircleGaugeViewDelegate() = default;
    virtual void resetMax() = 0;
    virtual void resetMin() = 0;
};

/// The circle of the default circle gauge: two arcs that fill from the bottom up each side in
/// proportion to the level (1.0 is full scale, not capped), tracks under them, dots at the foot
/// (gauge colour) and the top (track colour) of each arc, the maximum with its title at the top
/// point and the minimum with its title at the bottom point, and two fixed loud markers at 220
/// and 320 deg with lines running out to 28 points from the view's sides.
///
/// Screen angles in degrees (0 right, 90 down). Radius R = (height / 2) x heightProportion -
/// dbLineWidth about the view's centre. The drawing is rebuilt from the properties on every
/// layout pass (TwoArcRingView), so the value labels read "100" again until the next reading.
/// A click on the maximum (or its title) shows the current calibrated level there at once and
/// asks the delegate to reset; the same for the minimum.
/// Main thread only.
class DefaultCircleGaugeView : public TwoArcRingView {
    Q_OBJECT
public:
    static constexpr double kLeftLoudAngle = 220;
    static constexpr double kRightLoudAngle = 320;
    static constexpr double kLoudLineInset = 28;

    explicit DefaultCircleGaugeView(QWidget* parent = nullptr);

    DefaultCircleGaugeViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(DefaultCircleGaugeViewDelegate* delegate) { delegate_.set(delegate); }

    double dbRadius() const { return dbRadius_; }
    PaletteColor dbColor() const { return dbColor_; }
    PaletteColor dbBackColor() const { return dbBackColor_; }
    double dbLineWidth() const { return dbLineWidth_; }
    void setDbLineWidth(double width);
    double dbTrackWidth() const { return dbTrackWidth_; }
    void setDbTrackWidth(double width);
    double fontSize() const { return fontSize_; }
    QFont textFont() const { return textFont_; }
    /// Share of half the view's height the circle's radius takes (before the line width); 0.8.
    static constexpr double kDefaultHeightProportion = 0.8;
    double heightProportion() const { return heightProportion_; }
    void setHeightProportion(double proportion);
    /// Room the maximum and minimum, with their titles, need beyond the circle's top and bottom
    /// points, points.
    double roomForOutsideLabels() const;

    /// The maximum and minimum labels show these statistics of the measurement, by the rule of
    /// GaugeStatistic (both "--" while no reading has been counted).
    void updateMax(qint64 max, qint64 min);

    /// Click handlers of the maximum and minimum.
    void resetMax();
    void resetMin();

    Label* topTextLabel() const { return topTextLabel_; }
    Label* topTitleLabel() const { return topTitleLabel_; }
    Label* bottomTextLabel() const { return bottomTextLabel_; }
    Label* bottomTitleLabel() const { return bottomTitleLabel_; }
    Label* lblLoudLeft() const { return lblLoudLeft_; }
    Label* lblLoudRight() const { return lblLoudRight_; }

private:
    void configure() override;
    void configureSonarium();
    void setupLoudMarkers(QPointF centre, double radius);
    void setupLabel(Label* label, const QString& text, const QFont& font, const PaletteColor& color, const QRectF& frame);

    WeakDelegate<DefaultCircleGaugeViewDelegate> delegate_;
    double dbRadius_ = 0;
    PaletteColor dbColor_;
    PaletteColor dbBackColor_;
    QFont textFont_;
    double dbLineWidth_ = 1.5;
    double dbTrackWidth_ = 1.5;
    double heightProportion_ = kDefaultHeightProportion;
    double fontSize_ = 24;
    double startAngleDelta_ = 5;
    double finishAngleDelta_ = 7;

    Label* topTextLabel_;
    Label* topTitleLabel_;
    Label* bottomTextLabel_;
    Label* bottomTitleLabel_;
    Label* lblLoudLeft_;
    Label* lblLoudRight_;
};
