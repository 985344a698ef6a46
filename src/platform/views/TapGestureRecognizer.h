#pragma once
#include "platform/views/GestureRecognizer.h"

/// A tap: a press released without moving more than 10 points. Recognised (ended) at the
/// release. Presses on buttons inside the view stay the buttons'. Main thread only.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr double kAllowableMovement = 10;
    using GestureRecognizer::GestureRecognizer;

protected:
    void touchBegan(const QPointF&, qint64) override {}
    void touchMoved(const QPointF& global, qint64) override;
    void touchEnded(const QPointF& global, qint64) override;
    bool isContinuous() const override { return false; }
    bool yieldsToControls() const override { return true; }
};
