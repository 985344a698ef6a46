#pragma once
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>

#include "ui/View.h"

/// Told whether the gauge's needle stands in its red part.
class HTQuitePlaceGaugeViewDelegate {
public:
    virtual ~HTQuitePlaceGaugeViewDelegate() = default;
    virtual void gaugeValueIsHigh(bool high) { (void)high; }
};

/// The quiet-place check's half-circle gauge: a green part from 180° to 260° and a red part
/// from 260° to 360° (angles clockwise from the positive x axis, y down), a gap between them in
/// the background colour, and a needle turning about the centre (width / 2, height - 20).
/// The parts are named layers rebuilt at every layout, so tests can read them.
/// Main thread only.
class HTQuitePlaceGaugeView : public View {
    Q_OBJECT
public:
    /// 190 points tall where there is room; a layout may shrink it on a short screen.
    QSize sizeHint() const override { return {320, 190}; }
    /// One drawn part: its name ("redCircle", "greenCircle", "gapCircle", "arrow",
    /// "arrowCircle"), its path in view coordinates and how it is painted.
    struct Layer {
        QString name;
        QPainterPath path;
        QColor fill;    // invalid: no fill
        QColor stroke;  // invalid: no stroke
        double lineWidth = 0;
    };

    static constexpr unsigned kHighPartGaugeColor = 0xCA3947;
    static constexpr unsigned kLowPartGaugeColor = 0x98C85C;
    static constexpr unsigned kArrowColor = 0xBABAC3;
    static constexpr unsigned kArrowCircleColor = 0xCA3947;
    /// The needle's turn takes this long.
    static constexpr int kNeedleAnimationMs = 400;

    explicit HTQuitePlaceGaugeView(QWidget* parent = nullptr);

    void setDelegate(HTQuitePlaceGaugeViewDelegate* delegate) { delegate_ = delegate; }
    /// Also the colour of the gap between the two parts.
    void setGaugeBackgroundColor(const QColor& color);

    /// Turns the needle to `fraction` of the half circle (0 left, 0.5 up, 1 right; clamped) over
    /// 0.4 s and tells the delegate whether its angle is above 80°.
    void gaugeValueDidUpdate(double fraction);
    /// The fraction at which the gauge passes from green to red (80 / 180).
    static double currentGaugeBreakerValue() { return 0.4444444444444444; }
    static double transformToRadians(double degrees) { return degrees * 3.141592653589793 / 180.0; }
    static double transformToDegrees(double radians) { return radians * 180.0 / 3.141592653589793; }

    /// The layers of the current size, in painting order (rebuilt when the size changed).
    const QList<Layer>& layers();
    /// The needle's rotation from straight up, in degrees (negative: towards the left).
    double needleRotation() const { return needleRotation_; }
    QPointF gaugeCenter() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void configure();

    HTQuitePlaceGaugeViewDelegate* delegate_ = nullptr;
    QColor backgroundColor_;
    QList<Layer> layers_;
    QSize configuredSize_;
    double needleRotation_ = 0;
    QPointer<QVariantAnimation> needleAnimation_;
};
