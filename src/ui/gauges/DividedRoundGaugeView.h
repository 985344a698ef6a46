#pragma once
#include <QVariantAnimation>
#include <QWidget>

#include <vector>

#include "ui/ShapeLayer.h"

/// The ring of the divided round gauge: a normal section that fills from 0 to 90 dB and, after a
/// gap, a shorter loud section that fills from 90 to 120 dB. Each section has a track and a fill.
///
/// Angles in radians on screen (0 right, y down, clockwise increasing): the normal section runs
/// from 2.17 (below left) over the top to 5.98, the loud section from 6.23 to just below 7.25
/// (below right). Radius = height x 0.5 x heightProportion - lineWidth, about the view's centre.
/// The four layers are rebuilt at every layout pass with empty fills; setFraction() fills them
/// again. A new fill glides there over 0.25 s from the fill on screen.
/// Main thread only.
class DividedRoundGaugeView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kNormalStart = 2.17;
    static constexpr double kNormalEnd = 5.98;
    static constexpr double kLoudStart = 6.23;
    static constexpr double kLoudEnd = 7.249999999999999;
    static constexpr int kFillGlideMs = 250;

    explicit DividedRoundGaugeView(QWidget* parent = nullptr);

    /// Stroke width of all four arcs, by the device's screen type (read once at creation).
    double lineWidth() const { return lineWidth_; }
    double heightProportion() const { return heightProportion_; }
    /// Share of the range shown on the loud section (0.25).
    double loudPercentage() const { return loudPercentage_; }
    PaletteColor gaugeBackgroundColor() const { return gaugeBackgroundColor_; }
    PaletteColor loudGaugeBackgroundColor() const { return loudGaugeBackgroundColor_; }
    PaletteColor gaugeForegroundColor() const { return gaugeForegroundColor_; }

    /// Fills the ring by `fraction` of 120 dB: the normal fill ends at f / 0.75, the loud fill at
    /// (f - 0.75) / 0.25 (values outside 0..1 draw an empty or a full section).
    void setFraction(double fraction);
    /// Rebuilds the four layers for the current size (fills empty).
    void drawLayers();

    /// The layers in drawing order, with the fills they are heading for.
    const std::vector<ShapeLayer>& layers() const { return layers_; }
    const ShapeLayer* layerNamed(const QString& name) const;
    double radius() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ShapeLayer* mutableLayerNamed(const QString& name);

    double lineWidth_;
    double heightProportion_ = 0.85;
    double loudPercentage_ = 0.25;
    PaletteColor gaugeBackgroundColor_;
    PaletteColor loudGaugeBackgroundColor_;
    PaletteColor gaugeForegroundColor_;
    std::vector<ShapeLayer> layers_;

    // The fill on screen glides from where it was to the new ends.
    QVariantAnimation glide_;
    double glideFromNormal_ = 0;
    double glideFromLoud_ = 0;
    double shownNormal_ = 0;
    double shownLoud_ = 0;
};
