/*
 * On each selection change, applies the tint stored for the new state, keeping the current tint
 * when that state has none.
 */
#include "ui/GMSelectTintButton.h"

void GMSelectTintButton::setSelected(bool selected)
{
    Button::setSelected(selected);
    const PaletteColor& tint = selected ? selectedTint_ : unselectedTint_;
    if (!tint.isNull())
        setTintColor(tint);
}
