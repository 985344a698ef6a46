/*
 * Fails the tap once the pointer strays more than kAllowableMovement from its start, while moving
 * or at release; otherwise the release ends it.
 */
#include "platform/views/TapGestureRecognizer.h"

#include <QLineF>

void TapGestureRecognizer::touchMoved(const QPointF& global, qint64)
{
    if (QLineF(startLocation_, global).length() > kAllowableMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchEnded(const QPointF& global, qint64)
{
    setState(QLineF(startLocation_, global).length() > kAllowableMovement ? State::Failed : State::Ended);
}
