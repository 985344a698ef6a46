/*
 * Builds the arrowed gauge's scene, a needle meter and six labels, and places them in
 * layoutSubviews. Layout reads the layout constants each time, so values the controller sets apply
 * at the next layout.
 */
#include "meter/gauges/ArrowedGaugeSceneView.h"

#include <algorithm>

#include "ui/gauges/ArrowedGaugeView.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

ArrowedGaugeSceneView::ArrowedGaugeSceneView(QWidget* parent) : GaugeSceneView(parent)
{
    gaugeView = new ArrowedGaugeView(this);
    lblCurrent = makeFittedLabel();
    lblAvgTitle = makeFittedLabel();
    lblMaxTitle = makeFittedLabel();
    lblAvg = makeFittedLabel();
    lblMax = makeFittedLabel();
    lblTime = makeFittedLabel();
    // Mouse events pass through the current level to the widgets beneath it.
    lblCurrent->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The titles and the time keep the scene's look; the controller styles the readings.
    for (Label* title : {lblAvgTitle, lblMaxTitle}) {
        title->setFont(AppFonts::namedFont(QStringLiteral("Gotham-Book"), 14));
        title->setTextColor(PaletteColor::named(QStringLiteral("brandRed")));
    }
    lblTime->setFont(AppFonts::namedFont(QStringLiteral("HelveticaNeue-Light"), 20));
    lblTime->setTextColor(PaletteColor::named(QStringLiteral("minorTextColor")));
    lblTime->setText(QStringLiteral("00:00"));
    for (Label* value : {lblCurrent, lblAvg, lblMax})
        value->setText(QStringLiteral("0"));
    // Both the maximum and its title emit maximumClicked, so tapping either one works.
    for (Label* max : {lblMax, lblMaxTitle})
        emitOnTap(max, &ArrowedGaugeSceneView::maximumClicked);
    emitOnTap(gaugeView, &ArrowedGaugeSceneView::gaugeClicked);
}

void ArrowedGaugeSceneView::layoutSubviews()
{
    const int w = width();
    const int h = height();

    // The meter is square, as large as the width allows while the text block still fits below.
    const int currentHeight = lblCurrent->fontMetrics().height();
    const int blockHeight = lblMaxTitle->fontMetrics().height() + lblMax->fontMetrics().height();
    const int top = int(lcTopGaugeInset.constant());
    const int leading = int(lcGaugeViewLeading.constant());
    const int available = std::max(0, w - leading - int(lcGaugeViewTrailing.constant()));
    // The side is the smaller of the free width and the height left after the top inset, the text
    // block and half the block inset. Example: width 375, height 400 and a 57-point block give
    // available 359 and side min(359, 400-20-57-5) = 318, so x = 8 + (359-318)/2 = 28.
    const int side = std::max(0, std::min(available, h - top - blockHeight - int(lcTextBlockVerticalInset.constant()) / 2));
    gaugeView->setFrame(QRect(leading + (available - side) / 2, top, side, side));

    // The current level sits under the needle's pivot, the maximum, time and average below it.
    const int pivotY = top + side / 2 + 44;
    const int currentTop = pivotY + int(lcVerticalTextInset.constant()) - currentHeight / 2;
    // The current level is clamped to end no lower than the top of a text block placed flush with
    // the view's bottom.
    lblCurrent->setGeometry(0, std::min(currentTop, h - blockHeight - currentHeight), w, currentHeight);

    const int blockLeft = int(lcTextBlockLeading.constant());
    const int blockWidth = std::max(0, w - blockLeft - int(lcTextBlockTrailing.constant()));
    // The block is split into thirds: maximum, time, average, from left to right. Any remainder of
    // the division stays unused at the right.
    const int column = blockWidth / 3;
    // The block starts 20 points above the inset below the current level and is clamped so it
    // stays inside the view.
    const int blockTop = std::min(lblCurrent->geometry().bottom() + int(lcTextBlockVerticalInset.constant()) - 20,
                                  h - blockHeight);
    const int titleHeight = lblMaxTitle->fontMetrics().height();
    placeTitledValue(lblMaxTitle, lblMax, blockLeft, blockTop, column, titleHeight, lblMax->fontMetrics().height());
    // The time starts one title height down, so it lines up with the values rather than the
    // titles.
    lblTime->setGeometry(blockLeft + column, blockTop + titleHeight, column, lblTime->fontMetrics().height());
    placeTitledValue(lblAvgTitle, lblAvg, blockLeft + 2 * column, blockTop, column, titleHeight,
                     lblAvg->fontMetrics().height());
}
