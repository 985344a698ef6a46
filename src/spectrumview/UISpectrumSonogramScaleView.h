#pragma once
#include <QPointer>

#include "spectrumview/UIScaleView.h"

class UISpectrumContainerView;

// The frequency scale along the left edge of the spectrogram: a transparent view over the plot,
// shown in the spectrogram mode, that reads the container's scale type, level label count, label
// attributes and tick style (SonogramScaleLayout). It draws nothing once the container is gone.
// Main thread only.
class UISpectrumSonogramScaleView : public UIScaleView {
    Q_OBJECT
public:
    explicit UISpectrumSonogramScaleView(UISpectrumContainerView* containerView, QWidget* parent = nullptr);

    UISpectrumContainerView* containerView() const { return containerView_; }

    /// What the view draws at its current height; empty without a container.
    ScaleDrawing scaleDrawing() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<UISpectrumContainerView> containerView_;
};
