#pragma once
#include "meter/gauges/CircleGaugeSceneView.h"

class DefaultCircleGaugeView;
class Label;

/// The scene of the default circle gauge. Of its layout constants (CircleGaugeSceneView),
/// lcBetweenTopAndMaxAvg runs from the top of the view to the row of the average and the time,
/// and lcCircleViewTopIndent from that row to the circle's frame; lcCircleViewBottomIndent ends
/// the frame above the bottom of the view.
/// The average (left) and the elapsed time (right) with their titles stand above the circle;
/// the weighting and the current level sit inside it. A click inside the circle asks for
/// another gauge style.
/// Main thread only.
class DefaultCircleGaugeSceneView : public CircleGaugeSceneView {
    Q_OBJECT
public:
    explicit DefaultCircleGaugeSceneView(QWidget* parent = nullptr);

    Label* lblAvgTitle;
    Label* lblAvg;
    Label* lblCenterTitle;
    Label* lblCenter;
    Label* lblTimeTitle;
    Label* lblTime;
    DefaultCircleGaugeView* circleLoaderView;

protected:
    void layoutSubviews() override;
};
