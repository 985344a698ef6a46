/*
 * Animates outline strokes drawn over a parent widget. Layers come in pairs, one for the view
 * outline and one for the badge outline. StrokePairState::at() maps a pair's elapsed time to the
 * three stroke fractions. BadgeStrokeOverlay's 16 ms timer calls advance(), which offsets each
 * pair by its own delay, writes the fractions into that pair's layers and stops once every pair
 * has finished. paintEvent() then draws each layer's visible segment as a sampled polyline.
 */
#include "ui/BadgeStrokeAnimation.h"

#include <QEasingCurve>
#include <QPainter>

#include <algorithm>

namespace {

double badgeStrokeProgress(double time, double begin, double duration)
{
    // A zero or negative duration becomes a step: 0 before begin, 1 from begin on.
    if (duration <= 0)
        return time >= begin ? 1.0 : 0.0;
    return std::clamp((time - begin) / duration, 0.0, 1.0);
}

/// The part of `path` between the fractions `from` and `to` of its length, as a polyline.
QPainterPath badgeStrokeSegment(const QPainterPath& path, double from, double to)
{
    QPainterPath segment;
    if (to <= from || path.isEmpty())
        return segment;
    // The segment is sampled at a fixed 240 points, whatever its length. pointAtPercent works in
    // fractions of the path length.
    constexpr int kSteps = 240;
    segment.moveTo(path.pointAtPercent(from));
    for (int i = 1; i <= kSteps; ++i)
        segment.lineTo(path.pointAtPercent(from + (to - from) * i / kSteps));
    return segment;
}

}  // namespace

StrokePairState StrokePairState::at(double seconds, double wholeDuration, double firstPartMult, double mainLength,
                                    double badgeLength)
{
    const double D = wholeDuration;
    const double m = firstPartMult;
    // A zero-length main path gives the badge no time (f = 0), so d equals D.
    const double f = mainLength > 0 ? badgeLength * D / mainLength : 0;
    const double d = D - f;
    const double groupProgress = D > 0 ? std::clamp(seconds / D, 0.0, 1.0) : 1.0;
    // Because of the ease-in curve, halfway through the real time only a quarter of the eased time
    // has passed (0.5 squared is 0.25).
    const double t = D * QEasingCurve(QEasingCurve::InQuad).valueForProgress(groupProgress);
    StrokePairState state;
    state.mainEnd = badgeStrokeProgress(t, 0, d * (1 - m));
    state.mainStart = t < d ? 0.95 * badgeStrokeProgress(t, d * m, d * (1 - m)) : 0.95 + 0.05 * badgeStrokeProgress(t, d, f);
    state.badgeEnd = badgeStrokeProgress(t, d, f);
    return state;
}

BadgeStrokeOverlay::BadgeStrokeOverlay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent)
        setGeometry(parent->rect());
    // 16 ms gives about 60 frames per second.
    frameTimer_.setInterval(16);
    connect(&frameTimer_, &QTimer::timeout, this, &BadgeStrokeOverlay::advance);
}

void BadgeStrokeOverlay::addPair(const StrokeLayer& main, const StrokeLayer& badge, int delayMs)
{
    layers_.append(main);
    layers_.append(badge);
    pairDelaysMs_.append(delayMs);
}

void BadgeStrokeOverlay::start(double wholeDuration, double firstPartMult)
{
    wholeDuration_ = wholeDuration;
    firstPartMult_ = firstPartMult;
    // Restarting the clock means that calling start() again replays every pair from time zero.
    clock_.start();
    frameTimer_.start();
    show();
    raise();
}

void BadgeStrokeOverlay::advance()
{
    const double elapsed = clock_.elapsed() / 1000.0;
    bool finished = true;
    for (int pair = 0; pair < pairDelaysMs_.size(); ++pair) {
        StrokeLayer& main = layers_[2 * pair];
        StrokeLayer& badge = layers_[2 * pair + 1];
        // Before its delay has passed, a pair's local time is negative. It is clamped to 0 below,
        // so the pair stays in its start state with nothing drawn.
        const double local = elapsed - pairDelaysMs_[pair] / 1000.0;
        const StrokePairState state =
            StrokePairState::at(std::max(0.0, local), wholeDuration_, firstPartMult_, main.path.length(), badge.path.length());
        main.strokeStart = state.mainStart;
        main.strokeEnd = state.mainEnd;
        badge.strokeEnd = state.badgeEnd;
        // With no pairs, finished stays true and the timer stops on the first tick.
        finished = finished && local >= wholeDuration_;
    }
    if (finished)
        frameTimer_.stop();
    update();
}

void BadgeStrokeOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const StrokeLayer& layer : layers_) {
        painter.setPen(QPen(layer.color, layer.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(badgeStrokeSegment(layer.path, layer.strokeStart, layer.strokeEnd));
    }
}
