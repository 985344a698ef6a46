#pragma once
#include "meter/gauges/CircleGaugeViewController.h"

class CircleLoaderGaugeView;
class Label;
class SSCircleLoaderView;

/// The circle-loader gauge, the default gauge style: the current level large in the middle of
/// a circle whose two arcs fill up to 120 dB, the weighting name above it, the elapsed time
/// below it, and the average, maximum and minimum readings above the circle. A click on the
/// maximum or minimum resets it; a click on the circle asks for another gauge style.
/// Main thread only.
class CircleLoaderGaugeViewController : public CircleGaugeViewController {
    Q_OBJECT
public:
    explicit CircleLoaderGaugeViewController(QObject* parent = nullptr);

    void setupForParentViewController() override;
    void setupScheme(bool isDefaultScheme) override;
    void setupWeighting(const QString& weighting) override;
    void sendMeasurements(const QVariantMap& readings, double timeStamp) override;

    /// Fonts and texts of the labels for the device (run by setupForParentViewController()).
    void configureLabels();

    // Outlets of the scene (valid once the view is loaded).
    Label* lblAvgTitle() const;
    Label* lblAvg() const;
    Label* lblMaxTitle() const;
    Label* lblMax() const;
    Label* lblMinTitle() const;
    Label* lblMin() const;
    Label* lblCenterTitle() const;
    Label* lblCenter() const;
    Label* lblTime() const;
    SSCircleLoaderView* circleLoaderView() const;

protected:
    void loadView() override;
    Label* currentLevelLabel() const override { return lblCenter(); }

private:
    CircleLoaderGaugeView* scene() const;
    /// Sets `label` to the whole value of `readings[key]` with its accessibility text; false when
    /// the key is missing or not a number.
    static bool showReadingOf(const QVariantMap& readings, const QString& key, Label* label,
                              const QString& accessibilityKey, int* value = nullptr);
};
