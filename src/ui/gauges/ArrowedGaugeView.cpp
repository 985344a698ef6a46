/*
 * Builds and paints a needle meter from plain values. drawGauge clears and refills the four scale
 * layers and the scale texts from the frame's geometry. It then shapes the minimum-to-maximum arc,
 * the average mark and their labels, and finally installs the needle or swings it. paintEvent only
 * replays what drawGauge stored, so every on-screen change goes through drawGauge first. The
 * needle is the one moving part: a QVariantAnimation feeds needleRotation_, which paintEvent reads
 * on each repaint.
 */
#include "ui/gauges/ArrowedGaugeView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "services/Constants.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/Fonts.h"
#include "ui/gauges/ArrowedGaugeAccessibility.h"

namespace {
const QString kArrowedBackgroundDefault = QStringLiteral("lyrBackgroundDefault");
const QString kArrowedBackgroundLoud = QStringLiteral("lyrBackgroundLoud");
const QString kBackgroundSmallDefault = QStringLiteral("lyrBackgroundSmallDefault");
const QString kBackgroundSmallLoud = QStringLiteral("lyrBackgroundSmallLoud");
// One scale step of 10 degrees in radians, so labels at kScaleStart + i x kStep fall on 20, 30, 40
// dB and so on.
constexpr double kStep = 0.1745329090909091;           // 10 dB
constexpr double kNormalEnd = 4.974188344021053;       // 285 deg
constexpr double kLoudStart = 5.0614547985665075;      // 290 deg
constexpr double kLoudEnd = 5.67231998038469;          // 325 deg
constexpr double kLoudFirstLabel = 5.148721253111963;  // 295 deg, 100 dB
constexpr double kFirstMinorTick = 3.8397244349301443; // 220 deg, 25 dB
constexpr double kMinorTickLength = 17.333333333333332;
constexpr double kMinorLineWidth = 1.1666666666666667;
constexpr double kValueLabelOffset = 12.6;
// Room left between the minimum's and the maximum's labels when they are pushed apart, points.
constexpr double kLabelGap = 2;

double toDegrees(double radians)
{
    return radians * 180.0 / M_PI;
}

QFont scaleFont(double size)
{
    return AppFonts::namedFont(QStringLiteral("ArsonPro-Medium"), size);
}
}  // namespace

ArrowedGaugeView::ArrowedGaugeView(QWidget* parent)
    : LayoutPassView(parent),
      gaugeBackgroundColor_(QColor::fromRgbF(0.45f, 0.45f, 0.49f)),
      loudGaugeBackgroundColor_(QColor(142, 90, 79))
{
    ArrowedGaugeAccessibility::install();
    swing_.setEasingCurve(QEasingCurve::Linear);
    // Each animation frame writes the angle paintEvent uses and asks for a repaint; nothing else
    // moves the needle while a swing runs.
    connect(&swing_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        needleRotation_ = value.toDouble();
        update();
    });
    lyrMinMaxLine_.name = QStringLiteral("lyrMinMaxLine");
    lyrAvgArrow_.name = QStringLiteral("lyrAvgArrow");
    lyrArrow_.name = QStringLiteral("lyrArrow");
}

void ArrowedGaugeView::setFrame(const QRect& frame)
{
    // Grows the widget by kOverflow on every side, and frame() takes it back off: a frame of (10,
    // 10, 300, 200) gives a widget at (-22, -22, 364, 264), and frame() then returns (32, 32, 300,
    // 200).
    setGeometry(frame.adjusted(-kOverflow, -kOverflow, kOverflow, kOverflow));
}

QRectF ArrowedGaugeView::frame() const
{
    return QRectF(rect()).adjusted(kOverflow, kOverflow, -kOverflow, -kOverflow);
}

QPointF ArrowedGaugeView::scaleCentre() const
{
    const QRectF f = frame();
    // The centre sits valueHeight_ + textHeight_ = 26 + 18 = 44 points below the frame's middle,
    // making room above for the labels.
    return {f.center().x(), f.top() + f.height() / 2.0 + valueHeight_ + textHeight_};
}

QPointF ArrowedGaugeView::pointAt(double radius, double angle) const
{
    const QPointF c = scaleCentre();
    // Screen coordinates have y pointing down, so a growing angle turns clockwise.
    return {c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle)};
}

QLineF ArrowedGaugeView::tick(double fromRadius, double toRadius, double angle) const
{
    return {pointAt(fromRadius, angle), pointAt(toRadius, angle)};
}

void ArrowedGaugeView::makeScaleLabel(const QString& text, const PaletteColor& color, const QFont& font, double radius,
                                      double angle, const QString& accessibleName, bool accessibilityHidden)
{
    // Adding pi/2 turns the text along the circle's tangent, so a label at 270 degrees (the top)
    // stands upright.
    valueLabels_.push_back({text, color, font, pointAt(radius, angle), angle + M_PI / 2, accessibleName, accessibilityHidden});
}

void ArrowedGaugeView::updatePercentage(double percentage)
{
    // Unlike updateMinMaxAvg, this redraws at once, and that redraw also picks up any minimum,
    // maximum and average stored earlier.
    percentage_ = percentage;
    drawGauge();
}

void ArrowedGaugeView::updateMinMaxAvg(double min, double max, double avg)
{
    min_ = min;
    max_ = max;
    avg_ = avg;
}

void ArrowedGaugeView::drawGauge()
{
    // Both lists are rebuilt from scratch; the minimum and maximum labels are appended after the
    // scale labels further down.
    scaleLayers_.clear();
    valueLabels_.clear();
    const double r = scaleRadius();
    // For a 300-point-wide frame, r = 118, so labels sit on radius 171 and major ticks run from
    // 119 to 153.
    const double labelRadius = r + valueHeight_ + 27;
    const double majorTickEnd = labelRadius - textHeight_;
    const QPointF c = scaleCentre();
    const QFont labelFont = scaleFont(13);

    ShapeLayer normal{kArrowedBackgroundDefault, arcPoints(c, r, toDegrees(kScaleStart), toDegrees(kNormalEnd), true),
                      gaugeBackgroundColor_, lineWidth_, 0, 1, false, 0, {}, {}};
    // The bound is inclusive, giving eight normal labels, 20 to 90 dB, at 215 to 285 degrees.
    for (int i = 0; i <= numberOfDefaultValues_; ++i) {
        const double a = kScaleStart + i * kStep;
        makeScaleLabel(QString::number(20 + 10 * i), gaugeBackgroundColor_, labelFont, labelRadius, a);
        normal.segments.push_back(tick(r + 1, majorTickEnd, a));
    }
    // Moving the start by kMinorLineWidth / r radians (an arc length of kMinorLineWidth points)
    // keeps the loud arc clear of the minor tick at 290 degrees.
    ShapeLayer loud{kArrowedBackgroundLoud,
                    arcPoints(c, r, toDegrees(kLoudStart + kMinorLineWidth / r), toDegrees(kLoudEnd), true),
                    loudGaugeBackgroundColor_, lineWidth_, 0, 1, false, 0, {}, {}};
    // 11 - 7 = 4 loud labels, 100 to 130 dB, at 295 to 325 degrees.
    for (int j = 0; j < totalValuesNumber_ - numberOfDefaultValues_; ++j) {
        const double a = kLoudFirstLabel + j * kStep;
        makeScaleLabel(QString::number(100 + 10 * j), loudGaugeBackgroundColor_, labelFont, labelRadius, a);
        loud.segments.push_back(tick(r + 1, majorTickEnd, a));
    }

    ShapeLayer smallNormal{kBackgroundSmallDefault, {}, gaugeBackgroundColor_, kMinorLineWidth, 0, 1, false, 0, {}, {}};
    // Eight minor ticks at 220, 230 up to 290 degrees, halfway between the major ones.
    for (int j = 0; j <= 7; ++j)
        smallNormal.segments.push_back(tick(r + 1, r + 1 + kMinorTickLength, kFirstMinorTick + j * kStep));
    ShapeLayer smallLoud{kBackgroundSmallLoud, {}, loudGaugeBackgroundColor_, kMinorLineWidth, 0, 1, false, 0, {}, {}};
    // Four loud minor ticks at 290, 300, 310 and 320 degrees.
    for (int j = 0; j < 4; ++j)
        smallLoud.segments.push_back(tick(r + 1, r + 1 + kMinorTickLength, kLoudStart + j * kStep));
    // Later layers lie above earlier ones: the loud tick at 290 deg covers the normal one.
    scaleLayers_ = {normal, loud, smallNormal, smallLoud};

    drawMinMaxAndAverage();

    // The needle's shape depends on the width, so it is rebuilt after any resize; otherwise it
    // swings from where it is now.
    if (!needleInstalled_ || needleFrameSize_ != size())
        installNeedle();
    else
        swingNeedle();
    update();
}

void ArrowedGaugeView::drawMinMaxAndAverage()
{
    if (min_ < 1 || max_ < 1 || avg_ < 1)
        return;  // the arc and the mark keep their last shape; no value labels
    const QPointF c = scaleCentre();
    // The arc runs 27 points inside the scale; with r = 118 that is radius 91.
    const double innerRadius = scaleRadius() - 27;
    // Levels map at one degree per dB: a minimum of 50 lands at 245 degrees and a maximum of 120
    // at 315 degrees.
    const double aMin = angleForLevel(min_);
    const double aMax = angleForLevel(max_);
    const double aAvg = angleForLevel(avg_);

    lyrMinMaxLine_.path = arcPoints(c, innerRadius, toDegrees(aMin), toDegrees(aMax), true);
    lyrMinMaxLine_.strokeColor = gaugeBackgroundColor_;
    lyrMinMaxLine_.lineWidth = lineWidth_;
    lyrMinMaxLine_.roundLineCap = false;

    // A closed triangle: its tip is 7 points outside the arc, and its base is 1.75 points out and
    // 0.06 rad wide.
    const QPointF tip = pointAt(innerRadius + 7, aAvg);
    lyrAvgArrow_.path = QPolygonF{tip, pointAt(innerRadius + 1.75, aAvg - 0.03), pointAt(innerRadius + 1.75, aAvg + 0.03), tip};
    lyrAvgArrow_.fillColor = loudGaugeBackgroundColor_;
    lyrAvgArrow_.strokeColor = loudGaugeBackgroundColor_;
    lyrAvgArrow_.lineWidth = 1;
    lyrAvgArrow_.roundLineCap = false;

    // The cast to qint64 cuts off the fraction, so 77.9 shows as 77.
    const QString minText = QString::number(qint64(min_));
    const QString maxText = QString::number(qint64(max_));
    const double valueRadius = innerRadius - kValueLabelOffset;
    // The values sit 12.6 points inside the arc and the captions 12.6 points outside it; each
    // circle gets its own spread, because the room needed depends on the radius.
    const auto [minValueAngle, maxValueAngle] = separatedLabelAngles(valueRadius, aMin, aMax);
    makeScaleLabel(minText, gaugeBackgroundColor_, scaleFont(13), valueRadius, minValueAngle,
                   Localization::localizedString(QStringLiteral("MIN")) + QLatin1Char(' ') + minText);
    makeScaleLabel(maxText, loudGaugeBackgroundColor_, scaleFont(13), valueRadius, maxValueAngle,
                   Localization::localizedString(QStringLiteral("MAX")) + QLatin1Char(' ') + maxText);
    const double captionRadius = innerRadius + kValueLabelOffset;
    const auto [minCaptionAngle, maxCaptionAngle] = separatedLabelAngles(captionRadius, aMin, aMax);
    // The captions are hidden from screen readers because the values' accessible names already
    // carry "MIN" and "MAX".
    makeScaleLabel(QStringLiteral("MIN"), gaugeBackgroundColor_, scaleFont(10), captionRadius, minCaptionAngle, {}, true);
    makeScaleLabel(QStringLiteral("PEAK"), loudGaugeBackgroundColor_, scaleFont(10), captionRadius, maxCaptionAngle, {}, true);
}

std::pair<double, double> ArrowedGaugeView::separatedLabelAngles(double radius, double minAngle, double maxAngle) const
{
    // Two boxes turned along the circle, each centred half an angle g from the line between
    // them, clear that line when (radius - textHeight / 2) x tan(g) >= textWidth / 2.
    const double clearance = radius - textHeight_ / 2;
    // A circle too small for the text's half height gets no spreading.
    if (clearance <= 0)
        return {minAngle, maxAngle};
    // With radius 78.4, clearance is 69.4 and the half angle is atan(21 / 69.4), about 0.294 rad
    // (16.8 degrees). So marks less than about 33.7 dB apart are spread.
    const double leastHalfAngle = std::atan((textWidth_ + kLabelGap) / 2 / clearance);
    if ((maxAngle - minAngle) / 2 >= leastHalfAngle)
        return {minAngle, maxAngle};
    const double middle = (minAngle + maxAngle) / 2;
    // The labels are centred on the marks' middle, 2 x leastHalfAngle apart. If maxAngle is below
    // minAngle, the difference is negative and this branch runs too.
    return {middle - leastHalfAngle, middle + leastHalfAngle};
}

void ArrowedGaugeView::installNeedle()
{
    // The needle about its pivot, straight up: 3.5 points wide, from w/2 - 77 to w/2 + 3 above
    // the pivot, with a point 3.5 points further out.
    const double w = frame().width();
    // For a 300-point frame, outer = 153 and inner = 73, and the tip reaches 156.5 points from the
    // pivot.
    const double outer = w / 2 + 3;
    const double inner = w / 2 - 32 - 27 - 18;
    lyrArrow_.path = QPolygonF{{0, -outer - 3.5}, {-1.75, -outer}, {-1.75, -inner}, {1.75, -inner}, {1.75, -outer}, {0, -outer - 3.5}};
    lyrArrow_.fillColor = PaletteColor::named(QStringLiteral("brandRed"));
    // Falls back to plain red when the palette name does not resolve.
    if (!lyrArrow_.fillColor.resolved().isValid())
        lyrArrow_.fillColor = QColor(Qt::red);
    lyrArrow_.strokeColor = PaletteColor();
    lyrArrow_.lineWidth = 1;
    needleInstalled_ = true;
    // Recorded so that drawGauge can tell when a resize calls for a new needle.
    needleFrameSize_ = size();
    // The first swing starts with the next layout pass.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void ArrowedGaugeView::swingNeedle()
{
    const qint64 responseMs = UserDefaults::standard().integerForKey(
        QString::fromLatin1(Constants::UserDefaults::responseTimeInMilliseconds));
    // A percentage of 0.5 points straight up, 0 turns it 55 degrees anticlockwise and 1 turns it
    // 55 degrees clockwise; values outside 0..1 go past the scale's ends.
    needleTarget_ = (percentage_ - 0.5) * kNeedleSweep;
    // A negative setting counts as 0; a response time of 200 ms gives a 300 ms swing.
    lastSwingMs_ = int(std::max<qint64>(0, responseMs) * 3 / 2);
    // Stopping first and starting from needleRotation_ makes an interrupted swing carry on from
    // the angle on screen.
    swing_.stop();
    swing_.setStartValue(needleRotation_);
    swing_.setEndValue(needleTarget_);
    swing_.setDuration(lastSwingMs_);
    // With no duration, the needle jumps; the update() in drawGauge shows the new angle.
    if (lastSwingMs_ == 0) {
        needleRotation_ = needleTarget_;
        return;
    }
    swing_.start();
}

// The three fixed layers are checked first, then the scale layers. The result is nullptr for an
// unknown name, and a scale-layer pointer may not outlive the next drawGauge, which reassigns
// scaleLayers_.
const ShapeLayer* ArrowedGaugeView::layerNamed(const QString& name) const
{
    if (name == lyrMinMaxLine_.name)
        return &lyrMinMaxLine_;
    if (name == lyrAvgArrow_.name)
        return &lyrAvgArrow_;
    if (name == lyrArrow_.name)
        return &lyrArrow_;
    const auto it = std::find_if(scaleLayers_.begin(), scaleLayers_.end(), [&](const ShapeLayer& l) { return l.name == name; });
    return it == scaleLayers_.end() ? nullptr : &*it;
}

void ArrowedGaugeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stacking: scale, minimum-to-maximum marks, needle, then the texts above the needle.
    for (const ShapeLayer& layer : scaleLayers_)
        layer.paint(painter);
    lyrMinMaxLine_.paint(painter);
    lyrAvgArrow_.paint(painter);
    if (needleInstalled_) {
        painter.save();
        // The needle is built about (0, 0) pointing up, so the painter is moved to the scale
        // centre and turned before drawing it.
        painter.translate(scaleCentre());
        painter.rotate(toDegrees(needleRotation_));
        lyrArrow_.paint(painter);
        painter.restore();
    }
    for (const GaugeScaleText& label : valueLabels_) {
        painter.save();
        painter.translate(label.centre);
        painter.rotate(toDegrees(label.rotation));
        painter.setFont(label.font);
        painter.setPen(label.color.resolved());
        // Every text is centred in the same 40 x 18 box, which is the size separatedLabelAngles
        // assumes.
        painter.drawText(QRectF(-textWidth_ / 2, -textHeight_ / 2, textWidth_, textHeight_), Qt::AlignCenter, label.text);
        painter.restore();
    }
}
