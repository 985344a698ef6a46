#pragma once
#include <QFont>

#include "meter/gauges/CircleGaugeSceneView.h"

class Label;
class SSCircleLoaderView;

/// The scene of the circle-loader gauge: the row of the average, maximum and minimum readings
/// with their titles at the top, the circle below it with the weighting name, the current level
/// and the elapsed time inside. Of its layout constants (CircleGaugeSceneView),
/// lcBetweenTopAndMaxAvg runs from the top of the view to the readings row, and
/// lcCircleViewTopIndent from that row to the circle's frame; lcCircleViewBottomIndent ends the
/// frame above the bottom of the view.
/// Clicks: the maximum and minimum readings reset them, the circle asks for another gauge.
/// Main thread only.
class CircleLoaderGaugeView : public CircleGaugeSceneView {
    Q_OBJECT
public:
    explicit CircleLoaderGaugeView(QWidget* parent = nullptr);

    Label* lblAvgTitle;
    Label* lblAvg;
    Label* lblMaxTitle;
    Label* lblMax;
    Label* lblMinTitle;
    Label* lblMin;
    Label* lblCenterTitle;
    Label* lblCenter;
    Label* lblTime;
    SSCircleLoaderView* circleLoaderView;

protected:
    void layoutSubviews() override;

private:
    /// Gives the level's digits the designed font, or a smaller one when the block of weighting,
    /// digits and time would not fit inside a ring of `radius` points.
    void fitCentreDigits(int radius);

    QFont designedCentreFont_;
    QFont fittedCentreFont_;
};
