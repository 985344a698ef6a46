#pragma once
#include "meter/gauges/GaugeSceneView.h"
#include "ui/LayoutConstraint.h"

class ArrowedGaugeView;
class Label;

/// The scene of the arrowed gauge, laid out from its constants:
///   lcTopGaugeInset                          top of the view to the needle meter
///   lcGaugeViewLeading / lcGaugeViewTrailing sides of the needle meter (a square)
///   lcVerticalTextInset                      needle pivot to the middle of the current level
///   lcTextBlockVerticalInset                 current level to the maximum/average/time block
///   lcTextBlockLeading / lcTextBlockTrailing sides of that block
/// Clicks: the maximum resets it, the meter asks for another gauge.
/// Main thread only.
class ArrowedGaugeSceneView : public GaugeSceneView {
    Q_OBJECT
public:
    explicit ArrowedGaugeSceneView(QWidget* parent = nullptr);

    ArrowedGaugeView* gaugeView;
    Label* lblAvgTitle;
    Label* lblMaxTitle;
    Label* lblAvg;
    Label* lblMax;
    Label* lblCurrent;
    Label* lblTime;

    LayoutConstraint lcTopGaugeInset{this, 20};
    LayoutConstraint lcVerticalTextInset{this, 20};
    LayoutConstraint lcTextBlockVerticalInset{this, 10};
    LayoutConstraint lcGaugeViewTrailing{this, 8};
    LayoutConstraint lcGaugeViewLeading{this, 8};
    LayoutConstraint lcTextBlockTrailing{this, 40};
    LayoutConstraint lcTextBlockLeading{this, 40};

protected:
    void layoutSubviews() override;
};
