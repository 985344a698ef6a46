#include "ui/gauges/DefaultCircleGaugeView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "engine/recorder/RecorderWrapper.h"
#include "platform/foundation/Localization.h"
#include "platform/views/TapGestureRecognizer.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {
const QString kDefaultCircleBackLeft = QStringLiteral("backLeftDb");
const QString kDefaultCircleBackRight = QStringLiteral("backRightDb");
const QString kDefaultCircleProgressLeft = QStringLiteral("progressLeftDb");
const QString kDefaultCircleProgressRight = QStringLiteral("progressRightDb");
const QColor kMarkerGrey = ColorPalette::colorWithHex(0x72727E);
const QColor kMarkerRing = ColorPalette::colorWithHex(0x202026);

/// Half-width angle of a label `labelWidth` wide centred on a circle of `radius`, in degrees,
/// computed in single precision.
double defaultCircleGapAngle(double labelWidth, double radius)
{
    const float radians = std::atan(static_cast<float>(labelWidth / 2) / static_cast<float>(radius));
    return static_cast<double>(radians) * 180.0 / M_PI;
}

QSizeF defaultCircleTextSize(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 100, 100), Qt::AlignLeft | Qt::AlignTop, text).size();
}
}  // namespace

DefaultCircleGaugeView::DefaultCircleGaugeView(QWidget* parent)
    : QWidget(parent), dbColor_(QColor(188, 69, 75)), dbBackColor_(ColorPalette::circleGraphTrack())
{
    auto makeLabel = [this](void (DefaultCircleGaugeView::*reset)()) {
        auto* label = new Label(this);
        label->setCursor(Qt::PointingHandCursor);
        connect(new TapGestureRecognizer(label), &GestureRecognizer::action, this, reset);
        return label;
    };
    topTextLabel_ = makeLabel(&DefaultCircleGaugeView::resetMax);
    topTitleLabel_ = makeLabel(&DefaultCircleGaugeView::resetMax);
    bottomTextLabel_ = makeLabel(&DefaultCircleGaugeView::resetMin);
    bottomTitleLabel_ = makeLabel(&DefaultCircleGaugeView::resetMin);
    lblLoudLeft_ = new Label(this);
    lblLoudRight_ = new Label(this);
    for (Label* loud : {lblLoudLeft_, lblLoudRight_})
        loud->setAttribute(Qt::WA_TransparentForMouseEvents);
    configure();
}

void DefaultCircleGaugeView::setDbLineWidth(double width) { dbLineWidth_ = width; setNeedsLayout(); }
void DefaultCircleGaugeView::setDbTrackWidth(double width) { dbTrackWidth_ = width; setNeedsLayout(); }

void DefaultCircleGaugeView::setHeightProportion(double proportion)
{
    if (proportion != heightProportion_) {
        heightProportion_ = proportion;
        setNeedsLayout();
    }
}

void DefaultCircleGaugeView::setNeedsLayout()
{
    if (!needsLayout_) {
        needsLayout_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

void DefaultCircleGaugeView::layoutIfNeeded()
{
    if (needsLayout_)
        configure();
}

bool DefaultCircleGaugeView::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        layoutIfNeeded();
    return QWidget::event(event);
}

void DefaultCircleGaugeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    configure();
}

double DefaultCircleGaugeView::roomForOutsideLabels() const
{
    // Half the value's line, its title and the 2-point gap stand beyond the circle's point.
    const double titleHeight = QFontMetricsF(AppFonts::namedFont(QStringLiteral("Gotham-Book"), 12)).height();
    return QFontMetricsF(textFont_).height() / 2 + titleHeight + 2;
}

void DefaultCircleGaugeView::configure()
{
    needsLayout_ = false;
    dbRadius_ = (height() / 2.0) * heightProportion_ - dbLineWidth_;
    layers_.clear();
    configureSonarium();
    update();
}

void DefaultCircleGaugeView::setupLabel(Label* label, const QString& text, const QFont& font, const PaletteColor& color,
                                        const QRectF& frame)
{
    label->setText(text);
    label->setTextColor(color);
    label->setFont(font);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setGeometry(frame.toAlignedRect());
}

void DefaultCircleGaugeView::configureSonarium()
{
    const double w = width();
    const double h = height();
    const double radius = dbRadius_;
    const QPointF centre(w / 2, h / 2);

    textFont_ = AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-Roman"), fontSize_);
    const QString placeholder = QStringLiteral("100");
    const QSizeF minSize = defaultCircleTextSize(textFont_, placeholder);
    const QRectF minFrame(w / 2 - minSize.width() / 2, h / 2 + radius - minSize.height() / 2, minSize.width(), minSize.height());
    setupLabel(bottomTextLabel_, placeholder, textFont_, ColorPalette::detailsText(), minFrame);
    const QSizeF maxSize = defaultCircleTextSize(textFont_, placeholder);
    const QRectF maxFrame(w / 2 - maxSize.width() / 2, h / 2 - radius - maxSize.height() / 2, maxSize.width(), maxSize.height());
    setupLabel(topTextLabel_, placeholder, textFont_, ColorPalette::detailsText(), maxFrame);

    const QFont titleFont = AppFonts::namedFont(QStringLiteral("Gotham-Book"), 12);
    const PaletteColor brandRed = PaletteColor::named(QStringLiteral("brandRed"));
    const QString maxTitle = Localization::localizedString(QStringLiteral("MAX"));
    const QSizeF maxTitleSize = defaultCircleTextSize(titleFont, maxTitle);
    setupLabel(topTitleLabel_, maxTitle, titleFont, brandRed,
               QRectF(w / 2 - maxTitleSize.width() / 2, maxFrame.y() - maxTitleSize.height() - 2, maxTitleSize.width(),
                      maxTitleSize.height()));
    const QString minTitle = Localization::localizedString(QStringLiteral("MIN"));
    const QSizeF minTitleSize = defaultCircleTextSize(titleFont, minTitle);
    setupLabel(bottomTitleLabel_, minTitle, titleFont, brandRed,
               QRectF(w / 2 - minTitleSize.width() / 2, minFrame.bottom() + 2, minTitleSize.width(), minTitleSize.height()));

    if (radius <= 0)
        return;  // too small to draw a circle

    const double gap = defaultCircleGapAngle(maxSize.width(), radius);
    const double leftStart = kStartAngle + startAngleDelta_ + gap;
    const double leftEnd = kFinishAngle - finishAngleDelta_ - gap;
    const double rightStart = kStartAngle - startAngleDelta_ - gap;
    const double rightEnd = kFinishAngle + finishAngleDelta_ + gap;
    const QPolygonF left = arcPoints(centre, radius, leftStart, leftEnd, true);
    const QPolygonF right = arcPoints(centre, radius, rightStart, rightEnd, false);
    auto dot = [&](double angle, bool clockwise) {
        return arcPoints(centre, radius, angle, angle + (clockwise ? 0.1 : -0.1), clockwise);
    };
    const double dotWidth = 3 * dbLineWidth_;
    layers_ = {
        {kDefaultCircleBackLeft, left, dbBackColor_, dbTrackWidth_, 0, 1, true, 0, {}, {}},
        {kDefaultCircleProgressLeft, left, dbColor_, dbLineWidth_, 0, lastUpdatedDb_, true, 0, {}, {}},
        {kDefaultCircleBackRight, right, dbBackColor_, dbTrackWidth_, 0, 1, true, 0, {}, {}},
        {kDefaultCircleProgressRight, right, dbColor_, dbLineWidth_, 0, lastUpdatedDb_, true, 0, {}, {}},
        {QStringLiteral("progressLeftBottomPointDb"), dot(leftStart, true), dbColor_, dotWidth, 0, 0.001, true, 1, {}, {}},
        {QStringLiteral("progressRightBottomPointDb"), dot(rightStart, false), dbColor_, dotWidth, 0, 0.001, true, 1, {}, {}},
        {QStringLiteral("progressLeftTopPointDb"), dot(rightEnd, true), dbBackColor_, dotWidth, 0, 0.001, true, 1, {}, {}},
        {QStringLiteral("progressRightTopPointDb"), dot(leftEnd, false), dbBackColor_, dotWidth, 0, 0.001, true, 1, {}, {}},
    };
    setupLoudMarkers(centre, radius);
}

void DefaultCircleGaugeView::setupLoudMarkers(QPointF centre, double radius)
{
    auto pointAt = [&](double degrees) {
        const double radians = degrees * M_PI / 180.0;
        return QPointF(centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians));
    };
    const QPointF p = pointAt(kLeftLoudAngle);
    const QPointF q = pointAt(kRightLoudAngle);
    const double lineLength = p.x() - kLoudLineInset;
    auto marker = [&](const QString& name, QPointF at) {
        ShapeLayer point{name, arcPoints(at, 6, 0, 359.9, true), kMarkerRing, 6, 0, 1, true, 0, {}, {}};
        point.fillColor = kMarkerGrey;
        return point;
    };
    auto line = [&](const QString& name, QPointF from, QPointF to) {
        return ShapeLayer{name, QPolygonF{from, to}, kMarkerGrey, 1, 0, 1, true, 0, {}, {}};
    };
    layers_.push_back(marker(QStringLiteral("progressLeftLoudPoint"), p));
    layers_.push_back(line(QStringLiteral("progressLeftLoudLine"), p, QPointF(kLoudLineInset, p.y())));
    layers_.push_back(marker(QStringLiteral("progressRightLoudPoint"), q));
    layers_.push_back(line(QStringLiteral("progressRightLoudLine"), q, QPointF(q.x() + lineLength, q.y())));

    const QFont loudFont = AppFonts::namedFont(QStringLiteral("ArsonPro"), 12);
    const QString loud = Localization::localizedString(QStringLiteral("main_screen.gauge.default.loud"));
    setupLabel(lblLoudLeft_, loud, loudFont, kMarkerGrey, QRectF(kLoudLineInset, p.y() - 20, lineLength, 20));
    lblLoudLeft_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setupLabel(lblLoudRight_, loud, loudFont, kMarkerGrey, QRectF(q.x(), q.y() - 20, lineLength, 20));
    lblLoudRight_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

const ShapeLayer* DefaultCircleGaugeView::layerNamed(const QString& name) const
{
    const auto it = std::find_if(layers_.begin(), layers_.end(), [&](const ShapeLayer& l) { return l.name == name; });
    return it == layers_.end() ? nullptr : &*it;
}

ShapeLayer* DefaultCircleGaugeView::mutableLayerNamed(const QString& name)
{
    return const_cast<ShapeLayer*>(layerNamed(name));
}

void DefaultCircleGaugeView::updateDbStrokeEnd(double fraction)
{
    ShapeLayer* left = mutableLayerNamed(kDefaultCircleProgressLeft);
    const double shown = left ? left->strokeEnd : lastUpdatedDb_;
    if (fraction == shown)
        return;
    lastUpdatedDb_ = fraction;
    if (left)
        left->strokeEnd = fraction;
    if (ShapeLayer* right = mutableLayerNamed(kDefaultCircleProgressRight))
        right->strokeEnd = fraction;
    update();
}

void DefaultCircleGaugeView::updateMax(qint64 max, qint64 min)
{
    // A maximum of 0 is none yet: no reading above 0 has raised it since measuring started.
    topTextLabel_->setText(max > 0 ? QString::number(max) : QStringLiteral("--"));
    bottomTextLabel_->setText(QString::number(min));
}

void DefaultCircleGaugeView::resetMax()
{
    topTextLabel_->setText(QString::asprintf("%d", RecorderWrapper::calibratedValue()));
    if (DefaultCircleGaugeViewDelegate* d = delegate())
        d->resetMax();
}

void DefaultCircleGaugeView::resetMin()
{
    bottomTextLabel_->setText(QString::asprintf("%d", RecorderWrapper::calibratedValue()));
    if (DefaultCircleGaugeViewDelegate* d = delegate())
        d->resetMin();
}

void DefaultCircleGaugeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<const ShapeLayer*> ordered;
    for (const ShapeLayer& layer : layers_)
        ordered.push_back(&layer);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ShapeLayer* a, const ShapeLayer* b) { return a->zPosition < b->zPosition; });
    for (const ShapeLayer* layer : ordered)
        layer->paint(painter);
}
