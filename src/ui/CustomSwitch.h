#pragma once
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <array>
#include <optional>

#include "ui/PaletteColor.h"

class Label;
class QVariantAnimation;

/// The three positions of a CustomSwitch, left to right.
enum class SwitchState { first = 0, second = 1, third = 2 };

/// Any raw value above 2 (or below 0) gives no state.
std::optional<SwitchState> switchStateFromRawValue(int rawValue);

/// Asked, when the finger lifts, whether the switch may settle on a position; a refused position
/// sends the switch to `first`.
class CustomSwitchDelegate {
public:
    virtual ~CustomSwitchDelegate() = default;
    virtual bool shouldSelectToState(SwitchState state) = 0;
};

/// A three-position switch ("OFF" / "NR" / "NC" by default): a rounded track, a sliding thumb
/// and a label per position. While the button is held the thumb stretches from the settled
/// position to the one under the pointer; on release the delegate is asked, the thumb settles
/// with a spring animation and valueChanged() is emitted once when the position changed (or
/// after a refused or tapped target, see CustomSwitch.cpp). Only one spring runs at a time: a
/// new one (a quick second tap, a drag) takes the thumb over from where it is.
/// Subclasses replace setupLabels() to show other texts.
/// Main thread only.
class CustomSwitch : public QWidget {
    Q_OBJECT
public:
    explicit CustomSwitch(QWidget* parent = nullptr);
    ~CustomSwitch() override;

    SwitchState switchState() const { return switchState_; }
    /// Stores only; shown at the next layout pass.
    void setSwitchState(SwitchState state) { switchState_ = state; }
    SwitchState intermediateState() const { return intermediateState_; }
    void setIntermediateState(SwitchState state) { intermediateState_ = state; }
    /// Not owned; must outlive the switch or be cleared.
    void setDelegate(CustomSwitchDelegate* delegate) { delegate_ = delegate; }

    double padding() const { return padding_; }
    void setPadding(double padding);
    /// Fractions of the track / thumb height; values outside 0..0.5 are stored as 0.5.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double fraction);
    double thumbCornerRadius() const { return thumbCornerRadius_; }
    void setThumbCornerRadius(double fraction);
    /// Zero means automatic: 1.6 x height wide, height - padding high.
    QSizeF thumbSize() const { return thumbSize_; }
    void setThumbSize(const QSizeF& size);

    PaletteColor onTintColor() const { return onTint_; }
    void setOnTintColor(const PaletteColor& color);
    PaletteColor offTintColor() const { return offTint_; }
    void setOffTintColor(const PaletteColor& color);
    PaletteColor thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(const PaletteColor& color);
    void setThumbShadow(const QColor& color, const QSizeF& offset, double radius, float opacity);

    bool isAnimating() const { return animating_; }
    double animationDuration() const { return animationDuration_; }
    /// The thumb's frame (its size stretches while the pointer is over another position).
    QRectF thumbFrame() const;
    QPointF positionPoint(SwitchState state) const { return positionPoints_[int(state)]; }
    /// The effective thumb size for the current height.
    QSizeF currentThumbSize() const;
    Label* positionLabel(SwitchState state) const { return labels_[int(state)]; }
    PaletteColor trackColor() const;

    /// Position under a pointer at x (switch coordinates): r = x / width; first up to 0.33,
    /// second up to 0.66, third beyond.
    SwitchState stateForX(double x) const;
    /// Moves the thumb to `target` as a tap on that position does (the delegate is asked).
    void selectState(SwitchState target);

signals:
    void valueChanged();

protected:
    /// Gives the three labels their texts, colours, font and frames (above the thumb).
    virtual void setupLabels();
    /// Localisation keys of the default titles ("OFF", "NR", "NC").
    static constexpr std::array<const char*, 3> kTitleKeys = {"ui.switch.off", "ui.switch.nr", "ui.switch.nc"};

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setupViews();
    void layoutPass();
    void computePositions();
    void colourLabels(SwitchState white);
    /// Animates the thumb to the frame the current states call for, then runs `completion`. A
    /// spring still running is stopped first and its completion dropped.
    void springAnimation(std::function<void()> completion);
    QRectF targetThumbFrame() const;

    SwitchState switchState_ = SwitchState::first;
    SwitchState intermediateState_ = SwitchState::first;
    double animationDuration_ = 0.3;
    CustomSwitchDelegate* delegate_ = nullptr;
    double padding_ = 4;
    PaletteColor onTint_ = QColor(144, 202, 119);
    PaletteColor offTint_ = QColor(Qt::black);
    double cornerRadius_ = 0.5;
    PaletteColor thumbTint_ = QColor(188, 54, 65);
    double thumbCornerRadius_ = 0.5;
    QSizeF thumbSize_ = {0, 0};
    QColor shadowColor_ = Qt::black;
    QSizeF shadowOffset_ = {0.75, 2.0};
    double shadowRadius_ = 1.5;
    float shadowOpacity_ = 0.4f;

    std::array<Label*, 3> labels_{};
    QWidget* thumbView_ = nullptr;
    std::array<QPointF, 3> positionPoints_{};
    bool animating_ = false;
    QPointer<QVariantAnimation> runningSpring_;
};
