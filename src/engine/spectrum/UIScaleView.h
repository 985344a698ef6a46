#pragma once
#include <QWidget>

#include "engine/spectrum/axes/ScaleDrawing.h"

class QPainter;

// Base of the views that draw a spectrum scale (the spectrum container and the spectrogram's
// frequency scale): paints a ScaleDrawing laid out by SpectrumAxesLayout or SonogramScaleLayout.
// The label rules themselves are in ScaleLabels.
// Main thread only.
class UIScaleView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    /// Paints the drawing's lines in order, then its labels with their attributes (each label's
    /// baseline raised by the attributes' offset within its box).
    static void paintScale(QPainter& painter, const ScaleDrawing& drawing, const ScaleTextAttributes& horizontal,
                           const ScaleTextAttributes& vertical);
};
