#pragma once
#include <QIcon>
#include <QWidget>

#include "ui/PaletteColor.h"

/// An input's icon (a mask) painted in a palette colour, centred, resolved at every paint so it
/// follows the colour scheme. Main thread only.
class InputLogoView : public QWidget {
    Q_OBJECT
public:
    explicit InputLogoView(QWidget* parent = nullptr);

    void setIcon(const QIcon& icon);
    QIcon icon() const { return icon_; }
    void setTintColor(const PaletteColor& color);
    PaletteColor tintColor() const { return tint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
    PaletteColor tint_;
};
