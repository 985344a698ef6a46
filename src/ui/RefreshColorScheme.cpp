/*
 * Stores each widget's background colour token as a dynamic property and resolves it again on a
 * scheme change. applyBackground() turns a token into the widget's Window palette colour, except
 * for SchemeColoredViews, which are only repainted. The refresh functions walk a widget tree
 * depth-first. SchemeColoredViews refresh themselves, and the remembered token is reapplied on the
 * other widgets.
 */
#include "ui/RefreshColorScheme.h"

#include <QWidget>

namespace {

// The remembered token rides on the widget itself, so it lives and dies with it.
constexpr const char* kBackgroundProperty = "sonarium.backgroundColor";

void applyBackground(QWidget* widget, const PaletteColor& color)
{
    // A SchemeColoredView paints its own background, so its palette is left alone.
    if (dynamic_cast<SchemeColoredView*>(widget)) {
        widget->update();
        return;
    }
    const QColor resolved = color.resolved();
    // An invalid resolved colour turns auto-fill off, so the widget is left unfilled.
    widget->setAutoFillBackground(resolved.isValid());
    if (resolved.isValid()) {
        // Children inherit their parent's background role (a button's is Button): fill with ours.
        widget->setBackgroundRole(QPalette::Window);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, resolved);
        widget->setPalette(palette);
    }
}

QList<QWidget*> childWidgets(const QWidget* widget)
{
    // Direct children only; the recursion in refreshSubviews() descends one level at a time.
    return widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

namespace RefreshColorScheme {

void setBackgroundColor(QWidget* widget, const PaletteColor& color)
{
    // Stored before it is applied so that a later refreshColorScheme() can resolve the same token
    // again.
    widget->setProperty(kBackgroundProperty, QVariant::fromValue(color));
    applyBackground(widget, color);
}

PaletteColor backgroundColor(const QWidget* widget)
{
    return widget->property(kBackgroundProperty).value<PaletteColor>();
}

void refreshColorScheme(QWidget* widget)
{
    // The view's own refresh replaces the remembered-colour path for this widget.
    if (auto* view = dynamic_cast<SchemeColoredView*>(widget)) {
        view->refreshColorScheme();
        return;
    }
    const QVariant remembered = widget->property(kBackgroundProperty);
    // Widgets that never got a token keep their palette and are only repainted.
    if (remembered.isValid())
        applyBackground(widget, remembered.value<PaletteColor>());
    widget->update();
}

void refreshSubviews(const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets) {
        refreshColorScheme(widget);
        refreshSubviews(childWidgets(widget));
    }
}

void refreshViewTree(QWidget* root)
{
    refreshColorScheme(root);
    refreshSubviews(childWidgets(root));
}

}  // namespace RefreshColorScheme
