#pragma once
#include <QAbstractButton>

#include "ui/PaletteColor.h"
#include "ui/RefreshColorScheme.h"

/// An on/off switch: a rounded track, in the on colour when on, with a white round thumb at the
/// end it stands for. A click flips it and emits toggled(); setChecked() from code emits too,
/// so callers connect clicked(bool) for the user's own changes. Main thread only.
class AlertSwitch : public QAbstractButton, public SchemeColoredView {
    Q_OBJECT
public:
    explicit AlertSwitch(QWidget* parent = nullptr);

    void setOnTintColor(const PaletteColor& color);
    void setOffTintColor(const PaletteColor& color);
    void setThumbTintColor(const PaletteColor& color);
    PaletteColor onTintColor() const { return onTint_; }

    QSize sizeHint() const override { return {51, 31}; }
    void refreshColorScheme() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaletteColor onTint_;
    PaletteColor offTint_;
    PaletteColor thumbTint_ = QColor(Qt::white);
};
