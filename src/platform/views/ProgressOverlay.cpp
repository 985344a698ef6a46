#include "platform/views/ProgressOverlay.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "platform/views/ViewTools.h"
#include "platform/views/ViewPropertyAnimator.h"

namespace {

constexpr int kBoxSide = 100;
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
    connect(&spinTimer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 8) % 360;
        update(boxRect());
    });
    view->installEventFilter(this);
    setGeometry(view->rect());
}

ProgressOverlay* ProgressOverlay::showAddedTo(QWidget* view, bool animated)
{
    auto* overlay = new ProgressOverlay(view);
    ViewTools::addSubview(view, overlay);
    if (animated) {
        ViewTools::setAlpha(overlay, 0.0);
        ViewPropertyAnimator::animate(kFadeDuration, 0, TimingCurve::easeOut(),
                                      [overlay](ViewPropertyAnimator& a) { a.addAlphaAnimation(overlay, 1.0); });
    }
    return overlay;
}

ProgressOverlay* ProgressOverlay::overlayForView(QWidget* view)
{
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
    overlay->setProperty("leaving", true);
    if (!animated) {
        overlay->hide();
        overlay->deleteLater();
        return true;
    }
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
    if (indicator_ == Indicator::SuccessMark)
        spinTimer_.stop();
    else if (isVisible())
        spinTimer_.start();
    update();
}

QRect ProgressOverlay::boxRect() const
{
    const bool hasText = !label_->text().isEmpty();
    const int boxWidth = hasText ? std::max(kBoxSide, std::min(width() - 40, label_->sizeHint().width() + 32)) : kBoxSide;
    const int boxHeight = hasText ? kBoxSide + 24 : kBoxSide;
    return QRect((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
}

void ProgressOverlay::layoutLabel()
{
    const QRect box = boxRect();
    label_->setGeometry(box.left() + 8, box.bottom() - 34, box.width() - 16, 24);
}

void ProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = boxRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRoundedRect(box, 10, 10);

    const QRectF ring(box.center().x() - 18, box.top() + 32, 36, 36);
    painter.setBrush(Qt::NoBrush);
    if (indicator_ == Indicator::SuccessMark) {
        painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF mark[] = {{ring.left() + 4, ring.center().y() + 1},
                                {ring.center().x() - 4, ring.bottom() - 6},
                                {ring.right() - 2, ring.top() + 6}};
        painter.drawPolyline(mark, 3);
        return;
    }
    painter.setPen(QPen(QColor(255, 255, 255, 60), 4));
    painter.drawEllipse(ring);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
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
    event->accept();
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
