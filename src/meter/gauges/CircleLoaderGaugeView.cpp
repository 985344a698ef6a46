#include "meter/gauges/CircleLoaderGaugeView.h"

#include <QFontMetricsF>

#include <algorithm>

#include "ui/gauges/SSCircleLoaderView.h"
#include "ui/Label.h"

CircleLoaderGaugeView::CircleLoaderGaugeView(QWidget* parent)
    : CircleGaugeSceneView({.bigValueInCenter = 0, .betweenTopAndMaxAvg = 10, .circleViewTopIndent = -10,
                            .circleViewBottomIndent = 40},
                           parent)
{
    circleLoaderView = new SSCircleLoaderView(this);
    lblAvgTitle = makeFittedLabel();
    lblAvg = makeFittedLabel();
    lblMaxTitle = makeFittedLabel();
    lblMax = makeFittedLabel();
    lblMinTitle = makeFittedLabel();
    lblMin = makeFittedLabel();
    lblCenterTitle = makeFittedLabel();
    lblCenter = makeFittedLabel();
    lblTime = makeFittedLabel();
    // The labels inside the circle let clicks through to it.
    for (Label* inside : {lblCenterTitle, lblCenter, lblTime})
        inside->setAttribute(Qt::WA_TransparentForMouseEvents);
    emitOnTap(lblMax, &CircleLoaderGaugeView::maximumClicked);
    emitOnTap(lblMin, &CircleLoaderGaugeView::minimumClicked);
    emitOnTap(circleLoaderView, &CircleLoaderGaugeView::gaugeClicked);
}

void CircleLoaderGaugeView::layoutSubviews()
{
    const int w = width();
    const int h = height();

    // Readings row: average in the middle, maximum on the left, minimum on the right.
    const int rowTop = int(lcBetweenTopAndMaxAvg.constant());
    const int titleHeight = lblAvgTitle->fontMetrics().height();
    const int readingHeight = lblAvg->fontMetrics().height();
    const int column = w / 3;
    const struct { Label* title; Label* value; int x; } columns[] = {
        {lblMaxTitle, lblMax, 0}, {lblAvgTitle, lblAvg, column}, {lblMinTitle, lblMin, 2 * column}};
    for (const auto& c : columns)
        placeTitledValue(c.title, c.value, c.x, rowTop, column, titleHeight, readingHeight);
    const int rowBottom = rowTop + titleHeight + readingHeight;

    // The circle's frame; the circle inside is 0.8 of its height across. Where the room is
    // taller than the width allows (a tablet's gauge column is narrower than its screen), the
    // frame keeps to the height whose circle fits the width, centred in the room.
    int circleTop = rowBottom + int(lcCircleViewTopIndent.constant());
    const int left = int(lcCircleViewLeftPadding.constant());
    const int room = std::max(0, h - circleTop - int(lcCircleViewBottomIndent.constant()));
    const int circleWidth = std::max(0, w - left - int(lcCircleViewRightPadding.constant()));
    const double across = circleLoaderView->heightProportion();
    const int circleHeight = across > 0 ? std::min(room, int(circleWidth / across)) : room;
    circleTop += (room - circleHeight) / 2;
    circleLoaderView->setGeometry(left, circleTop, circleWidth, circleHeight);

    // The current level is centred in the circle; the weighting sits just above its digits and
    // the time just below them, both inside the circle. The three fit inside the ring: a circle
    // squeezed by a short view (a tablet held sideways) shrinks the level's digits, which are
    // sized for the upright screen, until the block clears the OVER mark and the ring.
    const int centreY = circleTop + circleHeight / 2 + int(lcBigValueInCenter.constant());
    const int radius = int(circleHeight * 0.4);
    const int innerWidth = std::max(0, 2 * radius - 20);
    const int innerLeft = left + circleWidth / 2 - innerWidth / 2;
    fitCentreDigits(radius);
    const QFontMetrics centreMetrics(lblCenter->font());
    const int centerHeight = centreMetrics.height();
    const int centerTop = centreY - centerHeight / 2;
    lblCenter->setGeometry(innerLeft, centerTop, innerWidth, centerHeight);
    const int baseline = centerTop + centreMetrics.ascent();
    const int digitsTop = baseline - centreMetrics.capHeight();
    const int centreTitleHeight = lblCenterTitle->fontMetrics().height();
    lblCenterTitle->setGeometry(innerLeft, digitsTop - centreTitleHeight - 2, innerWidth, centreTitleHeight);
    const int timeHeight = lblTime->fontMetrics().height();
    lblTime->setGeometry(innerLeft, baseline + 4, innerWidth, timeHeight);
}

void CircleLoaderGaugeView::fitCentreDigits(int radius)
{
    // The controller sets the designed font; a font that differs from the one fitted last is a
    // new design.
    if (lblCenter->font() != fittedCentreFont_)
        designedCentreFont_ = lblCenter->font();
    // The weighting above and the time below the digits stand within 0.7 of the radius from the
    // centre, clear of the ring and of the OVER mark above it.
    const int titleHeight = lblCenterTitle->fontMetrics().height();
    const int timeHeight = lblTime->fontMetrics().height();
    const double room = 2 * 0.7 * radius - titleHeight - timeHeight - 6;
    const QFontMetricsF designed(designedCentreFont_);
    const double needed = designed.capHeight() + designed.descent();
    QFont fitted = designedCentreFont_;
    if (room > 0 && needed > room)
        fitted.setPointSizeF(std::max(1.0, designedCentreFont_.pointSizeF() * room / needed));
    if (lblCenter->font() != fitted)
        lblCenter->setFont(fitted);
    fittedCentreFont_ = lblCenter->font();
}
