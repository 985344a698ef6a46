/*
 * Draws the quiet-place gauge as a list of named layers built from the widget size, and animates
 * its needle. configure derives a radius from the centre and width, then builds, in painting
 * order, the red and green arcs, the gap line, the needle and its hub. layers() rebuilds when the
 * size has changed since the last build, and resizeEvent and the background setter rebuild too.
 * gaugeValueDidUpdate animates needleRotation_, which paintEvent applies only to the layer named
 * "arrow".
 */
#include "hearing/screens/flow/HTQuitePlaceGaugeView.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "ui/ColorPalette.h"

namespace {
// This is the pen width of both arcs, so half of the band lies outside the radius.
constexpr double kGaugeBandWidth = 50;

/// An arc of `radius` about `center` from `startDegrees` to `endDegrees`, clockwise on screen.
QPainterPath gaugeArc(QPointF center, double radius, double startDegrees, double endDegrees)
{
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    // QPainterPath angles run counter-clockwise on screen: negate.
    path.arcMoveTo(box, -startDegrees);
    // The sweep is negated too: 180 to 260 becomes start -180 with sweep -80, which runs clockwise
    // on screen from the left end up towards the top.
    path.arcTo(box, -startDegrees, -(endDegrees - startDegrees));
    return path;
}
}  // namespace

HTQuitePlaceGaugeView::HTQuitePlaceGaugeView(QWidget* parent) : View(parent)
{
    // Built once at construction with the default size; later resizes rebuild.
    configure();
}

void HTQuitePlaceGaugeView::setGaugeBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
    // The gap layer captures this colour at build time, so a rebuild is needed before the repaint.
    configure();
    update();
}

QPointF HTQuitePlaceGaugeView::gaugeCenter() const
{
    // The centre sits 20 above the bottom edge, which leaves room for the needle's tail (20 below)
    // and the hub (radius 12).
    return {width() / 2.0, height() - 20.0};
}

const QList<HTQuitePlaceGaugeView::Layer>& HTQuitePlaceGaugeView::layers()
{
    if (configuredSize_ != size())
        configure();
    return layers_;
}

void HTQuitePlaceGaugeView::configure()
{
    configuredSize_ = size();
    layers_.clear();
    const QPointF c = gaugeCenter();
    const double cy = c.y();
    // The band's outer edge touches the top of the view, or its sides on a narrow screen.
    const double halfBand = kGaugeBandWidth / 2;
    // A 320×190 view gives centre (160, 170); min(170, 160) = 160, minus 25 gives radius 135, so
    // the band's outer edge touches the sides. Tiny views clamp to 0.
    const double radius = std::max(0.0, std::min(cy, width() / 2.0) - halfBand);
    const double tipY = cy - radius;
    // With y down, 270° is straight up, so red runs from 10° left of vertical to the right end,
    // and green from the left end to there.
    layers_.append({QStringLiteral("redCircle"), gaugeArc(c, radius, 260, 360), {},
                    ColorPalette::colorWithHex(kHighPartGaugeColor), kGaugeBandWidth});
    layers_.append({QStringLiteral("greenCircle"), gaugeArc(c, radius, 180, 260), {},
                    ColorPalette::colorWithHex(kLowPartGaugeColor), kGaugeBandWidth});
    QPainterPath gap(c);
    const double gapLength = radius + halfBand;
    // The line runs from the centre out to the band's outer edge along the 260° boundary; drawn 6
    // wide in the background colour, it splits the two parts.
    gap.lineTo(c.x() - gapLength * std::cos(transformToRadians(80)),
               cy - gapLength * std::sin(transformToRadians(80)));
    layers_.append({QStringLiteral("gapCircle"), gap, {}, backgroundColor_, 6});
    QPainterPath arrow;
    // The needle is built upright: 5 wide, from 20 below the centre to the radius, with a 10-high
    // point; paintEvent rotates it.
    arrow.moveTo(c.x() - 2.5, cy + 20);
    arrow.lineTo(c.x() + 2.5, cy + 20);
    arrow.lineTo(c.x() + 2.5, tipY + 10);
    arrow.lineTo(c.x(), tipY);
    arrow.lineTo(c.x() - 2.5, tipY + 10);
    arrow.closeSubpath();
    layers_.append({QStringLiteral("arrow"), arrow, ColorPalette::colorWithHex(kArrowColor), Qt::black, 1});
    QPainterPath hub;
    hub.addEllipse(c, 12, 12);
    // The hub is drawn last, over the needle's base, with no stroke.
    layers_.append({QStringLiteral("arrowCircle"), hub, ColorPalette::colorWithHex(kArrowCircleColor), {}, 0});
}

void HTQuitePlaceGaugeView::gaugeValueDidUpdate(double fraction)
{
    // Fraction 0.5 gives 90°, and minus 90 is 0, straight up; 0 gives -90 (left) and 1 gives +90
    // (right).
    const double angle = std::clamp(fraction * 180.0, 0.0, 180.0);
    if (needleAnimation_)
        needleAnimation_->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(kNeedleAnimationMs);
    // Rapid updates stop the running animation, and the new one starts from the current rotation,
    // so the needle never jumps.
    animation->setStartValue(needleRotation_);  // from where the needle stands now
    animation->setEndValue(angle - 90.0);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        needleRotation_ = value.toDouble();
        update();
    });
    needleAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // The delegate hears the target at once, not when the needle arrives; 0.45 gives 81° (high),
    // 0.44 gives 79.2°.
    if (delegate_)
        delegate_->gaugeValueIsHigh(angle > 80);
}

void HTQuitePlaceGaugeView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    configure();
}

void HTQuitePlaceGaugeView::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = gaugeCenter();
    // layers() rather than layers_, so a stale size is rebuilt before drawing.
    for (const Layer& layer : layers()) {
        painter.save();
        // Only the needle rotates, about the gauge centre: translate there, rotate, translate
        // back.
        if (layer.name == QLatin1String("arrow")) {
            painter.translate(c);
            painter.rotate(needleRotation_);
            painter.translate(-c);
        }
        painter.setBrush(layer.fill.isValid() ? QBrush(layer.fill) : Qt::NoBrush);
        // FlatCap ends the thick arcs at their angles instead of past them.
        painter.setPen(layer.stroke.isValid() ? QPen(layer.stroke, layer.lineWidth, Qt::SolidLine, Qt::FlatCap)
                                              : QPen(Qt::NoPen));
        painter.drawPath(layer.path);
        painter.restore();
    }
}
