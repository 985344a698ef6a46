/*
 * Builds and lays out the divided round gauge's scene: the ring view, the current level centred in
 * it, the time block in the ring's open bottom, and a minimum/average/maximum row under it. The
 * constructor makes every label with makeFittedLabel() and wires the clicks. The minimum and
 * maximum labels and their titles emit their reset signals, and the ring emits gaugeClicked.
 * layoutSubviews() recomputes every frame from the view's size and the layout constants on each
 * pass.
 */
#include "meter/gauges/RoundGaugeView.h"

#include <algorithm>

#include "ui/gauges/DividedRoundGaugeView.h"
#include "ui/Label.h"

RoundGaugeView::RoundGaugeView(QWidget* parent)
    : CircleGaugeSceneView({.bigValueInCenter = 12, .betweenTopAndMaxAvg = 0, .circleViewTopIndent = 4,
                            .circleViewBottomIndent = 84},
                           parent)
{
    circleLoaderView = new DividedRoundGaugeView(this);
    lblCenter = makeFittedLabel();
    lblPeakTitle = makeFittedLabel();
    lblMinTitle = makeFittedLabel();
    lblMaxTitle = makeFittedLabel();
    lblAvgTitle = makeFittedLabel();
    lblAvg = makeFittedLabel();
    lblTime = makeFittedLabel();
    lblMin = makeFittedLabel();
    lblMax = makeFittedLabel();
    // The level, the time and its title lie over the ring; letting mouse events pass through them
    // lets a click there reach the ring and emit gaugeClicked.
    for (Label* inside : {lblCenter, lblPeakTitle, lblTime})
        inside->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (Label* max : {lblMax, lblMaxTitle})
        emitOnTap(max, &RoundGaugeView::maximumClicked);
    for (Label* min : {lblMin, lblMinTitle})
        emitOnTap(min, &RoundGaugeView::minimumClicked);
    emitOnTap(circleLoaderView, &RoundGaugeView::gaugeClicked);
}

void RoundGaugeView::layoutSubviews()
{
    const int w = width();
    const int h = height();

    const int left = int(lcCircleViewLeftPadding.constant());
    const int top = int(lcCircleViewTopIndent.constant());
    // Clamped at zero, so a view narrower than its paddings gives an empty frame, not a negative
    // one. Example: a width of 375 with paddings of 20 each gives a ring 335 wide, centred at x
    // 187.
    const int ringWidth = std::max(0, w - left - int(lcCircleViewRightPadding.constant()));
    const int ringHeight = std::max(0, h - top - int(lcCircleViewBottomIndent.constant()));
    circleLoaderView->setGeometry(left, top, ringWidth, ringHeight);
    const int ringBottom = top + ringHeight;
    const int centreX = left + ringWidth / 2;
    // The free width inside the ring's stroke, read from the ring after its frame is set. A radius
    // of 150 and a line width of 10 give 280, and the time block below then gets half of that,
    // 140.
    const int innerWidth = std::max(0, int(2 * circleLoaderView->radius()) - 2 * int(circleLoaderView->lineWidth()));

    const int centerHeight = lblCenter->fontMetrics().height();
    const int centreY = top + ringHeight / 2 + int(lcBigValueInCenter.constant());
    lblCenter->setGeometry(centreX - innerWidth / 2, centreY - centerHeight / 2, innerWidth, centerHeight);

    // The time block stands in the ring's open bottom.
    const int timeHeight = lblTime->fontMetrics().height();
    const int timeTitleHeight = lblPeakTitle->fontMetrics().height();
    const int blockWidth = std::max(0, innerWidth / 2);
    // lcBottomTextInset is negative by default, so the time's bottom edge lies 24 above the bottom
    // of the ring's frame, with its title right above it.
    const int timeTop = ringBottom + int(lcBottomTextInset.constant()) - timeHeight;
    lblTime->setGeometry(centreX - blockWidth / 2, timeTop, blockWidth, timeHeight);
    lblPeakTitle->setGeometry(centreX - blockWidth / 2, timeTop - timeTitleHeight, blockWidth, timeTitleHeight);

    // Minimum, average and maximum in a row under the ring.
    const int rowLeft = int(lcValuesContainerLeading.constant());
    const int rowWidth = std::max(0, w - rowLeft - int(lcValuesContainerTrailing.constant()));
    const int column = rowWidth / 3;
    const int titleHeight = lblAvgTitle->fontMetrics().height();
    const int valueHeight = lblAvg->fontMetrics().height();
    // Example: a ringBottom of 390 in a scene 420 high, with title and value heights of 17 and 24,
    // gives min(396, 379) = 379, pulling the row up so it stays inside the scene.
    const int rowTop = std::min(ringBottom + 6, h - titleHeight - valueHeight);  // never below the scene
    // With paddings of 16 on a view 375 wide, each column is 343 / 3 = 114. The default insets of
    // -12 and 12 move the minimum column to x 28 and the maximum column to x 232, each 12 towards
    // the middle; every column keeps the width 114.
    const struct { Label* title; Label* value; int x; } columns[] = {
        {lblMinTitle, lblMin, rowLeft - int(lcMinTitleInset.constant())},
        {lblAvgTitle, lblAvg, rowLeft + column},
        {lblMaxTitle, lblMax, rowLeft + 2 * column - int(lcMaxTitleInset.constant())}};
    for (const auto& c : columns)
        placeTitledValue(c.title, c.value, c.x, rowTop, column, titleHeight, valueHeight);
}
