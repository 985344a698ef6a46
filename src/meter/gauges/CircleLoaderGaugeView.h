#pragma once
#include <QWidget>

#include "ui/LayoutConstraint.h"

class Label;
class SSCircleLoaderView;

/// The scene of the circle-loader gauge: the row of the average, maximum and minimum readings
/// with their titles at the top, the circle below it with the weighting name, the current level
/// and the elapsed time inside, laid out from its layout constants:
///   lcBetweenTopAndMaxAvg       top of the view to the readings row
///   lcCircleViewTopIndent       readings row to the circle's frame
///   lcCircleViewBottomIndent    circle's frame to the bottom of the view
///   lcCircleViewLeftPadding / lcCircleViewRightPadding   sides of the circle's frame
///   lcBigValueInCenter          shift of the current level below the circle's centre
/// Clicks: the maximum and minimum readings reset them, the circle asks for another gauge.
/// Main thread only.
class CircleLoaderGaugeView : public QWidget {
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

    LayoutConstraint lcBigValueInCenter{this, 0};
    LayoutConstraint lcBetweenTopAndMaxAvg{this, 10};
    LayoutConstraint lcCircleViewTopIndent{this, -10};
    LayoutConstraint lcCircleViewBottomIndent{this, 40};
    LayoutConstraint lcCircleViewLeftPadding{this, 0};
    LayoutConstraint lcCircleViewRightPadding{this, 0};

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
