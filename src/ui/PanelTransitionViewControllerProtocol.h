#pragma once

/// A screen presented as a bottom panel may choose the panel's height.
class PanelTransitionViewControllerProtocol {
public:
    virtual ~PanelTransitionViewControllerProtocol() = default;
    /// Points, without the bottom safe-area inset (the panel grows by it).
    virtual double panelHeight() const = 0;
};
