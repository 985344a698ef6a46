/*
 * Implements the three-position switch: setupViews builds the thumb and three labels as direct
 * children, layoutPass places them at positionPoints_, and paintEvent draws the track. Pointer
 * moves set intermediateState_ and start a spring that stretches the thumb across both positions.
 * Release goes through selectState, which may run two springs in a row before switchState_ changes
 * and valueChanged fires. animating_ is set by every spring and cleared by the completion of the
 * last spring in a sequence. While it is set, layoutPass does nothing, so resizes or setter calls
 * during an animation do not snap the thumb.
 */
#include "ui/CustomSwitch.h"

#include "platform/views/KeyboardActivation.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "platform/foundation/Localization.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {

const QColor kSelectedLabel = Qt::white;
const QColor kOtherLabel(186, 186, 195);
const QColor kTrackBorder(53, 53, 58);

double clampedFraction(double fraction)
{
    // Negative fractions and fractions above 0.5 become 0.5, so 0.7 gives 0.5 while 0 stays 0
    // (square corners).
    return fraction < 0 || fraction > 0.5 ? 0.5 : fraction;
}

// The thumb: a rounded rectangle in the thumb tint.
class Thumb : public QWidget {
public:
    using QWidget::QWidget;
    PaletteColor tint;
    double cornerFraction = 0.5;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The radius is a fraction of the thumb's own height, so 0.5 makes the ends fully round.
        const double radius = height() * cornerFraction;
        painter.setPen(Qt::NoPen);
        // The tint is resolved at paint time, so the current scheme shows on every repaint.
        painter.setBrush(tint.resolved());
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

}  // namespace

std::optional<SwitchState> switchStateFromRawValue(int rawValue)
{
    // Only 0, 1 and 2 map to states, so 3 or -1 give nullopt.
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return SwitchState(rawValue);
}

CustomSwitch::CustomSwitch(QWidget* parent) : QWidget(parent)
{
    // Builds the thumb and labels from the member defaults; with the default zero thumb size, the
    // thumb follows the height.
    setupViews();
    // Space and Enter step to the next position, from the last back to the first.
    KeyboardActivation::install(this, [this] { selectState(SwitchState((int(switchState_) + 1) % 3)); });
}

CustomSwitch::~CustomSwitch() = default;

void CustomSwitch::setPadding(double padding)
{
    padding_ = padding;
    // Padding moves the end positions and changes the automatic thumb height, so a layout pass
    // follows; it is skipped while a spring runs.
    layoutPass();
}

void CustomSwitch::setCornerRadius(double fraction)
{
    cornerRadius_ = clampedFraction(fraction);
    layoutPass();
}

void CustomSwitch::setThumbCornerRadius(double fraction)
{
    thumbCornerRadius_ = clampedFraction(fraction);
    layoutPass();
}

void CustomSwitch::setThumbSize(const QSizeF& size)
{
    thumbSize_ = size;
    layoutPass();
}

void CustomSwitch::setOnTintColor(const PaletteColor& color)
{
    onTint_ = color;
    // Rebuilds every child view, so Label pointers taken earlier from positionLabel() refer to
    // deleted labels; the track itself reads onTint_ and offTint_ when painting.
    setupViews();
}

void CustomSwitch::setOffTintColor(const PaletteColor& color)
{
    offTint_ = color;
    setupViews();
}

void CustomSwitch::setThumbTintColor(const PaletteColor& color)
{
    thumbTint_ = color;
    // No rebuild is needed here, because Thumb reads its tint at paint time.
    static_cast<Thumb*>(thumbView_)->tint = color;
    thumbView_->update();
}

void CustomSwitch::setThumbShadow(const QColor& color, const QSizeF& offset, double radius, float opacity)
{
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowRadius_ = radius;
    shadowOpacity_ = opacity;
    // A new effect is made on each call; setGraphicsEffect deletes any effect the thumb already
    // had.
    auto* shadow = new QGraphicsDropShadowEffect(thumbView_);
    QColor shaded = shadowColor_;
    // The opacity becomes the colour's alpha, so the default 0.4 gives about 102 of 255.
    shaded.setAlphaF(shadowOpacity_);
    shadow->setColor(shaded);
    shadow->setOffset(shadowOffset_.width(), shadowOffset_.height());
    // The blur radius is twice the stored radius, so the default 1.5 gives 3.
    shadow->setBlurRadius(shadowRadius_ * 2);
    thumbView_->setGraphicsEffect(shadow);
}

PaletteColor CustomSwitch::trackColor() const
{
    // Only the first position uses the off tint; second and third share the on tint.
    return switchState_ == SwitchState::first ? offTint_ : onTint_;
}

QSizeF CustomSwitch::currentThumbSize() const
{
    // Only an all-zero size is automatic: at height 30 and padding 4 the thumb is 48 x 26. A size
    // with one zero dimension is used as given.
    if (thumbSize_.width() == 0 && thumbSize_.height() == 0)
        return {1.6 * height(), height() - padding_};
    return thumbSize_;
}

QRectF CustomSwitch::thumbFrame() const
{
    return QRectF(thumbView_->geometry());
}

SwitchState CustomSwitch::stateForX(double x) const
{
    // At width 300, x 90 gives r 0.3 (first), x 150 gives 0.5 (second) and x 250 gives 0.83
    // (third). A drag left of the switch gives first; a drag past its right edge gives third.
    const double r = x / width();
    if (r <= 0.33)
        return SwitchState::first;
    return r <= 0.66 ? SwitchState::second : SwitchState::third;
}

void CustomSwitch::setupViews()
{
    // Rebuilding after a tint change starts from fresh child views, like the first set-up.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* thumb = new Thumb(this);
    thumb->tint = thumbTint_;
    thumb->cornerFraction = thumbCornerRadius_;
    // The thumb ignores the mouse, so presses on it reach the switch itself.
    thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    thumbView_ = thumb;
    // Reapplies the stored shadow settings to the new thumb.
    setThumbShadow(shadowColor_, shadowOffset_, shadowRadius_, shadowOpacity_);
    for (Label*& label : labels_) {
        label = new Label(this);
        // Labels are also transparent to the mouse, for the same reason as the thumb.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Layout runs before showing, so the new children appear in place; it is skipped if a spring
    // is running.
    layoutPass();
    // Children added to a widget that is already visible stay hidden until shown explicitly, hence
    // this loop.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->show();
}

void CustomSwitch::computePositions()
{
    const QSizeF thumb = currentThumbSize();
    // All three positions share one y that centres the thumb vertically.
    const double y0 = (height() - thumb.height()) * 0.5;
    // The ends are inset by half the padding and the middle centres the thumb. At width 200,
    // height 30 and padding 4, the thumb is 48 wide and x is 2, 76 and 150.
    positionPoints_ = {QPointF(padding_ * 0.5, y0), QPointF(width() / 2.0 - thumb.width() * 0.5, y0),
                       QPointF(width() - thumb.width() - padding_ * 0.5, y0)};
}

void CustomSwitch::layoutPass()
{
    // While a spring runs, the animation owns the thumb's frame; a layout pass would snap it back.
    if (animating_)
        return;
    computePositions();
    // This is how setThumbCornerRadius reaches the thumb.
    static_cast<Thumb*>(thumbView_)->cornerFraction = thumbCornerRadius_;
    // The thumb sits at the settled state's point with its unstretched size.
    thumbView_->setGeometry(QRectF(positionPoint(switchState_), currentThumbSize()).toRect());
    setupLabels();
    // Repaints the track with the current corner radius and tint.
    update();
}

void CustomSwitch::setupLabels()
{
    const QFont font = AppFonts::namedFont(QStringLiteral("Avenir-Medium"), 13);
    for (int i = 0; i < 3; ++i) {
        Label* label = labels_[i];
        // Titles are looked up through localisation on every pass; subclasses override setupLabels
        // to show other texts.
        label->setText(Localization::localizedString(QString::fromLatin1(kTitleKeys[i])));
        label->setTextAlignment(Qt::AlignHCenter);
        label->setFont(font);
        // The settled position's label is white and the other two are grey.
        label->setTextColor(SwitchState(i) == switchState_ ? kSelectedLabel : kOtherLabel);
        // Each label takes the thumb's size at its position, one pixel lower, so its text centres
        // where the thumb would sit.
        label->setGeometry(QRectF(positionPoints_[i] + QPointF(0, 1), QSizeF(thumbView_->size())).toRect());
        // Raising keeps the labels above the thumb, which setupViews creates first.
        label->raise();
    }
}

void CustomSwitch::colourLabels(SwitchState white)
{
    // Colours the labels by a state other than switchState_, for use while a spring runs.
    for (int i = 0; i < 3; ++i)
        labels_[i]->setTextColor(SwitchState(i) == white ? kSelectedLabel : kOtherLabel);
}

QRectF CustomSwitch::targetThumbFrame() const
{
    const QSizeF thumb = currentThumbSize();
    // When both states agree, this is the thumb's plain frame at that point.
    if (intermediateState_ == switchState_)
        return {positionPoint(switchState_), thumb};
    const SwitchState lo = std::min(intermediateState_, switchState_);
    const SwitchState hi = std::max(intermediateState_, switchState_);
    // When the states differ, the frame starts at the left one and widens by the distance between
    // the two points, less one pixel. With points 2 and 150 and width 48, it starts at x 2 and is
    // 195 wide.
    const double stretch = positionPoint(hi).x() - positionPoint(lo).x();
    return {positionPoint(lo), QSizeF(thumb.width() + stretch - 1, thumb.height())};
}

void CustomSwitch::springAnimation(std::function<void()> completion)
{
    // The new spring replaces a running one: it starts from the frame the thumb has now, and the
    // replaced spring's completion never runs, so two springs never pull the thumb towards
    // different frames and a superseded tap settles nothing.
    if (runningSpring_) {
        runningSpring_->disconnect(this);
        // The spring was started with DeleteWhenStopped, so stopping it also deletes it and the
        // QPointer reads null.
        runningSpring_->stop();
    }
    // Set before the target frame is taken, so layout passes during the spring leave the thumb
    // alone.
    animating_ = true;
    update();  // the track takes the colour of the settled state
    // While stretched, the labels follow the right-hand state of the two: settled on first and
    // dragged to third, the third label turns white.
    colourLabels(intermediateState_ == switchState_ ? switchState_ : std::max(intermediateState_, switchState_));
    auto* animation = new QVariantAnimation(this);
    // Starting from the current geometry lets a replacing spring continue from wherever the thumb
    // is.
    animation->setStartValue(QRectF(thumbView_->geometry()));
    animation->setEndValue(targetThumbFrame());
    // The duration is in milliseconds: 0.3 s gives 300.
    animation->setDuration(int(animationDuration_ * 1000));
    // A damped spring: overshoots a little and settles, like damping 0.7.
    QEasingCurve spring(QEasingCurve::OutBack);
    spring.setOvershoot(0.8);
    animation->setEasingCurve(spring);
    // thumbView_ is the context object, so the connection ends if the thumb is deleted.
    connect(animation, &QVariantAnimation::valueChanged, thumbView_,
            [this](const QVariant& frame) { thumbView_->setGeometry(frame.toRectF().toRect()); });
    connect(animation, &QVariantAnimation::finished, this, std::move(completion));
    runningSpring_ = animation;
    // DeleteWhenStopped frees the animation once it finishes or is stopped.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CustomSwitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPass();
}

void CustomSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track radius is a fraction of the height: 0.5 at height 30 gives 15.
    const double radius = height() * cornerRadius_;
    painter.setPen(QPen(kTrackBorder, 1));
    painter.setBrush(trackColor().resolved());
    // The half-pixel inset keeps the 1 px border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void CustomSwitch::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps the following move and release events on this widget.
    event->accept();
}

void CustomSwitch::mouseMoveEvent(QMouseEvent* event)
{
    const SwitchState under = stateForX(event->position().x());
    // Only a change of the position under the pointer starts a spring, so moves within one third
    // do nothing.
    if (under == intermediateState_)
        return;
    intermediateState_ = under;
    // The drag spring only clears animating_; the settled state changes on release.
    springAnimation([this] { animating_ = false; });
}

void CustomSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // Release settles on the position under the pointer, wherever the drag went.
    selectState(stateForX(event->position().x()));
}

void CustomSwitch::selectState(SwitchState target)
{
    // A refused target is replaced by first, and the delegate is not asked again about first.
    if (delegate_ && !delegate_->shouldSelectToState(target))
        target = SwitchState::first;
    // The target is already the stretched-to position, for example after a drag: one spring moves
    // from the stretched frame to the target.
    if (target == intermediateState_) {
        // Releasing over the settled position changes nothing and emits nothing.
        if (target == switchState_)
            return;
        switchState_ = target;
        springAnimation([this] { animating_ = false; });
        // valueChanged fires as the settling spring starts, not when it ends.
        emit valueChanged();
        return;
    }
    // A tap, or a refused position: stretch towards the target first, then settle on it.
    intermediateState_ = target;
    // Two steps: the first spring stretches towards the target, then its completion settles
    // switchState_, starts the second spring and emits. The signal fires even when the state does
    // not change, for example after a drag from first to third that is refused. If a newer spring
    // replaces the first one, this completion never runs.
    springAnimation([this, target] {
        switchState_ = target;
        springAnimation([this] { animating_ = false; });
        emit valueChanged();
    });
}
