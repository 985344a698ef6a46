/*
 * Covers a view with a dark box showing a spinner or a mark, plus optional wrapped text. The
 * overlay is a child sized to its parent and follows the parent's resizes through an event filter.
 * The static calls find, add and remove overlays by looking at the view's direct children. An
 * overlay being removed carries the "leaving" property, so lookups skip it. A timer advances the
 * spinner's angle only while the overlay is shown, and the box grows with its text.
 */
#include "platform/views/ProgressOverlay.h"

#include <algorithm>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "platform/foundation/SharedInstances.h"
#include "platform/views/ViewTools.h"
#include "platform/views/ViewPropertyAnimator.h"

namespace {

constexpr int kBoxSide = 100;
/// Where the text starts below the box's top edge (under the indicator), its least height, the
/// box's margin below it and the label's side margins.
constexpr int kLabelTop = 90;
constexpr int kLabelMinHeight = 24;
constexpr int kLabelBottomMargin = 10;
constexpr int kLabelSideMargin = 8;
constexpr double kFadeDuration = 0.3;

}  // namespace

ProgressOverlay::ProgressOverlay(QWidget* view) : QWidget(view), label_(new QLabel(this))
{
    setObjectName(QStringLiteral("progressOverlay"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    // Its own style, whatever the covered view's style sheet says.
    label_->setStyleSheet(QStringLiteral("background: transparent; color: white;"));
    QFont font = label_->font();
    font.setPixelSize(14);
    font.setBold(true);
    label_->setFont(font);
    label_->hide();
    spinTimer_.setInterval(16);
    // Each 16 ms tick turns the arc 8 degrees, a full turn in 45 ticks (about 0.72 s); only the
    // box is repainted.
    connect(&spinTimer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 8) % 360;
        update(boxRect());
    });
    // Lets eventFilter follow the covered view's resizes.
    view->installEventFilter(this);
    setGeometry(view->rect());
}

namespace {
// Bounds in seconds used by dismissSecondsForText; both start at 2.0 and go back to that on reset.
struct DismissTimes {
    double maximum = 2.0;
    double minimum = 2.0;
};

DismissTimes& progressOverlayDismissTimes()
{
    static DismissTimes times;
    return times;
}
}  // namespace

void ProgressOverlay::setDismissTimes(double maximum, double minimum)
{
    // The maximum is raised to at least the minimum, so std::clamp always gets an ordered range.
    // Each call registers another reset hook that restores the defaults.
    progressOverlayDismissTimes() = {std::max(maximum, minimum), minimum};
    SharedInstances::registerReset([] { progressOverlayDismissTimes() = {}; });
}

double ProgressOverlay::dismissSecondsForText(const QString& text)
{
    const DismissTimes& times = progressOverlayDismissTimes();
    // Ten characters give 0.5 + 0.6 = 1.1 s, raised to 2.0 s under the default bounds. With bounds
    // 1..5, fifty characters give 3.5 s.
    return std::clamp(0.5 + 0.06 * double(text.size()), times.minimum, times.maximum);
}

ProgressOverlay* ProgressOverlay::showAddedTo(QWidget* view, bool animated)
{
    auto* overlay = new ProgressOverlay(view);
    ViewTools::addSubview(view, overlay);
    if (animated) {
        // Starts fully transparent and fades in over 0.3 s.
        ViewTools::setAlpha(overlay, 0.0);
        ViewPropertyAnimator::animate(kFadeDuration, 0, TimingCurve::easeOut(),
                                      [overlay](ViewPropertyAnimator& a) { a.addAlphaAnimation(overlay, 1.0); });
    }
    return overlay;
}

ProgressOverlay* ProgressOverlay::overlayForView(QWidget* view)
{
    // Only direct children are searched, and one already fading out is passed over, so a second
    // hide finds the next overlay or none.
    const auto overlays = view->findChildren<ProgressOverlay*>(QString(), Qt::FindDirectChildrenOnly);
    for (ProgressOverlay* overlay : overlays)
        if (!overlay->property("leaving").toBool())
            return overlay;
    return nullptr;
}

bool ProgressOverlay::hideForView(QWidget* view, bool animated)
{
    ProgressOverlay* overlay = overlayForView(view);
    if (!overlay)
        return false;
    // Marked before the fade so that overlayForView stops returning it at once.
    overlay->setProperty("leaving", true);
    if (!animated) {
        overlay->hide();
        overlay->deleteLater();
        return true;
    }
    // The overlay may be destroyed, for example with its parent, before the fade ends; the guard
    // is null then and the completion does nothing.
    QPointer<ProgressOverlay> guard(overlay);
    ViewPropertyAnimator::animate(
        kFadeDuration, 0, TimingCurve::easeIn(), [overlay](ViewPropertyAnimator& a) { a.addAlphaAnimation(overlay, 0.0); },
        [guard](bool) {
            if (guard) {
                guard->hide();
                guard->deleteLater();
            }
        });
    return true;
}

void ProgressOverlay::setLabelText(const QString& text)
{
    label_->setText(text);
    // An empty text hides the label, and boxRect goes back to the plain square.
    label_->setVisible(!text.isEmpty());
    layoutLabel();
    update();
}

QString ProgressOverlay::labelText() const
{
    return label_->text();
}

void ProgressOverlay::setIndicator(Indicator indicator)
{
    indicator_ = indicator;
    // Marks stop the spinner; a spinner waiting while hidden is started by showEvent instead.
    if (indicator_ != Indicator::Spinner)
        spinTimer_.stop();
    else if (isVisible())
        spinTimer_.start();
    update();
}

QRect ProgressOverlay::boxRect() const
{
    const QString text = label_->text();
    if (text.isEmpty())
        return QRect((width() - kBoxSide) / 2, (height() - kBoxSide) / 2, kBoxSide, kBoxSide);
    // As wide as the text on one line, up to the view's width less 20 points a side; longer
    // texts wrap and the box grows downwards.
    const int oneLine = label_->fontMetrics().horizontalAdvance(text) + 2 * kLabelSideMargin + 16;
    const int boxWidth = std::max(kBoxSide, std::min(width() - 40, oneLine));
    // At least 90 + 24 + 10 = 124 points high once there is text.
    const int boxHeight = kLabelTop + labelHeight(boxWidth) + kLabelBottomMargin;
    return QRect((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
}

int ProgressOverlay::labelHeight(int boxWidth) const
{
    return std::max(kLabelMinHeight, label_->heightForWidth(boxWidth - 2 * kLabelSideMargin));
}

void ProgressOverlay::layoutLabel()
{
    const QRect box = boxRect();
    label_->setGeometry(box.left() + kLabelSideMargin, box.top() + kLabelTop, box.width() - 2 * kLabelSideMargin,
                        labelHeight(box.width()));
}

void ProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = boxRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRoundedRect(box, 10, 10);

    // The 36-point ring sits 32 points below the box's top, ending at 68, above the text at 90.
    const QRectF ring(box.center().x() - 18, box.top() + 32, 36, 36);
    painter.setBrush(Qt::NoBrush);
    // The marks return early, so no ring or spinner is drawn behind the check.
    if (indicator_ == Indicator::SuccessMark) {
        painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF mark[] = {{ring.left() + 4, ring.center().y() + 1},
                                {ring.center().x() - 4, ring.bottom() - 6},
                                {ring.right() - 2, ring.top() + 6}};
        painter.drawPolyline(mark, 3);
        return;
    }
    if (indicator_ == Indicator::InfoMark) {
        painter.setPen(QPen(Qt::white, 3));
        painter.drawEllipse(ring);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const double x = ring.center().x();
        painter.drawEllipse(QPointF(x, ring.top() + 10), 2.5, 2.5);
        painter.drawRoundedRect(QRectF(x - 2, ring.top() + 15, 4, 13), 2, 2);
        return;
    }
    painter.setPen(QPen(QColor(255, 255, 255, 60), 4));
    painter.drawEllipse(ring);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree and count anticlockwise, so the negated angle makes
    // the 90-degree arc move clockwise as angle_ grows.
    painter.drawArc(ring, -angle_ * 16, 90 * 16);
}

void ProgressOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLabel();
}

void ProgressOverlay::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (indicator_ == Indicator::Spinner)
        spinTimer_.start();
}

void ProgressOverlay::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    spinTimer_.stop();
}

void ProgressOverlay::mousePressEvent(QMouseEvent* event)
{
    // Accepted presses go no further, so the covered view gets no clicks.
    event->accept();
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Only the parent's resizes matter; the event is passed on, not consumed.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
