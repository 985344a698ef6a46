#pragma once
#include <QWidget>

#include "ui/RefreshColorScheme.h"

/// One of the two hairlines that edge the live spectrum strip: a 0.5-point line in the
/// scheme's graph separator colour along the top of the widget (one point high).
/// Main thread only.
class SpectrumStripSeparator : public QWidget, public SchemeColoredView {
    Q_OBJECT
public:
    static constexpr double kThickness = 0.5;

    explicit SpectrumStripSeparator(QWidget* host);
    /// Lays the line at `y` across `width` points of the host; `onTop` also shows it over the
    /// strip, otherwise its visibility and order stay as they are.
    void placeAt(int y, int width, bool onTop = true);

    void refreshColorScheme() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
