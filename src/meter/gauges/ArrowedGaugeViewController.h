#pragma once
#include "ui/LayoutConstraint.h"
#include "meter/gauges/GaugeViewController.h"

class ArrowedGaugeSceneView;
class ArrowedGaugeView;
class Label;

/// The arrowed gauge (gauge type 3, scene "ArrowedGaugeViewController"): a needle meter from 20
/// to 130 dB with the minimum-to-maximum arc and the average mark, the current level large under
/// the needle, the maximum, the average and the elapsed time. Choosing it sets the response
/// time to 200 ms (AppSettingsState), so the needle is always on its way to the latest reading.
/// The style shows no weighting.
/// Main thread only.
class ArrowedGaugeViewController : public GaugeViewController {
    Q_OBJECT
public:
    explicit ArrowedGaugeViewController(QObject* parent = nullptr);

    void setupForParentViewController() override;
    void setupForParentViewControllerWithBanner() override {}
    /// Backgrounds and reading colours follow the current scheme; the argument is not used.
    void setupScheme(bool isDefaultScheme) override;
    void setupWeighting(const QString&) override {}
    /// All four readings present and numbers: needle ((peak - 20) / 110, 0 for a negative peak),
    /// the marks of the next redraw and the texts; otherwise only the time.
    void sendMeasurements(const QVariantMap& readings, double timeStamp) override;

    // Outlets of the scene (valid once the view is loaded).
    ArrowedGaugeView* gaugeView() const;
    Label* lblAvgTitle() const;
    Label* lblMaxTitle() const;
    Label* lblAvg() const;
    Label* lblMax() const;
    Label* lblCurrent() const;
    Label* lblTime() const;
    LayoutConstraint& lcTopGaugeInset() const;
    LayoutConstraint& lcVerticalTextInset() const;
    LayoutConstraint& lcTextBlockVerticalInset() const;
    LayoutConstraint& lcGaugeViewTrailing() const;
    LayoutConstraint& lcGaugeViewLeading() const;
    LayoutConstraint& lcTextBlockTrailing() const;
    LayoutConstraint& lcTextBlockLeading() const;

protected:
    void loadView() override;
    Label* currentLevelLabel() const override { return lblCurrent(); }

private:
    ArrowedGaugeSceneView* scene() const;
};
