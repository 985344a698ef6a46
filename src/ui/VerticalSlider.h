#pragma once
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include "ui/PaletteColor.h"

/// A vertical slider: a thumb dragged along a vertical track, the track below the thumb in
/// minColor and above it in maxColor. The value runs from 0 at the bottom to maxValue at the
/// top (minValue only clamps). Every press and drag step emits valueChanged(), also when the
/// value stays the same. Tab reaches it and a ring shows its focus; Up and Down move the value
/// by one step, Page Up and Page Down by kStepsPerPage steps, Home and End to minValue and
/// maxValue, each telling valueChanged() as a drag does. Main thread only.
class VerticalSlider : public QWidget {
    Q_OBJECT
public:
    explicit VerticalSlider(QWidget* parent = nullptr);

    double minValue() const { return minValue_; }
    void setMinValue(double value) { minValue_ = value; }
    double maxValue() const { return maxValue_; }
    void setMaxValue(double value) { maxValue_ = value; }
    PaletteColor minColor() const { return minColor_; }
    void setMinColor(const PaletteColor& color) { minColor_ = color; }
    PaletteColor maxColor() const { return maxColor_; }
    void setMaxColor(const PaletteColor& color) { maxColor_ = color; }
    double thumbCorner() const { return thumbCorner_; }
    void setThumbCorner(double corner) { thumbCorner_ = corner; }
    QSizeF thumbSize() const { return thumbSize_; }
    void setThumbSize(const QSizeF& size) { thumbSize_ = size; }
    double trackWidth() const { return trackWidth_; }
    void setTrackWidth(double width) { trackWidth_ = width; }
    /// What one press of Up or Down adds or takes away.
    double step() const { return step_; }
    void setStep(double step) { step_ = step; }
    static constexpr int kStepsPerPage = 5;

    double value() const { return value_; }
    /// Clamps to maxValue, then to minValue, and moves the thumb (no repaint by itself).
    void setValue(double value);

    /// Distance from each end at which the thumb centre stops: half the thumb height when first
    /// asked, then kept.
    double thumbOffset();
    QRectF thumbRect() const { return thumbRect_; }

    /// y = H - off - (H - 2 off) x value / max.
    double positionForValue(double value);
    /// The inverse; nothing when the track has no length (H <= 2 off).
    std::optional<double> valueForPosition(double y);

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateThumb();
    void touchStep(double y);
    void keyStep(double value);

    double minValue_ = 0;
    PaletteColor minColor_ = PaletteColor::named(QStringLiteral("brandRed"));
    double maxValue_ = 1;
    PaletteColor maxColor_ = PaletteColor::named(QStringLiteral("minorTextColor"));
    double thumbCorner_ = 10;
    QSizeF thumbSize_ = {32, 32};
    double trackWidth_ = 5;
    double step_ = 0.1;
    double value_ = 0.5;
    std::optional<double> thumbOffset_;
    QRectF thumbRect_;
};
