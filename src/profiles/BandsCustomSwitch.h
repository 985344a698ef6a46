#pragma once
#include "ui/CustomSwitch.h"

/// The three-position switch labelled with band counts: "8", "16" and "32", in the
/// "HelveticaNeue-Medium" face at 13 pt, the settled position's label white, the others grey.
/// Behaves as any CustomSwitch otherwise.
/// Main thread only.
class BandsCustomSwitch : public CustomSwitch {
    Q_OBJECT
public:
    using CustomSwitch::CustomSwitch;

protected:
    void setupLabels() override;
};
