#pragma once
#include <QWidget>

#include "ui/LayoutConstraint.h"

class DividedRoundGaugeView;
class Label;

/// The scene of the divided round gauge, laid out from its constants:
///   lcCircleViewTopIndent / lcCircleViewBottomIndent   top and bottom of the ring's frame
///   lcCircleViewLeftPadding / lcCircleViewRightPadding sides of the ring's frame
///   lcBigValueInCenter       shift of the current level below the ring's centre
///   lcBottomTextInset        bottom of the time block relative to the bottom of the ring's frame
///   lcValuesContainerLeading / lcValuesContainerTrailing   sides of the minimum/average/maximum row
///   lcMinTitleInset / lcMaxTitleInset   the maximum column moves lcMaxTitleInset towards the
///                            middle, the minimum column -lcMinTitleInset (wider phones pull both in)
///   lcBetweenTopAndMaxAvg    kept for the interface; this scene does not use it
/// The current level sits in the ring, the elapsed time in the ring's open bottom, and the
/// minimum, average and maximum in a row under the ring. Clicks: the minimum and maximum reset
/// them, the ring asks for another gauge.
/// Main thread only.
class RoundGaugeView : public QWidget {
    Q_OBJECT
public:
    explicit RoundGaugeView(QWidget* parent = nullptr);

    Label* lblCenter;
    Label* lblPeakTitle;
    Label* lblMinTitle;
    Label* lblMaxTitle;
    Label* lblAvgTitle;
    Label* lblAvg;
    Label* lblTime;
    Label* lblMin;
    Label* lblMax;
    DividedRoundGaugeView* circleLoaderView;

    LayoutConstraint lcBigValueInCenter{this, 12};
    LayoutConstraint lcBetweenTopAndMaxAvg{this, 0};
    LayoutConstraint lcCircleViewTopIndent{this, 4};
    LayoutConstraint lcCircleViewBottomIndent{this, 84};
    LayoutConstraint lcCircleViewLeftPadding{this, 0};
    LayoutConstraint lcCircleViewRightPadding{this, 0};
    LayoutConstraint lcBottomTextInset{this, -24};
    LayoutConstraint lcMinTitleInset{this, -12};
    LayoutConstraint lcMaxTitleInset{this, 12};
    LayoutConstraint lcValuesContainerLeading{this, 16};
    LayoutConstraint lcValuesContainerTrailing{this, 16};

signals:
    void maximumClicked();
    void minimumClicked();
    void gaugeClicked();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();
};
