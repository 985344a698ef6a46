#pragma once
#include <QPointer>

#include "engine/spectrum/DataProvideDelegate.h"
#include "shell/FeatureScreens.h"
#include "spectrumview/SpectrumOverlayView.h"
#include "platform/views/ViewController.h"
#include "ui/PopupTableViewDelegate.h"

class AnalyserScreenView;
class Button;
class CurrentInputPlank;
class Label;
class NewFeatureBadgeView;
class PopupDataManager;
class SpectrumOverlayView;
class UIButtonWithTwoLabels;
class UILabelWithMargin;
class snmSpectrum;

/// The landscape spectrum analyser. One per process: it registers itself as the application
/// delegate's analyzerVC when its view loads. It has no spectrum of its own: activate() borrows
/// the shared spectrum container into its layout and becomes the container's delegate, so the
/// weighted levels, band levels, peaks and marker values come here instead of to the
/// measurement controller, until the main screen takes them back.
///
/// Around the spectrum: the level readout in the stored weighting (or the NC/NR rating), the
/// peak frequency and its note, the marker readouts, the aim, start/stop, maximise and menu
/// buttons, four option buttons whose lists depend on the mode, and the NC/NR overlay.
///
/// Modes ("CURRENT_TYPE"): "fft" the FFT plot, "octave" the octave bars, "sonogram" the
/// spectrograph; each mode applies its stored options to the container on entry and every
/// option pick stores its value and synchronises the store at once.
///
/// Start/stop never switches to a bundled recording: it stops the container or asks the main
/// screen to measure ("startFromSpectrumNotification"), whose measurement uses the microphone.
/// Main thread only.
class ViewControllerSpectrum : public ViewController, public DataProvideDelegate, public PopupTableViewDelegate, public AnalyserScreen {
    Q_OBJECT
public:
    explicit ViewControllerSpectrum(QObject* parent = nullptr);

    // ---- Activation and readouts ----
    /// Takes the shared spectrum into this screen and its levels, and starts analysis without a
    /// record of its own (a record being written keeps running).
    void activate() override;
    /// The stored "weighting", "dB-A" when missing or empty.
    static QString currentWeighting();
    /// Stores the weighting (shared with the main screen), restarts the recorder's statistics
    /// and refreshes the overlay.
    void setWeighting(const QString& weighting);
    void updateSpectrumOverlayWithWeighting(const QString& weighting);
    void layoutOverlayView();
    void startDraw();
    /// Stops the live analysis (and the measurement), or asks the main screen to measure.
    void btnStartStopTap();
    void btnMinimizeMaximizeTap();
    void showRightMenu();
    void setupSchemeDependentUI() override;
    /// The overlay's inset from the spectrum host's left edge on this device.
    static int overlayLeadingOffset();

    // ---- Modes and option picks ----
    void switchToFFTMode() override;
    void switchToSpectrographMode() override;
    void switchToOctaveMode() override;
    void initWithFFTSavedValues();
    void initWithOctaveSavedValues();
    void initWithSpectrographSavedValues();
    /// The restore of the stored "CURRENT_TYPE" (the FFT plot when it is none of the three).
    void initWithStoredMode();
    void changeGraphType();
    void changeOctaveMode();
    void changeFFTSize();
    void changePeakMode();
    /// The weighting list, anchored at the level readout.
    void showPopup();
    void popupTableView(PopupTableView* list, const QVariant& item) override;
    void popupTableViewCallHelp(PopupTableView* list) override;

    // ---- Markers, aim and peak ----
    void btnAimTap();
    void fixAimAndManualLogic();
    void updateMaxBarColor();
    /// "Peak: %.fHz" of the peak frequency, a half rounded to even.
    static QString peakText(float frequency);

    // ---- Help ----
    /// The help button: the noise-criterion page while "NR" or "NC" is read out, else the
    /// decibel chart.
    void btnHelpTap();
    /// Presents the decibel chart help page.
    void showdBAHelp();
    /// Reports a tap on the level readout.
    void dbaContainerAction();
    /// Marks the help badge explored and presents the analyser's noise-criterion help page.
    void noiseCriterionHelpAction();
    /// The badge beside the help button shows while "NR" or "NC" is read out, until explored.
    void updateHelpBadge();
    static constexpr const char* kNoiseCriterionHelpFeature = "7_0.spectrum_view.question";
    /// Presents `scene` over the top-most screen; nothing (logged) while no feature registered it.
    static void presentHelp(const FeatureScreens::Scene& scene);

    // ---- DataProvideDelegate ----
    void fftValues(const QList<float>& fullOctaveLevels) override;
    void selectedValues(const std::optional<QList<QVariantMap>>& values) override;
    void maximusArray(const QList<QVariantMap>& maximus, const QList<QVariantMap>& holdedMaximus,
                      const QList<QVariantMap>& holdedMinimus) override;
    void dbaValue(float level) override;
    void dbbValue(float level) override;
    void dbcValue(float level) override;
    void dbzValue(float level) override;
    void provideData(std::span<const SpectrumBinValue>) override {}
    void onTouch(const QList<QVariantMap>& values) override;
    void onRemoveMarker() override;
    void onTouchEnd() override {}
    void currentLeftPaddingChanged(float padding) override;

    // ---- Outlets ----
    AnalyserScreenView* scene() const;
    SpectrumOverlayView* spectrumViewOverlay() const { return overlay_; }
    UIButtonWithTwoLabels* btnGraph() const;
    UIButtonWithTwoLabels* btnOctaves() const;
    UIButtonWithTwoLabels* btnFFT() const;
    UIButtonWithTwoLabels* btnHold() const;
    Button* btnAim() const;
    Button* btnStartStop() const;
    Button* btnMaximizer() const;
    Button* btnHelp() const;
    NewFeatureBadgeView* helpBadgeView() const;
    Label* lblFloatingLeft() const;
    Label* lblFloatingRight() const;
    Label* lblCurrentReadings() const;
    UILabelWithMargin* lblNote() const;
    UILabelWithMargin* lblMaxMin() const;
    int initialOrientation() const { return initialOrientation_; }
    /// The button naming the input whose microphone profile is applied; opens the profiles list.
    CurrentInputPlank* vInputPlank() const;

    /// Closes the side menu and opens the microphone profiles list.
    void openInputsView();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    /// Follows the input plank showing and hiding (it takes room above the spectrum).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The borrowed spectrum fills the plot area; the overlay sits over it.
    void layoutSpectrumArea();
    void writeWeightedReadout(const QString& weighting, float level);
    /// Whether the levels go on to the measurement controller: only while it measures, so a
    /// stopped meter feeds neither the dose nor the health store from the analyser.
    static bool measurementRuns();
    /// While no audio arrives (from activate() or the capture's missing-audio notice until audio
    /// is back) the readout shows AnalyserReadouts::staleReadout(), dimmed, and levels leave it
    /// as it is.
    void showReadoutStale(bool stale);
    void showOptionList(QWidget* anchor, std::shared_ptr<PopupDataManager> list, double widthMultiplier);
    void applyPick(const QString& listKey, const QVariant& item);
    /// The frame size stored under `key`, the launch default when it is missing.
    static int storedFrameSize(const char* key);
    void setFrameSize(const char* key, int size);
    void applyWindowPick(const QString& window);
    void setModeViewsVisible(bool visible);
    void setSavedHoldMaximus();
    void setSavedPlotType();
    void updateButtonImages();
    /// The start/stop button shows stop exactly while the shared spectrum analyses.
    void showAnalysisState();

    /// Right-aligned with the maximise button, 8 below it, 28 high, at most half the width; the
    /// spectrum starts below it while it shows.
    void layoutInputPlank();

    QPointer<SpectrumOverlayView> overlay_;
    QPointer<QWidget> vInputPlankView_;  // the plank's widget; vInputPlank_ is valid while it lives
    CurrentInputPlank* vInputPlank_ = nullptr;
    int initialOrientation_ = 0;
    bool readoutStale_ = false;
};
