/*
 * Draws the divided ring as four named shape layers and animates their fills. drawLayers()
 * rebuilds the layers from the size and colours at construction and on every resize, and resets
 * the shown fills to zero. setFraction() writes new target ends into the two fill layers and
 * restarts glide_. The valueChanged handler of glide_ then blends shownNormal_ and shownLoud_ from
 * where the glide began toward those targets. paintEvent() paints copies of the layers with the
 * shown values, so layers_ holds the targets while the screen shows the glide.
 */
#include "ui/gauges/DividedRoundGaugeView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/device/DeviceProfile.h"

namespace {
const QString kDividedBackgroundDefault = QStringLiteral("lyrBackgroundDefault");
const QString kForegroundDefault = QStringLiteral("lyrForegroundDefault");
const QString kDividedBackgroundLoud = QStringLiteral("lyrBackgroundLoud");
const QString kForegroundLoud = QStringLiteral("lyrForegroundLoud");

// iPad is checked first, so any iPad gets 24 whatever its screen type; the two smaller phone
// screen types get thinner strokes and every other type gets 18.
double lineWidthFor(const DeviceProfile& device)
{
    if (device.iPad())
        return 24;
    switch (device.screenType()) {
    case ScreenType::iPhones_4_4S: return 12;
    case ScreenType::iPhones_5_5s_5c_SE: return 14;
    default: return 18;
    }
}

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}
}  // namespace

DividedRoundGaugeView::DividedRoundGaugeView(QWidget* parent)
    : QWidget(parent),
      lineWidth_(lineWidthFor(DeviceProfile::current())),
      gaugeBackgroundColor_(QColor::fromRgbF(0.22f, 0.22f, 0.25f)),
      loudGaugeBackgroundColor_(QColor(86, 62, 60)),
      gaugeForegroundColor_(PaletteColor::named(QStringLiteral("brandRed")))
{
    // A palette name that does not resolve falls back to yellow, so the fill still has a drawable
    // colour.
    if (!gaugeForegroundColor_.resolved().isValid())
        gaugeForegroundColor_ = QColor(Qt::yellow);
    glide_.setStartValue(0.0);
    glide_.setEndValue(1.0);
    glide_.setDuration(kFillGlideMs);
    // t runs from 0 to 1 over kFillGlideMs; each step reads the current targets from the layers (0
    // if a layer is missing) and blends linearly, e.g. from 0.2 toward 0.6 at t = 0.5 shows 0.4.
    connect(&glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        const ShapeLayer* normal = layerNamed(kForegroundDefault);
        const ShapeLayer* loud = layerNamed(kForegroundLoud);
        shownNormal_ = glideFromNormal_ + t * ((normal ? normal->strokeEnd : 0) - glideFromNormal_);
        shownLoud_ = glideFromLoud_ + t * ((loud ? loud->strokeEnd : 0) - glideFromLoud_);
        update();
    });
    drawLayers();
}

double DividedRoundGaugeView::radius() const
{
    return height() * 0.5 * heightProportion_ - lineWidth_;
}

void DividedRoundGaugeView::drawLayers()
{
    // Stopping the glide first keeps a running animation from writing old shown values over the
    // rebuilt ring.
    glide_.stop();
    shownNormal_ = shownLoud_ = 0;
    const QPointF centre(width() / 2.0, height() / 2.0);
    // A view too short for the stroke gives a negative radius, which is clamped to 0 before
    // building the arcs.
    const double r = std::max(0.0, radius());
    const QPolygonF normal = arcPoints(centre, r, degrees(kNormalStart), degrees(kNormalEnd), true);
    const QPolygonF loud = arcPoints(centre, r, degrees(kLoudStart), degrees(kLoudEnd), true);
    // Order is drawing order: each track is painted before the fill over it; tracks end at 1 and
    // fills start at 0.
    layers_ = {
        {kDividedBackgroundDefault, normal, gaugeBackgroundColor_, lineWidth_, 0, 1, true, 0, {}, {}},
        {kForegroundDefault, normal, gaugeForegroundColor_, lineWidth_, 0, 0, true, 0, {}, {}},
        {kDividedBackgroundLoud, loud, loudGaugeBackgroundColor_, lineWidth_, 0, 1, true, 0, {}, {}},
        {kForegroundLoud, loud, gaugeForegroundColor_, lineWidth_, 0, 0, true, 0, {}, {}},
    };
    update();
}

void DividedRoundGaugeView::setFraction(double fraction)
{
    // With loudPercentage_ 0.25, fraction 0.9 gives a normal end of 0.9 / 0.75 = 1.2 (full normal
    // section) and a loud end of 0.15 / 0.25 = 0.6; fraction 0.5 gives 0.667 and -1, an empty loud
    // section.
    const double normalShare = 1 - loudPercentage_;
    ShapeLayer* normal = mutableLayerNamed(kForegroundDefault);
    ShapeLayer* loud = mutableLayerNamed(kForegroundLoud);
    glide_.stop();
    // The glide restarts from the values on screen rather than the old targets, so a reading that
    // arrives mid-glide continues from where the fill is drawn.
    glideFromNormal_ = shownNormal_;
    glideFromLoud_ = shownLoud_;
    normal->strokeEnd = fraction / normalShare;
    loud->strokeEnd = (fraction - normalShare) / loudPercentage_;
    glide_.start();
}

const ShapeLayer* DividedRoundGaugeView::layerNamed(const QString& name) const
{
    // Linear search by name; the first match is returned, nullptr when no layer has that name.
    const auto it = std::find_if(layers_.begin(), layers_.end(), [&](const ShapeLayer& l) { return l.name == name; });
    return it == layers_.end() ? nullptr : &*it;
}

ShapeLayer* DividedRoundGaugeView::mutableLayerNamed(const QString& name)
{
    return const_cast<ShapeLayer*>(layerNamed(name));
}

void DividedRoundGaugeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    drawLayers();
}

void DividedRoundGaugeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each layer is taken by value, so the shown fill overrides only the copy and the targets in
    // layers_ stay intact for the next glide step.
    for (ShapeLayer layer : layers_) {
        // The fills are drawn where their glide has got to.
        if (layer.name == kForegroundDefault)
            layer.strokeEnd = shownNormal_;
        else if (layer.name == kForegroundLoud)
            layer.strokeEnd = shownLoud_;
        layer.paint(painter);
    }
}
