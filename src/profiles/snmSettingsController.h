#pragma once
#include <QPointer>

#include "engine/recorder/MeasurementSettings.h"
#include "platform/views/ViewController.h"

class Button;
class Label;
class QSlider;

/// The legacy calibration screen: one global offset (whole dB, -20 ... +20) added to the dB-A
/// reading, set with a slider or plus and minus buttons and stored at once through the
/// measurement controller ("globalCalibrationCoef"), with the live maximum, current and average
/// readings beside it twice a second while a measurement runs. The info button opens
/// snmCalibrationHelpController. A scene of the "Main" storyboard ("snmSettingsController").
///
/// The slider counts hundredths of a decibel (-2000 ... 2000), so its value is a fraction like
/// the offset it is dragged to; the offset applied is that value truncated toward zero.
/// Main thread only.
class snmSettingsController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kMinOffsetDb = MeasurementSettings::kLowestCalibrationCoefficientDb;
    static constexpr int kMaxOffsetDb = MeasurementSettings::kHighestCalibrationCoefficientDb;
    static constexpr int kSliderStepsPerDb = 100;
    static constexpr int kReadingsIntervalMs = 500;

    explicit snmSettingsController(QObject* parent = nullptr);

    QSlider* slider() const { return slider_; }
    Label* lblMaxValue() const { return lblMaxValue_; }
    Label* lblAvgValue() const { return lblAvgValue_; }
    Label* lblCurrent() const { return lblCurrent_; }
    Label* lblLeftOffset() const { return lblLeftOffset_; }
    Label* lblRightOffset() const { return lblRightOffset_; }
    Button* btnPlus() const { return btnPlus_; }
    Button* btnMinus() const { return btnMinus_; }
    Button* btnInfo() const { return btnInfo_; }

    /// The slider's value in dB.
    double sliderValue() const;

    /// The slider's action: applies and stores the truncated offset and shows its magnitude
    /// beside the slider (left when below -0.99, right when above 0.99, none between).
    void sliderValueChanged();
    /// One decibel up or down (within the range), applied and stored; the offset labels stay.
    void increaseCalibrationCoef();
    void decreaseCalibrationCoef();
    /// Presents the calibration help.
    void showInfoAboutCalibration();
    /// The timer's step: the readings while a measurement runs.
    void measureDBSettings();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    int preferredStatusBarStyle() const override { return 1; }

private:
    void stepSlider(int deltaDb);

    QWidget* viewForSlider_ = nullptr;
    QSlider* slider_ = nullptr;
    Label* lblMaxValue_ = nullptr;
    Label* lblAvgValue_ = nullptr;
    Label* lblCurrent_ = nullptr;
    Label* lblLeftOffset_ = nullptr;
    Label* lblRightOffset_ = nullptr;
    QList<Label*> captions_;
    Button* btnPlus_ = nullptr;
    Button* btnMinus_ = nullptr;
    Button* btnInfo_ = nullptr;
};
