/*
 * Helpers that make plain widgets behave like phone views: opacity kept in a graphics effect,
 * clicks passing through nearly invisible views, coordinate conversion, adding and removing
 * subviews, forcing layout and taking snapshots. setAlpha marks the mouse pass-through it sets
 * with a dynamic property, so it only ever undoes its own.
 */
#include "platform/views/ViewTools.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QWidget>

namespace {

// Marks the click pass-through this helper turned on, so it only ever turns off its own.
constexpr auto kAlphaPassThrough = "views.alphaPassThrough";

}  // namespace

namespace ViewTools {

double alpha(const QWidget* view)
{
    // A view with no opacity effect, or with some other kind of effect, reads as fully opaque.
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void setAlpha(QWidget* view, double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    // At full opacity the effect is removed rather than left at 1.
    if (alpha >= 1.0) {
        if (effect)
            view->setGraphicsEffect(nullptr);
    } else {
        if (!effect) {
            effect = new QGraphicsOpacityEffect(view);
            view->setGraphicsEffect(effect);
        }
        effect->setOpacity(alpha);
    }

    const bool passThrough = alpha < 0.01;
    const bool ownPassThrough = view->property(kAlphaPassThrough).toBool();
    // A view its owner had already made mouse-transparent is not marked, so fading it back in
    // leaves that setting in place.
    if (passThrough && !view->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        view->setProperty(kAlphaPassThrough, true);
    } else if (!passThrough && ownPassThrough) {
        view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        view->setProperty(kAlphaPassThrough, false);
    }
}

QPoint convertPoint(const QPoint& point, const QWidget* from, const QWidget* to)
{
    // Going through global coordinates lets the two widgets sit in different branches of the
    // window.
    return to->mapFromGlobal(from->mapToGlobal(point));
}

QRect convertRect(const QRect& rect, const QWidget* from, const QWidget* to)
{
    return QRect(convertPoint(rect.topLeft(), from, to), rect.size());
}

void addSubview(QWidget* parent, QWidget* child)
{
    // Changing the parent hides a widget, so setParent is called only when the parent actually
    // changes; show() follows in every case.
    if (child->parentWidget() != parent)
        child->setParent(parent);
    child->raise();
    child->show();
}

void layoutIfNeeded(QWidget* view)
{
    // findChildren is recursive, so every nested layout is activated, and the view's own layout
    // runs last.
    for (QWidget* widget : view->findChildren<QWidget*>())
        if (widget->layout())
            widget->layout()->activate();
    if (view->layout())
        view->layout()->activate();
}

QWidget* snapshotView(QWidget* view, SnapshotBackground background)
{
    layoutIfNeeded(view);
    QPixmap picture;
    if (background == SnapshotBackground::Window) {
        picture = view->grab();
    } else {
        // The pixmap is sized in device pixels: a 100x40 view at ratio 2 gives 200x80, which is
        // drawn back at 100x40.
        picture = QPixmap(view->size() * view->devicePixelRatioF());
        picture.setDevicePixelRatio(view->devicePixelRatioF());
        picture.fill(Qt::transparent);
        view->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // The label is created without a parent, so the caller owns it.
    auto* snapshot = new QLabel;
    snapshot->setObjectName(QStringLiteral("snapshot"));
    snapshot->setPixmap(picture);
    snapshot->setScaledContents(true);
    snapshot->resize(view->size());
    return snapshot;
}

void removeFromSuperview(QWidget* view)
{
    if (view->parentWidget())
        view->setParent(nullptr);
    // hide() also covers a view that was already parentless and shown as a window of its own.
    view->hide();
}

}  // namespace ViewTools
