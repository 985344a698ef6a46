#pragma once
#include <QWidget>

#include "ui/RefreshColorScheme.h"

/// A plain view that paints its remembered background colour token (RefreshColorScheme), so a
/// scheme change only repaints it. Base of the styled views. Main thread only.
class View : public QWidget, public SchemeColoredView {
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr);
    void refreshColorScheme() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
