#pragma once
#include <QPointer>

#include <memory>

#include "engine/spectrum/DataProvideDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/ViewController.h"
#include "profiles/InputProfile.h"

class BandsTuneView;
class Label;
class PBStyledButton;

/// The profile setup screen: names the profile and the sample rate, reads the signal on request
/// (live dB-A and dB-C and a level under each band) and tunes the profile in the band tuning
/// view. Opening it applies the profile. The sliders tune copies of the profile's bands, shown
/// live in the measurement chain; Save copies them into the profile, stores it and applies it;
/// leaving applies the stored profile again, so an abandoned edit is neither kept nor left
/// applied (unless its input has gone or another profile took over meanwhile). Remove deletes the profile; plugging or pulling an input closes the screen.
/// Opened with setInputProfile() set before it loads.
/// Main thread only.
class MicProfileSetupViewController : public ViewController, public FFTValuesDelegate {
    Q_OBJECT
public:
    static constexpr int kSetupDelayMs = 100;

    explicit MicProfileSetupViewController(QObject* parent = nullptr);
    ~MicProfileSetupViewController() override;

    std::shared_ptr<InputProfile> inputProfile() const { return inputProfile_; }
    void setInputProfile(std::shared_ptr<InputProfile> profile) { inputProfile_ = std::move(profile); }

    BandsTuneView* bandsView() const { return bandsView_; }
    Label* lblCurrentInput() const { return lblCurrentInput_; }
    Label* lblSampleRate() const { return lblSampleRate_; }
    Label* lblDba() const { return lblDba_; }
    Label* lblDbc() const { return lblDbc_; }
    PBStyledButton* btnStartSignal() const { return btnStartSignal_; }
    PBStyledButton* btnSave() const { return btnSave_; }
    PBStyledButton* btnRemove() const { return btnRemove_; }
    /// Whether the setup step (100 ms after loading) has run.
    bool isSetUp() const { return setUp_; }

    /// Copies the tuned bands into the profile, stores and applies it, and confirms with the
    /// "popup.profile_saved" alert. Nothing for a profile that is not editable.
    void saveProfile();
    /// Deletes the profile from the store and closes the screen.
    void removeProfile();
    /// Turns reading the signal on or off (the recorder's secondary receiver).
    void readSignalAction();

    // FFTValuesDelegate: the recorder's live values while reading.
    void fftValues(const QList<float>& fullOctaveLevels) override;
    void dbaValue(float level) override;
    void dbcValue(float level) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

private:
    void setupProfile();
    bool isStillInForce() const;
    void audioRouteDidChange(const Notification& notification);
    void layoutScene();

    std::shared_ptr<InputProfile> inputProfile_;
    bool setUp_ = false;
    bool reading_ = false;
    BandsTuneView* bandsView_ = nullptr;
    Label* lblCurrentInput_ = nullptr;
    Label* lblSampleRateTitle_ = nullptr;
    Label* lblSampleRate_ = nullptr;
    Label* lblDba_ = nullptr;
    Label* lblDbc_ = nullptr;
    PBStyledButton* btnStartSignal_ = nullptr;
    PBStyledButton* btnSave_ = nullptr;
    PBStyledButton* btnRemove_ = nullptr;
};
