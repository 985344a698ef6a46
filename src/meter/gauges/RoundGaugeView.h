#pragma once
#include "meter/gauges/CircleGaugeSceneView.h"

class DividedRoundGaugeView;
class Label;

/// The scene of the divided round gauge. Besides the ring's constants (CircleGaugeSceneView:
/// lcCircleViewTopIndent and lcCircleViewBottomIndent measured from the top and the bottom of
/// the view; lcBetweenTopAndMaxAvg is not used here) it is laid out from:
///   lcBottomTextInset        bottom of the time block relative to the bottom of the ring's frame
///   lcValuesContainerLeading / lcValuesContainerTrailing   sides of the minimum/average/maximum row
///   lcMinTitleInset / lcMaxTitleInset   the maximum column moves lcMaxTitleInset towards the
///                            middle, the minimum column -lcMinTitleInset (wider phones pull both in)
/// The current level sits in the ring, the elapsed time in the ring's open bottom, and the
/// minimum, average and maximum in a row under the ring. Clicks: the minimum and maximum reset
/// them, the ring asks for another gauge.
/// Main thread only.
class RoundGaugeView : public CircleGaugeSceneView {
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

    LayoutConstraint lcBottomTextInset{this, -24};
    LayoutConstraint lcMinTitleInset{this, -12};
    LayoutConstraint lcMaxTitleInset{this, 12};
    LayoutConstraint lcValuesContainerLeading{this, 16};
    LayoutConstraint lcValuesContainerTrailing{this, 16};

protected:
    void layoutSubviews() override;
};
