/*
 * Paints the resolved scheme background, and leaves the widget unpainted when no valid colour
 * resolves.
 */
#include "ui/View.h"

#include <QPainter>

View::View(QWidget* parent) : QWidget(parent) {}

void View::paintEvent(QPaintEvent*)
{
    const QColor background = RefreshColorScheme::backgroundColor(this).resolved();
    if (background.isValid())
        QPainter(this).fillRect(rect(), background);
}
