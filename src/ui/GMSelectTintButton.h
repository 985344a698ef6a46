#pragma once
#include "ui/Button.h"

/// A button whose tint follows its selected state; an unset tint for a state leaves the tint as
/// it was. Main thread only.
class GMSelectTintButton : public Button {
    Q_OBJECT
public:
    using Button::Button;
    PaletteColor selectedTintColor() const { return selectedTint_; }
    void setSelectedTintColor(const PaletteColor& color) { selectedTint_ = color; }
    PaletteColor unselectedTintColor() const { return unselectedTint_; }
    void setUnselectedTintColor(const PaletteColor& color) { unselectedTint_ = color; }

    void setSelected(bool selected) override;

private:
    PaletteColor selectedTint_;
    PaletteColor unselectedTint_;
};
