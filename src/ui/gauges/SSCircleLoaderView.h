#pragma once
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "ui/ShapeLayer.h"
#include "ui/PaletteColor.h"

/// The circle of the circle-loader gauge: two arcs that fill from the bottom point up each side
/// in proportion to the level (1.0 is full scale; nothing caps it), a track under each arc, a
/// start dot at the foot of each arc, the zero label "0" at the bottom and the OVER mark at the
/// top, which takes the gauge colour at full scale.
///
/// Angles are screen angles in degrees: 0 right, 90 down (the bottom point), 270 up (the top).
/// The drawing is rebuilt from the properties on every layout pass (resize, layoutIfNeeded());
/// only the properties and the last level survive a rebuild. Setting a property only stores it
/// and asks for a layout pass.
/// Main thread only.
class SSCircleLoaderView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kStartAngle = 90;
    static constexpr double kFinishAngle = 270;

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

    /// Shows a level as the filled share of each arc (the tick at the arc's end included, so it
    /// fills only at full scale). A value equal to the one shown changes nothing.
    void updateDbStrokeEnd(double fraction);
    /// The last level shown (0.03 before the first update).
    double lastUpdatedDb() const { return lastUpdatedDb_; }

    /// Rebuilds the drawing now when a property changed since the last rebuild.
    void layoutIfNeeded();

    /// The six layers in drawing order, and the two labels (for tests and the painter).
    const std::vector<ShapeLayer>& layers() const { return layers_; }
    const ShapeLayer* layerNamed(const QString& name) const;
    QLabel* bottomTextLabel() const { return bottomTextLabel_; }
    QLabel* topTextLabel() const { return topTextLabel_; }
    /// The colour the OVER mark shows now.
    PaletteColor topTextColor() const { return topTextColor_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void makeDefaultValues();
    void setNeedsLayout();
    void configure();
    void configureSonarium();
    void setTopTextColor(const PaletteColor& color);
    static void setLabelColor(QLabel* label, const PaletteColor& color);
    ShapeLayer* mutableLayerNamed(const QString& name);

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

    double lastUpdatedDb_ = 0.03;
    double scaleFactor_ = 1;
    bool needsLayout_ = true;

    std::vector<ShapeLayer> layers_;
    QPointer<QLabel> bottomTextLabel_;
    QPointer<QLabel> topTextLabel_;
    PaletteColor topTextColor_;
};
