#pragma once
#include "meter/gauges/GaugeSceneView.h"
#include "ui/LayoutConstraint.h"

/// A gauge scene built round the frame of a circle (or ring), with the layout constants its
/// controller tunes per device:
///   lcCircleViewTopIndent / lcCircleViewBottomIndent    top and bottom of the circle's frame
///   lcCircleViewLeftPadding / lcCircleViewRightPadding  sides of the circle's frame (0 to start)
///   lcBigValueInCenter       shift of the current level below the circle's centre
///   lcBetweenTopAndMaxAvg    top of the view to the readings row above the circle, where there is one
/// Each scene says what its indents are measured from and gives their starting values.
/// Main thread only.
class CircleGaugeSceneView : public GaugeSceneView {
    Q_OBJECT
public:
    struct StartingConstants {
        double bigValueInCenter;
        double betweenTopAndMaxAvg;
        double circleViewTopIndent;
        double circleViewBottomIndent;
    };

    CircleGaugeSceneView(const StartingConstants& constants, QWidget* parent)
        : GaugeSceneView(parent),
          lcBigValueInCenter(this, constants.bigValueInCenter),
          lcBetweenTopAndMaxAvg(this, constants.betweenTopAndMaxAvg),
          lcCircleViewTopIndent(this, constants.circleViewTopIndent),
          lcCircleViewBottomIndent(this, constants.circleViewBottomIndent)
    {
    }

    LayoutConstraint lcBigValueInCenter;
    LayoutConstraint lcBetweenTopAndMaxAvg;
    LayoutConstraint lcCircleViewTopIndent;
    LayoutConstraint lcCircleViewBottomIndent;
    LayoutConstraint lcCircleViewLeftPadding{this, 0};
    LayoutConstraint lcCircleViewRightPadding{this, 0};
};
