#pragma once
#include <QPointer>
#include <QTimer>

#include <memory>

#include "services/snmDeepLinkParser.h"
#include "shell/snmNavigationTabBar.h"
#include "engine/recorder/snmRecorderProtocol.h"
#include "meter/BottomMenuView.h"
#include "shell/FeatureScreens.h"
#include "meter/GaugeViewControllerProtocol.h"
#include "meter/MainScreenButton.h"
#include "meter/MainViewControllerPresenter.h"
#include "platform/views/ViewController.h"
#include "ui/PopupTableViewDelegate.h"
#include "ui/UniversalAnimationViewControllerProtocol.h"

class MainScreenButton;
class Label;
class LayoutConstraint;
class MainScreenView;
class PushNotificationPopupOverlay;
class SpectrumOverlayView;
class TransitioningDelegate;

/// The main screen, the meter: the live level on the embedded gauge, the weighting choice, the
/// caption under the level, the live spectrum strip, the start/stop button and the tab bar.
///
/// Measuring: one measuring timer per process (MainScreenState::measuringTimer) fires measureDB()
/// at the response time ("RESPONSE_TIME_IN_MILLISECONDS", 0.1 s when missing). Each tick takes
/// one reading from snmRecorder (which also writes the record's CSV line), saves the record and
/// starts a new one once the auto-save time has passed, and, while the application is active and
/// the recorder runs, feeds the gauge, the caption and the low-level article prompt.
///
/// The screen is the initial scene of the "Main" storyboard (inside the main navigation stack);
/// startMainViewControllerAnimated() presents that stack over the screen in front and makes it
/// the window's root 0.3 s later.
/// Main thread only.
class snmMainViewController : public ViewController,
                              public snmDeepLinkedViewController,
                              public PopupTableViewDelegate,
                              public MainViewControllerPresenterDelegate,
                              public snmRecorderProtocol,
                              public snmNavigationTabBarDelegate,
                              public GaugeViewControllerDelegate,
                              public bottomMenuViewDelegate,
                              public HearingTestFlowDelegate,
                              public UniversalLongAnimationViewControllerProtocol,
                              public MainScreen {
    Q_OBJECT
public:
    static constexpr int kRootDelayMs = 300;
    static constexpr int kDeepLinkDelayMs = 3000;
    static constexpr int kBadgeAnimationDelayMs = 2000;
    /// The first start's notification-permission hint: its delay after the question is about
    /// to show, and the fade of the screen's parts under it.
    static constexpr int kPermissionOverlayDelayMs = 500;
    static constexpr double kPermissionFadeSeconds = 0.3;
    static constexpr int kLowLevelDb = 37;
    static constexpr int kLoudLevelDb = 91;
    /// The caption under the gauge while the readings are stale (no audio arrives).
    static constexpr double kStaleCaptionOpacity = 0.35;

    explicit snmMainViewController(QObject* parent = nullptr);
    ~snmMainViewController() override;

    /// Presents the "Main" storyboard's navigation stack full screen over the screen in front
    /// (always animated) and makes it the window's root 0.3 s after the presentation; answers the
    /// navigation stack at once.
    static ViewController* startMainViewControllerAnimated(bool animated,
                                                           std::shared_ptr<TransitioningDelegate> transitioningDelegate);

    // ---- Deep links ----
    /// Runs the destination at once while the screen is visible, else 3 s after it next appears.
    void setDeepLinkParser(std::shared_ptr<snmDeepLinkParser> parser) override;

    // ---- Measuring (within the life cycle) ----
    void startRecording();
    void startUpdateUIWithReadings();
    void stopUpdateUIWithReadings();
    void startStopMeasurements();
    void stopStartMeasurements();
    /// Held click on the start/stop button: takes the spectrum strip and the levels back and
    /// starts a new measurement.
    void longPressOnStartStop();
    /// The play button shows stop while a measurement runs (a start still waiting for the
    /// microphone question shows play).
    void setupPlayMode();
    void setPlayButtonSelected(bool selected);
    /// The measuring tick. While no audio arrives (the spectrum reports it missing) the readings
    /// are stale: the gauge and the caption show it, and the gauge, the caption, the NC/NR curve
    /// and the low-level prompt are not fed.
    void measureDB();
    /// Called by the application delegate 0.2 s after the application became active.
    Q_INVOKABLE void startProcessingIfNeeded();
    void resetAllTimersSeconds();

    /// The interval the measuring timer gets, in seconds.
    static double responseTimeInterval();
    QTimer* lowLevelTimer() const { return lowLevelTimer_; }
    MainViewControllerPresenter* presenter() const { return presenter_.get(); }
    /// The notification-permission hint while the first start's question is open, else null.
    PushNotificationPopupOverlay* notificationPermissionOverlay() const { return overlayView_.get(); }

    // ---- Records: saving, the list (snmMainViewControllerRecords.cpp) ----
    /// Wires the save (tap: saveWithName, 1 s hold: saveRecord) and noise-report
    /// (pdfReportButtonAction) buttons and the record-name observation; runs the record-file tidy once per process.
    void setupRecordActions();
    /// Saves the running record at once, without a name.
    void saveRecord();
    /// Asks for a name (default: now by the template "d-MM-y, HH:mm") and saves.
    void saveWithName();
    void saveRecordWithName(const QString& name);
    /// Gives the listed record of `recordFileName` the name `name` (a name asked for a record
    /// that was saved automatically while the prompt was open).
    static void nameSavedRecord(const QString& recordFileName, const QString& name);
    /// The screen's picture flies into the records button (0.5 s).
    void playSaveAnimation();
    /// The start-up tidy of record files: deletes only the files of records marked for deletion,
    /// never those of the measurement in progress; lists again records found without an entry.
    static void reallyRemoveAllFiles();
    /// Stops measuring and shows the noise report of the current record ("pdfPreviewVC").
    void pdfReportButtonAction();
    /// Pushes the heat map of record places.
    void showHeatMap();

    // ---- Callbacks ----
    void micAccessDenied() override;
    void presenterDidStopRecording() override;
    void startFromSpectrum();
    void stopFromSpectrum();
    /// snmRecorder::activeChanged: the play button follows, a start restarts the record's time,
    /// and a start while the main screen is shown runs its tick, wherever the start came from.
    void measurementActivityChanged(bool active);

    // ---- Gauge ----
    GaugeViewControllerProtocol* gaugeViewController() const;
    void updateGaugeForTraitCollection();
    /// The preferred text size changed from `previousContentSizeCategory`: a move into or out of
    /// the accessibility sizes swaps the gauge at once.
    void traitCollectionDidChange(const QString& previousContentSizeCategory);
    void setupGaugeWithKey(const QString& identifier);
    void setGaugeViewControllerToContainerView(ViewController* gauge);
    /// The "Gauges" scene identifier for a gauge type and text size.
    static QString gaugeIdentifier(qint64 mainGaugeType, bool accessibilityTextSize);
    void resetMin() override;
    void resetMax() override;
    void selectGauge() override;

    // ---- Weighting ----
    void showPopup();
    void popupTableView(PopupTableView* popup, const QVariant& item) override;
    void popupTableViewCallHelp(PopupTableView* popup) override;
    void setNewWeighting(const QVariant& item);
    /// Stores the weighting, restarts the statistics and shows it (showStoredWeighting).
    void setWeighting(const QString& weighting);
    /// Shows the stored weighting: its label and gauge, the strip's curve, and, when it has
    /// changed to "NR" or "NC" since the last call, the full-octave bars they are read from.
    void showStoredWeighting();
    /// Switches the shared spectrum (and the stored analyser mode) to full-octave bars.
    void showFullOctaveBars();
    void updateWeighting();
    void weightingWasChanged(const QVariantMap& userInfo);

    // ---- Layout and appearance ----
    void setupUI();
    void setupAccessibilityLabels();
    void setupTabBar();
    void setupSchemeDependentUI() override;
    void showSpectrum();
    void hideSpectrum();
    /// Click on the caption box: opens the caption list anchored to it.
    void showInfoAboutdBChart();
    /// A row of the caption list was picked: its kind (a number) becomes the caption.
    void captionKindPicked(const QVariant& item);
    /// The help row of the caption list: the hearing-health articles in the in-app browser.
    void openHearingHealthArticles();

    // ---- Help overlays, user-type panel and theme dialogs ----
    /// Whether the full help should be offered (also records "kUserWasUsingAppBeforeThemes"
    /// once, from whether "helpWasShown" is stored).
    bool showFullHelp();
    bool showLatestUpdatesHelp();
    /// Shows one help step: {"objectID": the control (QWidget*), "helpText", "rect",
    /// "controlRect" (texts "{{x, y}, {w, h}}"), "align" (0 left, 1 centre, 2 right)}.
    void showHelpWithParams(const QVariantMap& step);
    void showHelpForControl(QWidget* control, const QString& text, const QRect& textFrame, const QRect& controlRect,
                            int textAlign);
    /// Fades the step out and shows the next one; after the last, opens the user-type panel.
    void closeHelp();
    /// Offers the light scheme to users of the time before schemes who never chose one, when
    /// the remote "needToShowNewThemeDialog" is on.
    void showChooseThemeDialog();
    void showBackToDefaultThemeDialog();
    /// The user-type panel is not offered in this version.
    bool needToShowSegmentationControl() const { return false; }
    void showSegmentationControl();
    void userClickButtonWithId(int buttonId) override;
    /// Dismisses what the screen presents, animated; nothing when it presents nothing.
    void dismissPresentedScreen();

    // ---- Tab bar and feature containers (snmMainViewControllerTabs.cpp) ----
    bool userShouldSelectTab(int itemType, bool userInteraction) override;
    ViewController* userDidSelectTab(int itemType, bool userInteraction) override;
    void userDidFinishHearingTest() override;
    /// Builds the containers the tab items show over the meter and wires the screen openers.
    void setupFeatureContainers();
    void setupDosimeterContainer();
    void setupHearingTestTab();
    void setupProfilesTab();
    void showHearingTestPopupIfNeeded();
    void openSettings();
    void openVideoOverlay();
    void showRecords();
    void openInputsView();
    QWidget* dosimeterContainer() const { return dosimeterContainer_; }
    QWidget* hearTestContainer() const { return hearTestContainer_; }
    QWidget* profilesContainer() const { return profilesContainer_; }

    // ---- Landscape hand-over and the NC/NR overlay (snmMainViewControllerLandscape.cpp) ----
    /// Embeds the analyser in contView and follows the device orientation from now on.
    void setupLandscapeHandOver();
    void handleOrientation(int deviceOrientation);
    /// Handles an interface orientation (1 portrait, 2 upside down, 3 landscape left,
    /// 4 landscape right) as the device orientation that shows it upright; others do nothing.
    void handleStatusBarOrientation(int interfaceOrientation);
    /// The interface orientation the window shows now (values as above).
    static int statusBarOrientation();
    /// On appearance: turns the window to the device when it was left upright by a
    /// portrait-only screen, then shows the meter or the analyser for the interface orientation.
    void handleCurrentOrientationOnAppearance();
    void prepareForLandscape();
    void prepareForPortrait();
    void reloadSpectrumOverlay();
    void updateSpectrumOverlayWithWeighting(const QString& weighting);
    void addButtonToShowSpectrumHintIfNeeded();
    void showRotateToSpectrumHint(QWidget* tapArea);
    /// Switches the analyser to the mode of a graph-type pick ("fft", "sonogram", else octave).
    void showAnalyserMode(const QString& type);
    /// Measuring tick, weighting "NR" or "NC": the strip's curve for the readings' maximum.
    void drawRatingCurve(const QVariantMap& readings);
    SpectrumOverlayView* spectrumViewOverlay() const;

    // ---- Outlets ----
    MainScreenView* scene() const;
    snmNavigationTabBar* navigationTabBar() const;
    // The parts the launch's reveal pictures (UniversalLongAnimationViewControllerProtocol).
    MainScreenButton* btnPlay() const override;
    MainScreenButton* btnRecords() const override;
    MainScreenButton* btnSaveRecord() const override;
    MainScreenButton* btnNoiseReport() const override;
    MainScreenButton* btnProfiles() const override;
    QWidget* animationTabBar() const override;
    QWidget* vTopDark() const override;
    Label* lblWeighting() const;
    Label* lblMainText() const;
    QWidget* vGaugeContainer() const;

    int preferredStatusBarStyle() const override;
    int supportedInterfaceOrientations() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    /// The stored "runAtStartup" is "YES": measuring starts as the screen appears.
    static bool runAtStartup();
    void observeNotifications();
    /// The first start's notification-permission question, with the hint over the faded screen
    /// while it is open.
    void askForNotificationPermission();
    void showNotificationPermissionOverlay();
    void closeNotificationPermissionOverlay();
    /// The sound-level badge's animation, once per process and once ever
    /// ("main.user_saw_sound_level_animation"), 2 s after appearing.
    void animateSoundLevelBadgeIfNeeded();
    void layoutDidChange();
    void updateRecordButtons();
    /// When the record's files can no longer be written (the storage is full): keeps the record
    /// as it is (a quick save, which stops measuring) and tells the user. Answers whether it did.
    bool saveRecordWhenStorageFailed();
    /// Adds the time since the last tick to the record's audio gap when no audio arrives.
    void countAudioGap();
    /// Shows the readings as stale (`stale`) or live on the gauge and the caption.
    void showReadingsStale(bool stale);
    void updateCaption(int level);
    void updateLowLevelPrompt(int level);
    void stopLowLevelTimer();
    void applyLayoutConstants();
    /// Frames the strip's two hairlines (the bottom one lifted per device class) across the
    /// strip's width, on top of it when `bringToFront`.
    void placeSpectrumSeparators(bool bringToFront);

    std::unique_ptr<MainViewControllerPresenter> presenter_;
    /// The notification-permission hint while it is shown.
    std::unique_ptr<PushNotificationPopupOverlay> overlayView_;
    /// The first start's notification question has been answered.
    bool notificationQuestionAnswered_ = false;
    /// The screen's parts faded under the hint, to bring back when it closes.
    QList<QPointer<QWidget>> fadedParts_;
    bool captionStale_ = false;
    /// The weighting showStoredWeighting() last showed (the stored one when the screen loaded).
    QString barsWeighting_;
    QPointer<QTimer> lowLevelTimer_;
    std::unique_ptr<snmDeepLinkRouter> deepLinkRouter_;
    QPointer<ViewController> gaugeViewController_;
    qint64 mainRecordSeconds_ = 0;
    qint64 dosimeterRecordSeconds_ = 0;
    qint64 spectrumRecordSeconds_ = 0;
    QPointer<BottomMenuView> bottomMenu_;
    void layoutFeatureContainers();
    QPointer<QWidget> dosimeterContainer_;
    QPointer<QWidget> hearTestContainer_;
    QPointer<QWidget> profilesContainer_;
    QPointer<ViewController> dosimeterScreen_;
    QPointer<ViewController> hearingTestDashboard_;
    QPointer<ViewController> profilesScreen_;
    QPointer<SpectrumOverlayView> spectrumViewOverlay_;
    QPointer<QWidget> spectrumHintTapArea_;
    void layoutSpectrumOverlay();
};
