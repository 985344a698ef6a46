/*
 * Builds and paints the vertical frequency scale beside the spectrogram. scaleDrawing gathers the
 * container's scale type, label count, font and tick style into a SonogramScaleLayout input, and
 * paintEvent draws the result with the container's vertical text attributes.
 */
#include "spectrumview/UISpectrumSonogramScaleView.h"

#include <QPainter>

#include "spectrumview/UISpectrumContainerView.h"
#include "engine/spectrum/axes/SonogramScaleLayout.h"

UISpectrumSonogramScaleView::UISpectrumSonogramScaleView(UISpectrumContainerView* containerView, QWidget* parent)
    : UIScaleView(parent), containerView_(containerView)
{
    // Clicks and touches pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ScaleDrawing UISpectrumSonogramScaleView::scaleDrawing() const
{
    // containerView_ is a QPointer, so it reads null once the container is destroyed.
    if (!containerView_)
        return {};
    SonogramScaleLayout::Input input;
    input.height = height();
    input.scaleType = containerView_->scaleType();
    input.labelsCount = containerView_->verticalLabelsCount();
    input.font = containerView_->verticalAttrsDictionary().font;
    input.tickColor = containerView_->subAxisColor().resolved();
    input.tickWidth = containerView_->subAxisWidth();
    return SonogramScaleLayout::build(input);
}

void UISpectrumSonogramScaleView::paintEvent(QPaintEvent*)
{
    if (!containerView_)
        return;
    QPainter painter(this);
    const ScaleTextAttributes attributes = containerView_->verticalAttrsDictionary();
    paintScale(painter, scaleDrawing(), attributes, attributes);
}
