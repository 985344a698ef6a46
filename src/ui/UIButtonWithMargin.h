#pragma once
#include "ui/Button.h"

/// A button whose title keeps 10 points from its right edge and shrinks to fit its width.
/// Main thread only.
class UIButtonWithMargin : public Button {
    Q_OBJECT
public:
    explicit UIButtonWithMargin(QWidget* parent = nullptr);
};
