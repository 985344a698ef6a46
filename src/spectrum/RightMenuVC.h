#pragma once
#include <QPointer>

#include "platform/views/ViewController.h"
#include "ui/Button.h"

/// The analyser's side menu: the rows "Octave RTA", "FFT Plot", "Spectrograph" and "Help" (and a
/// hidden "Settings" row). A mode row switches the analyser to that mode and brings it to the
/// front of the side-menu container; "Help" brings the help page there. Each time the menu opens
/// it marks the row of the screen in front and the stored mode.
/// Main thread only.
class RightMenuVC : public ViewController {
    Q_OBJECT
public:
    explicit RightMenuVC(QObject* parent = nullptr);

    void octaveTap();
    void fftPlotTap();
    void setFFTPlotType();
    void spectrographTap();
    void helpTap();
    void settingsButtonAction();

    Button* btnOctave() const { return btnOctave_; }
    Button* btnFFT() const { return btnFFT_; }
    Button* btnHelp() const { return btnHelp_; }
    Button* btnSettings() const { return btnSettings_; }
    Button* btnSpectrograph() const { return btnSpectrograph_; }
    Button* lastSelectedButton() const { return lastSelectedButton_; }

    void setupSchemeDependentUI() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void selectRow(Button* row);
    /// Switches the side-menu container's front screen to `front`.
    void bringToFront(ViewController* front);

    Button* btnOctave_ = nullptr;
    Button* btnFFT_ = nullptr;
    Button* btnHelp_ = nullptr;
    Button* btnSettings_ = nullptr;
    Button* btnSpectrograph_ = nullptr;
    QPointer<Button> lastSelectedButton_;
};
