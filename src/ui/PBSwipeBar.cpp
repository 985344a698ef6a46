/*
 * Lays the buttons out at equal width in a strip padded by the edge inset on both sides, so any
 * button, including the first and the last, can sit in the middle of the viewport. Offsets map to
 * the horizontal scroll bar as value = offset + inset. A tap reaches tabButtonAction through the
 * button's clicked signal, which checks the button and animates it to the middle. A drag moves the
 * offset directly. On release the bar either settles in place or flings to a snapped target and
 * settles there; settle clicks the middle button, so both paths end in the tap path.
 */
#include "ui/PBSwipeBar.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include "ui/Button.h"

namespace {
// Releases slower than this end the drag without deceleration.
constexpr double kFlingSpeed = 300;
// How far a fling carries: the distance covered in this many seconds at release speed.
constexpr double kFlingSeconds = 0.3;
}  // namespace

PBSwipeBar::PBSwipeBar(QWidget* parent)
    : QScrollArea(parent), content_(new QWidget), stackView_(new QWidget(content_)),
      stackLayout_(new QHBoxLayout(stackView_))
{
    stackLayout_->setContentsMargins(0, 0, 0, 0);
    stackLayout_->setSpacing(int(kSpacing));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content_);
    // Not resizable: layOutStack sizes the content itself, making it two insets wider than the
    // strip.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
}

void PBSwipeBar::addButton(QAbstractButton* button)
{
    button->setCheckable(true);
    connect(button, &QAbstractButton::clicked, this, [this, button] { tabButtonAction(button); });
    buttons_.append(button);
    stackLayout_->addWidget(button, 1);
    // Each addition recomputes the shared width, so adding a wider button widens all of them.
    layOutStack();
}

double PBSwipeBar::currentEdgeInset() const
{
    const double firstWidth = buttons_.isEmpty() ? 0 : buttons_.first()->width();
    // Example: a 375-wide bar with an 80-wide first button gives 187.5 - 40 = 147.5. Because all
    // buttons share one width, the same inset centres any of them.
    return viewport()->width() / 2.0 - firstWidth / 2;
}

void PBSwipeBar::layOutStack()
{
    // Equal widths: every button as wide as the widest wants to be.
    int buttonWidth = 0;
    for (QAbstractButton* button : buttons_)
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    const int count = int(buttons_.size());
    // Example: three buttons whose widest hint is 80 give 3 * 80 + 2 * 34 = 308.
    const int stackWidth = count * buttonWidth + std::max(0, count - 1) * int(kSpacing);
    const int height = viewport()->height();
    stackView_->resize(stackWidth, height);
    stackLayout_->activate();
    for (QAbstractButton* button : buttons_)
        button->setFixedWidth(buttonWidth);
    stackLayout_->activate();
    const double inset = currentEdgeInset();
    stackView_->move(int(inset), 0);
    // The stack sits one inset in from the content's left edge and the content ends one inset past
    // it, so scroll value 0 is offset -inset and the last button can still be centred.
    content_->resize(int(stackWidth + 2 * inset), height);
}

double PBSwipeBar::contentOffset() const
{
    // Scroll values are whole pixels, so offsets read back rounded.
    return horizontalScrollBar()->value() - currentEdgeInset();
}

void PBSwipeBar::setContentOffset(double offset)
{
    horizontalScrollBar()->setValue(int(std::lround(offset + currentEdgeInset())));
}

double PBSwipeBar::contentOffsetOfItem(int index) const
{
    const QAbstractButton* button = buttons_.value(index);
    // An index out of range gives -inset, which is scroll value 0.
    return button ? button->geometry().x() - currentEdgeInset() : -currentEdgeInset();
}

void PBSwipeBar::scrollContentToItemIndex(int index)
{
    animateTo(contentOffsetOfItem(index), false);
}

QAbstractButton* PBSwipeBar::buttonWithPoint(const QPointF& point) const
{
    for (QAbstractButton* button : buttons_) {
        // Widened by 17 points on each side, the buttons split each gap between neighbours: a
        // button at 0..80 covers -17..97, and the next one, at 114, covers 97..211.
        const QRectF frame = QRectF(button->geometry()).adjusted(-kSpacing / 2, 0, kSpacing / 2, 0);
        if (frame.contains(point))
            return button;
    }
    return nullptr;
}

double PBSwipeBar::snappedTargetOffset(double targetOffset) const
{
    const double firstHalf = buttons_.isEmpty() ? 0 : buttons_.first()->width() / 2.0;
    // The inset plus half the first button's width is half the viewport, so this is the strip x
    // under the viewport's middle at the target offset.
    const QPointF middle(targetOffset + currentEdgeInset() + firstHalf, 0);
    if (QAbstractButton* button = buttonWithPoint(middle))
        return contentOffsetOfItem(int(buttons_.indexOf(button)));
    return targetOffset;
}

void PBSwipeBar::settle()
{
    const double firstHalf = buttons_.isEmpty() ? 0 : buttons_.first()->width() / 2.0;
    const QPointF middle(contentOffset() + currentEdgeInset() + firstHalf, 0);
    // Past either end no button is hit and nothing is clicked.
    if (QAbstractButton* button = buttonWithPoint(middle))
        button->click();
}

void PBSwipeBar::tabButtonAction(QAbstractButton* button)
{
    for (QAbstractButton* other : buttons_) {
        other->setChecked(other == button);
        if (auto* kitButton = qobject_cast<Button*>(other))
            kitButton->setSelected(other == button);
    }
    scrollContentToItemIndex(int(buttons_.indexOf(button)));
}

void PBSwipeBar::animateTo(double offset, bool settleAfterwards)
{
    // Stopping deletes the running animation, which nulls the QPointer.
    if (scrollAnimation_)
        scrollAnimation_->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(contentOffset());
    animation->setEndValue(offset);
    animation->setDuration(250);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setContentOffset(value.toDouble()); });
    // Only fling animations settle afterwards; if tap animations settled too, every tap would
    // click again when its animation ended.
    if (settleAfterwards)
        connect(animation, &QVariantAnimation::finished, this, &PBSwipeBar::settle);
    scrollAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PBSwipeBar::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The checked button is found before layOutStack changes the widths and the inset, then put
    // back in the middle without animation.
    const QAbstractButton* selected = nullptr;
    for (const QAbstractButton* button : buttons_)
        selected = button->isChecked() ? button : selected;
    layOutStack();
    if (selected)
        setContentOffset(contentOffsetOfItem(int(buttons_.indexOf(selected))));
}

void PBSwipeBar::mousePressEvent(QMouseEvent* event)
{
    // Pressing stops a running scroll or fling where it is.
    if (scrollAnimation_)
        scrollAnimation_->stop();
    pressPosition_ = event->position();
    pressOffset_ = contentOffset();
    lastMoveX_ = event->position().x();
    lastMoveTime_ = QDateTime::currentMSecsSinceEpoch();
    velocity_ = 0;
    dragging_ = false;
}

void PBSwipeBar::mouseMoveEvent(QMouseEvent* event)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const double x = event->position().x();
    // Movement below the platform's drag distance is not yet a drag; once past it, every move
    // counts.
    if (!dragging_ && std::abs(x - pressPosition_.x()) < QApplication::startDragDistance())
        return;
    dragging_ = true;
    // Events in the same millisecond keep the previous velocity instead of dividing by zero.
    // Example: 20 points leftwards in 16 ms gives +1250 points per second, which moves the offset
    // forwards.
    if (now > lastMoveTime_)
        velocity_ = (lastMoveX_ - x) * 1000.0 / double(now - lastMoveTime_);
    lastMoveX_ = x;
    lastMoveTime_ = now;
    // The offset follows the pointer from where the press began: moving left by d raises the
    // offset by d.
    setContentOffset(pressOffset_ + pressPosition_.x() - x);
}

void PBSwipeBar::mouseReleaseEvent(QMouseEvent*)
{
    if (!dragging_)
        return;  // a plain click between the buttons is no swipe
    dragging_ = false;
    // Example: at 1250 points per second the target is carried 375 points on before snapping;
    // below 300 points per second the bar settles where it is.
    if (std::abs(velocity_) < kFlingSpeed) {
        settle();
        return;
    }
    animateTo(snappedTargetOffset(contentOffset() + velocity_ * kFlingSeconds), true);
}
