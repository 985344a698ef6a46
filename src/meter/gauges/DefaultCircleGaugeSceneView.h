#pragma once
#include <QWidget>

#include "ui/LayoutConstraint.h"

class DefaultCircleGaugeView;
class Label;

/// The scene of the default circle gauge, laid out from its constants:
///   lcBetweenTopAndMaxAvg       top of the view to the row of the average and the time
///   lcCircleViewTopIndent       that row to the circle's frame
///   lcCircleViewBottomIndent    circle's frame to the bottom of the view
///   lcCircleViewLeftPadding / lcCircleViewRightPadding   sides of the circle's frame
///   lcBigValueInCenter          shift of the current level below the circle's centre
/// The average (left) and the elapsed time (right) with their titles stand above the circle;
/// the weighting and the current level sit inside it. A click inside the circle asks for
/// another gauge style.
/// Main thread only.
class DefaultCircleGaugeSceneView : public QWidget {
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

    LayoutConstraint lcBigValueInCenter{this, 0};
    LayoutConstraint lcBetweenTopAndMaxAvg{this, 8};
    LayoutConstraint lcCircleViewTopIndent{this, -30};
    LayoutConstraint lcCircleViewBottomIndent{this, 24};
    LayoutConstraint lcCircleViewLeftPadding{this, 0};
    LayoutConstraint lcCircleViewRightPadding{this, 0};

signals:
    void gaugeClicked();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();
};
