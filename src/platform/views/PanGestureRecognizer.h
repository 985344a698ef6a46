#pragma once
#include <QPointF>

#include <deque>

#include "platform/views/GestureRecognizer.h"

/// A pan (drag): begins once the finger has moved 10 points, changes with every move, ends at
/// the release. Reports the translation since it began (or since it was reset) and the
/// finger's velocity over the last 100 ms.
/// Main thread only.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kMinimumMovement = 10;
    using GestureRecognizer::GestureRecognizer;

    /// Points moved since the press (or since setTranslation), in `view`'s coordinates.
    QPointF translationInView(const QWidget* view) const;
    void setTranslation(const QPointF& translation, const QWidget* view);
    /// Points per second.
    QPointF velocityInView(const QWidget* view) const;

protected:
    void touchBegan(const QPointF& global, qint64 timestampMs) override;
    void touchMoved(const QPointF& global, qint64 timestampMs) override;
    void touchEnded(const QPointF& global, qint64 timestampMs) override;
    void reset() override;
    bool isContinuous() const override { return true; }

private:
    struct Sample {
        QPointF position;
        qint64 timeMs;
    };
    void addSample(const QPointF& global, qint64 timestampMs);

    QPointF translationOrigin_;
    std::deque<Sample> samples_;
};
