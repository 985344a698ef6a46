/*
 * Runs a long-press gesture from touch callbacks: a single-shot timer started on touch start moves
 * it from Possible to Began. Moving too far before that fails it; later moves change it and the
 * release ends it.
 */
#include "platform/views/LongPressGestureRecognizer.h"

#include <QLineF>

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget* view) : GestureRecognizer(view)
{
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(500);
    connect(&holdTimer_, &QTimer::timeout, this, [this] {
        // A timer still pending after the gesture failed or ended does nothing.
        if (state() == State::Possible)
            setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchBegan(const QPointF&, qint64)
{
    holdTimer_.start();
}

void LongPressGestureRecognizer::touchMoved(const QPointF& global, qint64)
{
    if (state() == State::Possible) {
        if (QLineF(startLocation_, global).length() > kAllowableMovement)
            setState(State::Failed);
        return;
    }
    setState(State::Changed);
}

void LongPressGestureRecognizer::touchEnded(const QPointF&, qint64)
{
    // A release before the timer fired fails the gesture; after it, it ends it.
    setState(state() == State::Possible ? State::Failed : State::Ended);
}
