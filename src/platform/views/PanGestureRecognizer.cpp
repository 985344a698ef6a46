/*
 * Tracks a one-finger drag. touchBegan sets the translation origin and starts a fresh sample list,
 * and each move or release adds a timestamped position. The state goes from Possible to Began once
 * the finger is kMinimumMovement from startLocation_, then to Changed on each later move.
 * Translation is the current location less the origin. Velocity uses the oldest and newest kept
 * samples.
 */
#include "platform/views/PanGestureRecognizer.h"

#include <QLineF>

namespace {

constexpr qint64 kVelocityWindowMs = 100;

}  // namespace

QPointF PanGestureRecognizer::translationInView(const QWidget*) const
{
    return currentLocation_ - translationOrigin_;
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const QWidget*)
{
    translationOrigin_ = currentLocation_ - translation;
}

QPointF PanGestureRecognizer::velocityInView(const QWidget*) const
{
    if (samples_.size() < 2)
        return {};
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    const qint64 elapsed = last.timeMs - first.timeMs;
    if (elapsed <= 0)
        return {};
    // Points moved between the oldest and newest sample, scaled to one second: 20 points over 50
    // ms gives 20 × 1000/50 = 400 points per second.
    return (last.position - first.position) * (1000.0 / static_cast<double>(elapsed));
}

void PanGestureRecognizer::addSample(const QPointF& global, qint64 timestampMs)
{
    samples_.push_back({global, timestampMs});
    // Always keeps at least two samples, and drops older ones once they are more than 100 ms
    // before the newest: samples at 0, 40, 80 and 150 ms leave 80 and 150.
    while (samples_.size() > 2 && timestampMs - samples_.front().timeMs > kVelocityWindowMs)
        samples_.pop_front();
}

void PanGestureRecognizer::touchBegan(const QPointF& global, qint64 timestampMs)
{
    translationOrigin_ = global;
    samples_.clear();
    addSample(global, timestampMs);
}

void PanGestureRecognizer::touchMoved(const QPointF& global, qint64 timestampMs)
{
    addSample(global, timestampMs);
    // The move that begins the pan reports Began only; Changed comes from the next move.
    if (state() == State::Possible) {
        if (QLineF(startLocation_, global).length() >= kMinimumMovement)
            setState(State::Began);
        return;
    }
    setState(State::Changed);
}

void PanGestureRecognizer::touchEnded(const QPointF& global, qint64 timestampMs)
{
    addSample(global, timestampMs);
    // A release before the pan has begun makes it fail rather than end.
    setState(state() == State::Possible ? State::Failed : State::Ended);
}

void PanGestureRecognizer::reset()
{
    samples_.clear();
}
