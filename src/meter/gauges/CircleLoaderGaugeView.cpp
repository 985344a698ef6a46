#include "meter/gauges/CircleLoaderGaugeView.h"


#include <algorithm>

#include "ui/gauges/SSCircleLoaderView.h"
#include "platform/views/TapGestureRecognizer.h"
#include "ui/Label.h"

namespace {
/// Height of one line of `label`'s font.
int lineHeight(const Label* label)
{
    return QFontMetrics(label->font()).height();
}
}  // namespace

CircleLoaderGaugeView::CircleLoaderGaugeView(QWidget* parent) : QWidget(parent)
{
    circleLoaderView = new SSCircleLoaderView(this);
    auto makeLabel = [this] {
        auto* label = new Label(this);
        label->setTextAlignment(Qt::AlignHCenter);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.5);
        return label;
    };
    lblAvgTitle = makeLabel();
    lblAvg = makeLabel();
    lblMaxTitle = makeLabel();
    lblMax = makeLabel();
    lblMinTitle = makeLabel();
    lblMin = makeLabel();
    lblCenterTitle = makeLabel();
    lblCenter = makeLabel();
    lblTime = makeLabel();
    // The labels inside the circle let clicks through to it.
    for (Label* inside : {lblCenterTitle, lblCenter, lblTime})
        inside->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto tap = [this](QWidget* view, void (CircleLoaderGaugeView::*signal)()) {
        view->setCursor(Qt::PointingHandCursor);
        connect(new TapGestureRecognizer(view), &GestureRecognizer::action, this, signal);
    };
    tap(lblMax, &CircleLoaderGaugeView::maximumClicked);
    tap(lblMin, &CircleLoaderGaugeView::minimumClicked);
    tap(circleLoaderView, &CircleLoaderGaugeView::gaugeClicked);
}

bool CircleLoaderGaugeView::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        layoutSubviews();
    return QWidget::event(event);
}

void CircleLoaderGaugeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void CircleLoaderGaugeView::layoutSubviews()
{
    const int w = width();
    const int h = height();

    // Readings row: average in the middle, maximum on the left, minimum on the right.
    const int rowTop = int(lcBetweenTopAndMaxAvg.constant());
    const int titleHeight = lineHeight(lblAvgTitle);
    const int readingHeight = lineHeight(lblAvg);
    const int column = w / 3;
    const struct { Label* title; Label* value; int x; } columns[] = {
        {lblMaxTitle, lblMax, 0}, {lblAvgTitle, lblAvg, column}, {lblMinTitle, lblMin, 2 * column}};
    for (const auto& c : columns) {
        c.title->setGeometry(c.x, rowTop, column, titleHeight);
        c.value->setGeometry(c.x, rowTop + titleHeight, column, readingHeight);
    }
    const int rowBottom = rowTop + titleHeight + readingHeight;

    // The circle's frame; the circle inside is 0.8 of its height across.
    const int circleTop = rowBottom + int(lcCircleViewTopIndent.constant());
    const int left = int(lcCircleViewLeftPadding.constant());
    const int circleHeight = std::max(0, h - circleTop - int(lcCircleViewBottomIndent.constant()));
    const int circleWidth = std::max(0, w - left - int(lcCircleViewRightPadding.constant()));
    circleLoaderView->setGeometry(left, circleTop, circleWidth, circleHeight);

    // The current level is centred in the circle; the weighting sits just above its digits and
    // the time just below them, both inside the circle.
    const int centreY = circleTop + circleHeight / 2 + int(lcBigValueInCenter.constant());
    const int radius = int(circleHeight * 0.4);
    const QFontMetrics centreMetrics(lblCenter->font());
    const int centerHeight = centreMetrics.height();
    const int innerWidth = std::max(0, 2 * radius - 20);
    const int innerLeft = left + circleWidth / 2 - innerWidth / 2;
    const int centerTop = centreY - centerHeight / 2;
    lblCenter->setGeometry(innerLeft, centerTop, innerWidth, centerHeight);
    const int baseline = centerTop + centreMetrics.ascent();
    const int digitsTop = baseline - centreMetrics.capHeight();
    const int centreTitleHeight = lineHeight(lblCenterTitle);
    lblCenterTitle->setGeometry(innerLeft, digitsTop - centreTitleHeight - 2, innerWidth, centreTitleHeight);
    const int timeHeight = lineHeight(lblTime);
    lblTime->setGeometry(innerLeft, baseline + 4, innerWidth, timeHeight);
}
