#pragma once
#include <QList>

#include "ui/PaletteColor.h"

class QWidget;

/// A view that paints its own background, border and text from palette tokens. A scheme change
/// reaches it through refreshColorScheme(); labels and styled controls answer with a repaint.
class SchemeColoredView {
public:
    virtual ~SchemeColoredView() = default;
    virtual void refreshColorScheme() = 0;
};

/// Per-widget colour memory and the refresh walk that follows a scheme change.
///
/// Any widget can remember a background colour token; plain Qt widgets get it applied as their
/// palette's window colour (auto-filled), SchemeColoredViews paint it themselves. On
/// "kColorSchemeDidChanged" a screen runs its own scheme-dependent set-up and then
/// refreshViewTree() over its root widget, which re-applies every remembered colour so that
/// catalogue colours take their new variant.
/// Main thread only.
namespace RefreshColorScheme {

/// Remembers `color` as the widget's background (a null token clears it) and applies it.
void setBackgroundColor(QWidget* widget, const PaletteColor& color);

/// Exactly the token last passed to setBackgroundColor(); null when it never ran.
PaletteColor backgroundColor(const QWidget* widget);

/// One widget: a SchemeColoredView refreshes itself; another widget has its remembered
/// background applied again (resolved under the current scheme) and is repainted.
void refreshColorScheme(QWidget* widget);

/// For each widget in order: refresh it, then its child widgets in their stacking order.
void refreshSubviews(const QList<QWidget*>& widgets);

/// A screen's walk: the root first, then depth-first over its child widgets.
void refreshViewTree(QWidget* root);

}  // namespace RefreshColorScheme
