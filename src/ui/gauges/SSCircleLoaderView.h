#pragma once
#include <QFont>
#include <QLabel>
#include <QPointer>

#include "ui/PaletteColor.h"
#include "ui/gauges/TwoArcRingView.h"

/// The circle of the circle-loader gauge: two arcs that fill from the bottom point up each side
/// in proportion to the level (1.0 is full scale; nothing caps it), a track under each arc, a
/// start dot at the foot of each arc, the zero label "0" at the bottom and the OVER mark at the
/// top, which takes the gauge colour at full scale. Each arc ends in a short tick outwards,
/// part of the arc's length, so the tick fills only at full scale.
///
/// Angles are screen angles in degrees: 0 right, 90 down (the bottom point), 270 up (the top).
/// The drawing is rebuilt from the properties on every layout pass (TwoArcRingView). Setting a
/// property only stores it and asks for a layout pass.
/// Main thread only.
class SSCircleLoaderView : public TwoArcRingView {
    Q_OBJECT
public:
    explicit SSCircleLoaderView(QWidget* parent = nullptr);

    double dbRadius() const { return dbRadius_; }
    PaletteColor dbColor() const { return dbColor_; }
    void setDbColor(const PaletteColor& color);
    PaletteColor dbBackColor() const { return dbBackColor_; }
    void setDbBackColor(const PaletteColor& color);
    double dbLineWidth() const { return dbLineWidth_; }
    void setDbLineWidth(double width);
    double dbTrackWidth() const { return dbTrackWidth_; }
    void setDbTrackWidth(double width);
    double heightProportion() const { return heightProportion_; }
    void setHeightProportion(double proportion);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    double startAngleDelta() const { return startAngleDelta_; }
    void setStartAngleDelta(double degrees);
    double finishAngleDelta() const { return finishAngleDelta_; }
    void setFinishAngleDelta(double degrees);
    QFont textFont() const { return textFont_; }

    /// The two labels (for tests).
    QLabel* bottomTextLabel() const { return bottomTextLabel_; }
    QLabel* topTextLabel() const { return topTextLabel_; }
    /// The colour the OVER mark shows now.
    PaletteColor topTextColor() const { return topTextColor_; }

private:
    void makeDefaultValues();
    void configure() override;
    void didUpdateDbStrokeEnd(double fraction) override;
    void configureSonarium();
    void setTopTextColor(const PaletteColor& color);
    static void setLabelColor(QLabel* label, const PaletteColor& color);

    double dbRadius_ = 0;
    PaletteColor dbColor_;
    PaletteColor dbBackColor_;
    QFont textFont_;
    double dbLineWidth_ = 1.5;
    double dbTrackWidth_ = 1.5;
    double heightProportion_ = 0.8;
    double fontSize_ = 10;
    double startAngleDelta_ = 5;
    double finishAngleDelta_ = 7;

    double scaleFactor_ = 1;

    QPointer<QLabel> bottomTextLabel_;
    QPointer<QLabel> topTextLabel_;
    PaletteColor topTextColor_;
};
