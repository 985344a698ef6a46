/*
 * Catches presses around an open option list. The widget covers its host, runs the action on every
 * press that reaches it and accepts that press. Its mask has holes over the visible pass-through
 * views, so presses there go straight to them. An event filter on each pass-through view runs the
 * action for presses on it too, and rebuilds the mask when the view moves, resizes, shows or
 * hides.
 */
#include "ui/PopupTableTapAnywhereView.h"

#include <QMouseEvent>

#include "platform/views/ViewTools.h"

PopupTableTapAnywhereView::PopupTableTapAnywhereView(QList<QWidget*> passThroughViews, std::function<void()> action,
                                                     QWidget* parent)
    : QWidget(parent), action_(std::move(action))
{
    setObjectName(QStringLiteral("popupTapAnywhereView"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Null entries are skipped. The rest are kept as QPointers, so destroyed views drop out of
    // passThroughViews() and updateMask().
    for (QWidget* view : passThroughViews) {
        if (!view)
            continue;
        passThroughViews_.append(view);
        view->installEventFilter(this);
    }
}

QList<QWidget*> PopupTableTapAnywhereView::passThroughViews() const
{
    QList<QWidget*> views;
    for (const auto& view : passThroughViews_)
        if (view)
            views.append(view);
    return views;
}

void PopupTableTapAnywhereView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (action_)
        action_();
}

void PopupTableTapAnywhereView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release is accepted as well, so no widget below receives half of a click.
    event->accept();
}

bool PopupTableTapAnywhereView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (action_)
            action_();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        updateMask();
        break;
    default:
        break;
    }
    // Returns the base answer instead of true, so the press still reaches the pass-through view
    // after the action has run.
    return QWidget::eventFilter(watched, event);
}

void PopupTableTapAnywhereView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void PopupTableTapAnywhereView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateMask();
}

void PopupTableTapAnywhereView::updateMask()
{
    // Starts from the whole catcher and subtracts each visible pass-through view's rect, mapped
    // into the catcher's coordinates. A hidden view leaves no hole.
    QRegion catching(rect());
    for (QWidget* view : passThroughViews())
        if (view->isVisible())
            catching -= ViewTools::convertRect(view->rect(), view, this);
    setMask(catching);
}
