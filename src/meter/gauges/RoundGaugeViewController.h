#pragma once
#include "meter/gauges/CircleGaugeViewController.h"

class DividedRoundGaugeView;
class Label;
class RoundGaugeView;

/// The divided round gauge (gauge type 2, scene "RoundGaugeViewController"): a ring whose
/// normal section fills up to 90 dB and whose loud section fills from 90 to 120 dB, the current
/// level large in the ring, the elapsed time in its open bottom, and the minimum, average and
/// maximum under it. The style shows no weighting. A click on the minimum or maximum shows the
/// current level there at once and resets it; a click on the ring asks for another style.
/// Main thread only.
class RoundGaugeViewController : public CircleGaugeViewController {
    Q_OBJECT
public:
    explicit RoundGaugeViewController(QObject* parent = nullptr);

    void setupForParentViewController() override;
    /// Backgrounds follow the current scheme; the argument is not used.
    void setupScheme(bool isDefaultScheme) override;
    /// This style shows no weighting.
    void setupWeighting(const QString& weighting) override;
    /// All four readings present and numbers: level, ring, values and their accessibility texts;
    /// otherwise only the time.
    void sendMeasurements(const QVariantMap& readings, double timeStamp) override;

    /// Tap actions of the minimum and maximum: the current level shows at once, then the
    /// delegate resets the measurement's value.
    void resetMaximum() override;
    void resetMinimum() override;

    // Outlets of the scene (valid once the view is loaded).
    Label* lblCenter() const;
    Label* lblPeakTitle() const;
    Label* lblMinTitle() const;
    Label* lblMaxTitle() const;
    Label* lblAvgTitle() const;
    Label* lblAvg() const;
    Label* lblTime() const;
    Label* lblMin() const;
    Label* lblMax() const;
    DividedRoundGaugeView* circleLoaderView() const;
    LayoutConstraint& lcBottomTextInset() const;
    LayoutConstraint& lcMinTitleInset() const;
    LayoutConstraint& lcMaxTitleInset() const;
    LayoutConstraint& lcValuesContainerLeading() const;
    LayoutConstraint& lcValuesContainerTrailing() const;

protected:
    void loadView() override;
    Label* currentLevelLabel() const override { return lblCenter(); }

private:
    RoundGaugeView* scene() const;
    void styleLabels(double titleSize, double valueSize, double centreSize);
};
