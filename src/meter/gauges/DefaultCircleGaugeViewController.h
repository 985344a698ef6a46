#pragma once
#include "ui/gauges/DefaultCircleGaugeView.h"
#include "meter/gauges/CircleGaugeViewController.h"

class DefaultCircleGaugeSceneView;
class Label;

/// The default circle gauge, shown in large type (scene "AccessibilityGaugeViewController":
/// gauge type 4 and the accessibility text sizes): the current level large in a circle whose two
/// arcs fill up to 120 dB, the weighting above it, the maximum and minimum on the circle itself
/// (a click resets them), two loud markers on its upper half, the average and the elapsed time.
/// Main thread only.
class DefaultCircleGaugeViewController : public CircleGaugeViewController, public DefaultCircleGaugeViewDelegate {
    Q_OBJECT
public:
    explicit DefaultCircleGaugeViewController(QObject* parent = nullptr);

    void setupForParentViewController() override;
    void setupScheme(bool isDefaultScheme) override;
    void setupWeighting(const QString& weighting) override;
    /// Level and arcs; maximum and minimum only when both are numbers; average; time.
    void sendMeasurements(const QVariantMap& readings, double timeStamp) override;
    /// Fonts and label styles for the device (run by setupForParentViewController()).
    void configureLabels();

    // The circle's resets, passed on to the gauge delegate.
    void resetMax() override;
    void resetMin() override;

    // Outlets of the scene (valid once the view is loaded).
    Label* lblAvgTitle() const;
    Label* lblAvg() const;
    Label* lblCenterTitle() const;
    Label* lblCenter() const;
    Label* lblTimeTitle() const;
    Label* lblTime() const;
    DefaultCircleGaugeView* circleLoaderView() const;

protected:
    void loadView() override;
    Label* currentLevelLabel() const override { return lblCenter(); }

private:
    DefaultCircleGaugeSceneView* scene() const;
};
