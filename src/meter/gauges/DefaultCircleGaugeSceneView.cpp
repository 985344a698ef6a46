/*
 * Lays out the default circle scene: the average and the elapsed time as titled columns in the top
 * corners, the circle below them, and the weighting and current level centred inside the circle.
 * The constructor builds the labels and the circle and turns a tap on the circle into
 * gaugeClicked. layoutSubviews derives every frame from the view size and the layout constants. It
 * also sets the circle's height proportion, and then reads that proportion back to size the area
 * inside the circle.
 */
#include "meter/gauges/DefaultCircleGaugeSceneView.h"

#include <algorithm>
#include <cmath>

#include "ui/gauges/DefaultCircleGaugeView.h"
#include "ui/Label.h"

DefaultCircleGaugeSceneView::DefaultCircleGaugeSceneView(QWidget* parent)
    : CircleGaugeSceneView({.bigValueInCenter = 0, .betweenTopAndMaxAvg = 8, .circleViewTopIndent = -30,
                            .circleViewBottomIndent = 24},
                           parent)
{
    circleLoaderView = new DefaultCircleGaugeView(this);
    lblAvgTitle = makeFittedLabel();
    lblAvg = makeFittedLabel();
    lblCenterTitle = makeFittedLabel();
    lblCenter = makeFittedLabel();
    lblTimeTitle = makeFittedLabel();
    lblTime = makeFittedLabel();
    // Both labels inside the circle let clicks pass through to the circle beneath them.
    for (Label* inside : {lblCenterTitle, lblCenter})
        inside->setAttribute(Qt::WA_TransparentForMouseEvents);
    emitOnTap(circleLoaderView, &DefaultCircleGaugeSceneView::gaugeClicked);
}

void DefaultCircleGaugeSceneView::layoutSubviews()
{
    const int w = width();
    const int h = height();

    // Average on the left, time on the right, above the circle's shoulders.
    const int rowTop = int(lcBetweenTopAndMaxAvg.constant());
    const int titleHeight = lblAvgTitle->fontMetrics().height();
    const int valueHeight = lblAvg->fontMetrics().height();
    const int sideInset = 12;
    // Each column is a quarter of the width less the inset. For example, w = 400 gives 88, which
    // puts the average at x = 12 and the time at x = 300.
    const int column = std::max(0, w / 4 - sideInset);
    placeTitledValue(lblAvgTitle, lblAvg, sideInset, rowTop, column, titleHeight, valueHeight);
    placeTitledValue(lblTimeTitle, lblTime, w - sideInset - column, rowTop, column, titleHeight, valueHeight);
    const int rowBottom = rowTop + titleHeight + valueHeight;

    // The top indent can be negative, so the clamp keeps the circle from starting above the view.
    const int circleTop = std::max(0, rowBottom + int(lcCircleViewTopIndent.constant()));
    const int left = int(lcCircleViewLeftPadding.constant());
    int circleHeight = std::max(0, h - circleTop - int(lcCircleViewBottomIndent.constant()));
    // The circle leaves (height / 2) x (1 - proportion) + line width above and below it. On
    // short scenes its view grows down to the bottom, and the circle shrinks a little when that
    // is not enough, until the maximum and minimum with their titles fit.
    const double room = std::max(0.0, circleLoaderView->roomForOutsideLabels() - circleLoaderView->dbLineWidth());
    // Solves height / 2 × (1 − kDefaultHeightProportion) = room for the height, giving the frame
    // height at which the default proportion leaves just enough room around the circle.
    const int wanted = int(std::ceil(2 * room / (1 - DefaultCircleGaugeView::kDefaultHeightProportion)));
    if (circleHeight < wanted)
        circleHeight = std::min(wanted, h - circleTop);
    // A frame that is still short keeps the room by shrinking the circle to 1 − 2 × room / height,
    // never below 0.5. A zero height keeps the default, which avoids dividing by zero.
    circleLoaderView->setHeightProportion(circleHeight >= wanted || circleHeight <= 0
                                              ? DefaultCircleGaugeView::kDefaultHeightProportion
                                              : std::max(0.5, 1 - 2 * room / circleHeight));
    const int circleWidth = std::max(0, w - left - int(lcCircleViewRightPadding.constant()));
    circleLoaderView->setGeometry(left, circleTop, circleWidth, circleHeight);

    const int radius = int(circleHeight / 2.0 * circleLoaderView->heightProportion());
    const int innerWidth = std::max(0, 2 * radius - 20);
    const int innerLeft = left + circleWidth / 2 - innerWidth / 2;
    const QFontMetrics centreMetrics(lblCenter->font());
    const int centreY = circleTop + circleHeight / 2 + int(lcBigValueInCenter.constant());
    const int centerTop = centreY - centreMetrics.height() / 2;
    lblCenter->setGeometry(innerLeft, centerTop, innerWidth, centreMetrics.height());
    // digitsTop is the top of the capital digits, found from the ascent and the cap height, so the
    // weighting sits 2 points above the digits themselves rather than above the font's line box.
    const int digitsTop = centerTop + centreMetrics.ascent() - centreMetrics.capHeight();
    const int centreTitleHeight = lblCenterTitle->fontMetrics().height();
    lblCenterTitle->setGeometry(innerLeft, digitsTop - centreTitleHeight - 2, innerWidth, centreTitleHeight);
}
