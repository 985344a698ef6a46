/*
 * Sets the title inset and shrink-to-fit once, at construction.
 */
#include "ui/UIButtonWithMargin.h"

#include "ui/Label.h"

UIButtonWithMargin::UIButtonWithMargin(QWidget* parent) : Button(parent)
{
    setTitleEdgeInsets({0, 0, 10, 0});
    titleLabel()->setAdjustsFontSizeToFitWidth(true);
}
