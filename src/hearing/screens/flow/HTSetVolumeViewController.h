#pragma once
#include <QMetaObject>

#include "hearing/screens/flow/HTHeadphoneSteps.h"

class ImageView;
class Label;
class QSlider;

/// Set the volume (step 3): the desktop's output volume must lie in the window around half
/// (45 to 55 whole percent, taken from the single-precision volume widened and truncated) and
/// the output unmuted for continue ("goNextSegue") to be on. The screen follows every change of the output volume; its
/// slider sets the output volume (it stands in for the system volume view). A muted output is
/// said in words under the warning, since the volume alone looks right.
/// Main thread only.
class HTSetVolumeViewController : public HTHeadphoneStepViewController {
    Q_OBJECT
public:
    static constexpr auto kGoNextSegue = "goNextSegue";
    static constexpr int kSliderSteps = 1000;
    static constexpr unsigned kSliderTint = 0x72727E;

    using HTHeadphoneStepViewController::HTHeadphoneStepViewController;
    ~HTSetVolumeViewController() override;

    int stepNumber() const override { return 3; }

    /// Whole percent of a volume: trunc(double(volume) x 100).
    static int volumePercent(float volume);
    static bool isVolumeInWindow(float volume);
    /// Shows the tick or the warning and enables continue for `volume` (0 to 1) on an unmuted
    /// output.
    void volumeChangedToValue(float volume);

    ImageView* ivState() { return view() ? ivState_ : nullptr; }
    ImageView* ivFrame() { return view() ? ivFrame_ : nullptr; }
    QSlider* volumeSlider() { return view() ? volumeSlider_ : nullptr; }
    /// Says the output is muted; shown only while it is.
    Label* mutedLabel() { return view() ? lblMuted_ : nullptr; }
    /// The names of the images shown now.
    QString stateImageName() const { return stateImageName_; }
    QString frameImageName() const { return frameImageName_; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void outputVolumeDidChange();

    ImageView* ivState_ = nullptr;
    ImageView* ivFrame_ = nullptr;
    Label* lblMuted_ = nullptr;
    QWidget* vVolumeHolder_ = nullptr;
    QSlider* volumeSlider_ = nullptr;
    QString stateImageName_;
    QString frameImageName_;
    QMetaObject::Connection volumeObserver_;
    QMetaObject::Connection muteObserver_;
};
