#pragma once
#include <QImage>
#include <QWidget>

#include "engine/spectrum/axes/ScaleDrawing.h"

class QPainter;

// Base of the views that draw a spectrum scale (the spectrum container and the spectrogram's
// frequency scale): paints a ScaleDrawing laid out by SpectrumAxesLayout or SonogramScaleLayout.
// The label rules themselves are in ScaleLabels.
//
// The scale is rendered into an image and drawn from it until the drawing, its text attributes
// or the view's size change: the plot repaints under it 24 times a second, and translucent grid
// lines cost milliseconds to rasterise while the image costs a fraction of one.
// Main thread only.
class UIScaleView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    /// Paints the drawing's lines in order, then its labels with their attributes (each label's
    /// baseline raised by the attributes' offset within its box).
    void paintScale(QPainter& painter, const ScaleDrawing& drawing, const ScaleTextAttributes& horizontal,
                    const ScaleTextAttributes& vertical);

private:
    void renderScale(const ScaleDrawing& drawing, const ScaleTextAttributes& horizontal,
                     const ScaleTextAttributes& vertical);

    QImage rendered_;
    ScaleDrawing renderedDrawing_;
    ScaleTextAttributes renderedHorizontal_;
    ScaleTextAttributes renderedVertical_;
};
