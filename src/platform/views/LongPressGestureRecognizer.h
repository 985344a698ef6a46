#pragma once
#include <QTimer>

#include "platform/views/GestureRecognizer.h"

/// A long press: a press held for the minimum duration (0.5 s) without moving more than 10
/// points begins the gesture; moves then change it and the release ends it.
/// Main thread only.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kAllowableMovement = 10;

    explicit LongPressGestureRecognizer(QWidget* view);

    /// Seconds.
    double minimumPressDuration() const { return holdTimer_.interval() / 1000.0; }
    void setMinimumPressDuration(double seconds) { holdTimer_.setInterval(static_cast<int>(seconds * 1000)); }

protected:
    void touchBegan(const QPointF& global, qint64) override;
    void touchMoved(const QPointF& global, qint64) override;
    void touchEnded(const QPointF& global, qint64) override;
    void reset() override { holdTimer_.stop(); }
    bool isContinuous() const override { return true; }

private:
    QTimer holdTimer_;
};
