// The main screen's life cycle and measuring tick.
#include "meter/snmMainViewController.h"

#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>

#include "services/Constants.h"
#include "platform/device/DeviceProfile.h"
#include "services/RemoteFeatureFlags.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/Utils.h"
#include "shell/snmAppDelegate.h"
#include "services/snmEventTracer.h"
#include "shell/PushNotificationPopupOverlay.h"
#include "shell/snmPushNotificationService.h"
#include "meter/snmMainViewControllerDeepLinkRouter.h"
#include "services/StoredSettingDefaults.h"
#include "services/ArticlesHistoryDataManager.h"
#include "ui/NewFeatureBadgeView.h"
#include "services/NewFeatureManager.h"
#include "engine/capture/AudioSessionService.h"
#include "engine/recorder/MeasurementSettings.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/snmRecorder.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/MainScreenState.h"
#include "meter/MainScreenView.h"
#include "engine/recorder/MeterReadings.h"
#include "meter/SoundLevelDataProvidersManager.h"
#include "platform/application/Application.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/issuereport/IssueReportService.h"
#include "platform/views/ContentSizeCategory.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/TimingCurve.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "platform/registry/RegisteredAccessor.h"
#include "platform/views/Window.h"
#include "shell/HearingTestStatus.h"
#include "shell/InputProfileScreens.h"
#include "meter/MainScreenButton.h"
#include "ui/ColorPalette.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/StyledViews.h"
#include "ui/PBAppearance.h"

// Category for the main screen's log messages; startMainViewControllerAnimated() writes its
// critical failure here.
Q_LOGGING_CATEGORY(lcMainScreen, "sonarium.main")

namespace {

/// The remote delay of the low-level prompt as timer milliseconds: at most a day, so a huge
/// remote value cannot overflow into a negative interval (a timer that never fires).
int lowLevelDelayMilliseconds(double seconds)
{
    // A day is 86,400 s, or 86,400,000 ms, well inside int. So 90 s becomes 90000 ms, and a remote
    // value of 1e9 s is cut down to the day.
    constexpr double kLongestDelaySeconds = 24 * 3600;
    // Zero, negative and NaN values (NaN fails every comparison) all give 0, so the single-shot
    // timer fires on the next pass of the event loop.
    if (!(seconds > 0))
        return 0;
    return int(std::lround(std::min(seconds, kLongestDelaySeconds) * 1000));
}
const QString kAskedMicrophoneKey = QStringLiteral("HAVE_ASKED_RIGHTS_TO_MICROPHONE");
const QString kSawSoundLevelAnimationKey = QStringLiteral("main.user_saw_sound_level_animation");

// The measuring timer lives in MainScreenState, not in this controller, so it is stopped and
// deleted from there. deleteLater() keeps it alive until control is back in the event loop. The
// null pointer lets startUpdateUIWithReadings() build a new one.
void stopMeasuringTimer()
{
    MainScreenState& state = MainScreenState::shared();
    if (state.measuringTimer) {
        state.measuringTimer->stop();
        state.measuringTimer->deleteLater();
        state.measuringTimer = nullptr;
    }
}

}  // namespace

snmMainViewController::snmMainViewController(QObject* parent) : ViewController(parent) {}

snmMainViewController::~snmMainViewController()
{
    // Observers and the low-level timer go first, so no callback reaches a destroyed controller.
    // The recorder's delegate is cleared only when it still points here, which leaves a newer
    // delegate in place.
    NotificationCenter::defaultCenter().removeObserver(this);
    stopLowLevelTimer();
    if (snmRecorder::sharedInstance().delegate() == this)
        snmRecorder::sharedInstance().setDelegate(nullptr);
}

// Builds the navigation stack from the "Main" storyboard and presents it full screen over the
// screen in front. Once the presentation has finished and kRootDelayMs has passed, it makes the
// stack the key window's root. On failure it logs and returns what it has, which may be null.
ViewController* snmMainViewController::startMainViewControllerAnimated(bool animated,
                                                                       std::shared_ptr<TransitioningDelegate> transitioningDelegate)
{
    Q_UNUSED(animated)  // the main screen always comes in animated
    const std::optional<Storyboard> storyboard = Storyboard::storyboardWithName(QStringLiteral("Main"));
    ViewController* navigation = storyboard ? storyboard->instantiateInitialViewController() : nullptr;
    ViewController* presenter = ViewControllerLookup::currentViewController();
    if (!navigation || !presenter) {
        qCCritical(lcMainScreen) << "The main screen cannot be started: no \"Main\" storyboard or no screen in front";
        return navigation;
    }
    // The window owns the main stack from the start: it outlives the splash that presents it.
    if (Window* window = Window::keyWindow())
        navigation->setParent(window);
    navigation->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    navigation->setTransitioningDelegate(std::move(transitioningDelegate));
    // The stack may be deleted before the delayed step runs; the guard then turns the root swap
    // into nothing, as a missing key window also does.
    QPointer<ViewController> guard(navigation);
    presenter->presentViewController(navigation, true, [guard] {
        MainQueue::after(kRootDelayMs, [guard] {
            Window* window = Window::keyWindow();
            if (!guard || !window)
                return;
            window->setRootViewController(guard);
        });
    });
    return navigation;
}

void snmMainViewController::loadView()
{
    auto* sceneView = new MainScreenView();
    connect(sceneView, &MainScreenView::didLayoutSubviews, this, &snmMainViewController::layoutDidChange);
    setView(sceneView);
    // The presenter exists only once the view is loaded. measureDB() uses it for autosaves, so the
    // measuring tick needs the view loaded.
    presenter_ = std::make_unique<MainViewControllerPresenter>();
    presenter_->setDelegate(this);
}

MainScreenView* snmMainViewController::scene() const
{
    // The cast assumes the root view is the MainScreenView set in loadView().
    return static_cast<MainScreenView*>(const_cast<snmMainViewController*>(this)->view());
}

// ---- Deep links --------------------------------------------------------------------------------

void snmMainViewController::setDeepLinkParser(std::shared_ptr<snmDeepLinkParser> parser)
{
    // When the main screen is already visible, the router runs at once and is then dropped.
    // Otherwise it is kept, and viewWillAppear() runs it after kDeepLinkDelayMs.
    deepLinkRouter_ = snmMainViewControllerDeepLinkRouter::create(std::move(parser), this);
    if (deepLinkRouter_ && MainScreenState::shared().mainScreenVisible) {
        deepLinkRouter_->executeRoute();
        deepLinkRouter_.reset();
    }
}

// ---- Life cycle --------------------------------------------------------------------------------

void snmMainViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    SoundLevelDataProvidersManager::shared().initiateFirstStartDefaultValue();
    snmAppDelegate::sharedDelegate().setMainVC(this);
    barsWeighting_ = MeasurementSettings::weighting();  // the stored mode already goes with it

    // This block runs only when Utils reports the key as not seen before. The push question is
    // asked there unless the stored skip flag is set.
    if (Utils::checkIfFirstTimeAndPutKeyIfSo(QStringLiteral("mainViewContrStart"))) {
        snmEventTracer::addEvent(QStringLiteral("Onboarding finished"));
        if (!UserDefaults::standard().boolForKey(QString::fromLatin1(Constants::UserDefaults::pushRequestSkipped)))
            askForNotificationPermission();
    }

    setupUI();
    setupAccessibilityLabels();
    observeNotifications();
    // Registered services are optional: without one, its steps are skipped.
    if (InputProfileScreens* profiles = RegisteredAccessor<InputProfileScreens>::get()) {
        profiles->initiateDefaultProfile();
        profiles->observeNewInputs(this);
    }
    setupLandscapeHandOver();
    setupFeatureContainers();
    setupRecordActions();

    if (HearingTestStatus* hearingTests = RegisteredAccessor<HearingTestStatus>::get())
        hearingTests->prepareAtLaunch();

    scene()->weightingFeatureBadge->hide();
    scene()->soundLevelFeatureBadge->hide();

    IssueReportService::shared().setUserAttribute(
        RemoteFeatureFlags::useLogicWithoutCrash() ? QStringLiteral("true") : QStringLiteral("false"),
        QStringLiteral("Logic Without Crash"));

    for (MainScreenButton* button : {btnRecords(), btnSaveRecord(), btnProfiles(), btnNoiseReport()})
        button->setBackgroundColor(ColorPalette::notificationViewSwitcher());
    // The width constraint gets priority 950 on devices that report iPad() and 250 elsewhere.
    scene()->lcHomeViewiPadWidth.setPriority(DeviceProfile::current().iPad() ? 950 : 250);
}

void snmMainViewController::askForNotificationPermission()
{
    // Both callbacks hold the controller weakly. An answer marks the question as answered and
    // closes any hint on the main queue. A question that was not shown instead waits
    // kPermissionOverlayDelayMs before showing the hint.
    QPointer<snmMainViewController> self(this);
    snmPushNotificationService::sharedService().registerForRemoteNotificationFrom(
        QStringLiteral("MainViewController"),
        [self](int) {
            MainQueue::async([self] {
                if (!self)
                    return;
                self->notificationQuestionAnswered_ = true;
                self->closeNotificationPermissionOverlay();
            });
        },
        [self] {
            snmEventTracer::addEvent(QStringLiteral("Onboarding push not shown"));
            MainQueue::after(kPermissionOverlayDelayMs, [self] {
                // A question answered within the delay needs no hint: shown now, nothing
                // would close it again.
                if (self && !self->notificationQuestionAnswered_)
                    self->showNotificationPermissionOverlay();
            });
        });
}

void snmMainViewController::showNotificationPermissionOverlay()
{
    // Only the root view's direct children are faded. They are remembered as guarded pointers, so
    // closeNotificationPermissionOverlay() restores exactly these to full opacity and skips any
    // deleted in between.
    const QList<QWidget*> parts = view()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    fadedParts_.clear();
    for (QWidget* part : parts)
        fadedParts_.append(part);
    ViewPropertyAnimator::animate(kPermissionFadeSeconds, 0, TimingCurve::easeInOut(), [parts](ViewPropertyAnimator& animator) {
        for (QWidget* part : parts)
            animator.addAlphaAnimation(part, 0);
    });
    overlayView_ = std::make_unique<PushNotificationPopupOverlay>(this);
    overlayView_->showOverlay();
}

void snmMainViewController::closeNotificationPermissionOverlay()
{
    // Only what the hint faded comes back: other parts (the save animation's picture, say) keep
    // their own fades.
    if (!overlayView_)
        return;
    // Reached only while an overlay is up. A close without one, such as an answer that arrives
    // before the hint, leaves every opacity alone.
    overlayView_->closeView();
    overlayView_.reset();
    for (const QPointer<QWidget>& part : std::as_const(fadedParts_)) {
        if (part)
            ViewTools::setAlpha(part, 1);
    }
    fadedParts_.clear();
}

void snmMainViewController::observeNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Every observer here captures this. The destructor removes them from the center, and the
    // recorder connection ends with this object's lifetime.
    connect(&snmRecorder::sharedInstance(), &snmRecorder::activeChanged, this, &snmMainViewController::measurementActivityChanged);
    center.addObserver(this, QStringLiteral("stopFromSpectrumNotification"), [this](const Notification&) { stopFromSpectrum(); });
    center.addObserver(this, QStringLiteral("startFromSpectrumNotification"), [this](const Notification&) { startFromSpectrum(); });
    center.addObserver(this, QStringLiteral("sonarium.weighting.changed"),
                       [this](const Notification& n) { weightingWasChanged(n.userInfo); });
    center.addObserver(this, QString::fromLatin1(kDidGetFirebaseConfig), [this](const Notification&) { showChooseThemeDialog(); });
    center.addObserver(this, QString::fromLatin1(ContentSizeCategory::didChangeNotification), [this](const Notification& n) {
        // The previous content size category from the notification's user info is passed on as
        // text.
        traitCollectionDidChange(n.userInfo.value(QString::fromLatin1(ContentSizeCategory::previousCategoryKey)).toString());
    });
}

void snmMainViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    IssueReportService::shared().log(QStringLiteral("viewWillAppear"));
    updateGaugeForTraitCollection();

    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.spectrumView()->setStopAllActions(false);
    AudioSessionService::sharedService().setupSessionForRecording();
    // Stores that the microphone has been asked for, as the string "YES", each time the screen
    // appears.
    UserDefaults::standard().setString(QStringLiteral("YES"), kAskedMicrophoneKey);
    UserDefaults::standard().synchronize();
    spectrum.spectrumView()->setNeedDrawPlot(true);

    setupSchemeDependentUI();
    MainScreenState& state = MainScreenState::shared();
    // From here on, setDeepLinkParser() runs a new route at once instead of storing it;
    // viewWillDisappear() clears the flag again.
    state.mainScreenVisible = true;

    // The meter and the analyser over it have no navigation bar, also when a screen pushed from
    // the analyser (the profiles list) is popped while the phone lies in landscape.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // While the landscape screen is shown, this controller takes neither the recorder's delegate
    // nor the spectrum, and it starts no measuring.
    if (!state.landscapeShown) {
        snmRecorder::sharedInstance().setDelegate(this);
        showSpectrum();
        snmEventTracer::addEvent(QStringLiteral("Main_screen_show"));
        state.mainScreenAppeared = true;
        // A measurement that went on under another screen (one opened over the analyser, then
        // the phone turned back) keeps running: stopping the spectrum under it would freeze it.
        if (runAtStartup() || snmRecorder::sharedInstance().isActive()) {
            startRecording();
            setupPlayMode();
        } else {
            spectrum.stopAnimation();
        }
        scene()->contView->hide();
        navigationTabBar()->updateUIforCurrentItem();
    }

    scene()->layoutIfNeeded();

    if (deepLinkRouter_) {
        QPointer<snmMainViewController> self(this);
        // The stored route runs once, after kDeepLinkDelayMs, and is then dropped. The
        // hearing-test popup is only considered when no route is waiting.
        MainQueue::after(kDeepLinkDelayMs, [self] {
            if (self && self->deepLinkRouter_) {
                self->deepLinkRouter_->executeRoute();
                self->deepLinkRouter_.reset();
            }
        });
    } else {
        showHearingTestPopupIfNeeded();
    }
    handleCurrentOrientationOnAppearance();
    updateWeighting();
}

void snmMainViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    AnimatedNewFeatureBadgeView* weightingBadge = scene()->weightingFeatureBadge;
    // The weighting badge animates after kBadgeAnimationDelayMs only while its feature is
    // unexplored and the stored flag is unset.
    if (!NewFeatureManager::sharedInstance().isFeatureExplored(weightingBadge->featureId()) &&
        !UserDefaults::standard().boolForKey(QStringLiteral("main.user_saw_weighting_animation"))) {
        QPointer<snmMainViewController> self(this);
        MainQueue::after(kBadgeAnimationDelayMs, [self] {
            if (self)
                self->scene()->weightingFeatureBadge->animateHiding(false, self->scene()->weightningViewBackground);
        });
    }
    animateSoundLevelBadgeIfNeeded();
}

void snmMainViewController::animateSoundLevelBadgeIfNeeded()
{
    // Four gates apply in turn. The remote flag must be on. An explored feature returns unless the
    // remote force flag is set. Neither the stored flag nor this session's flag may be set. Both
    // flags are set in the delayed step, so the animation plays at most once per session and, once
    // stored, not again.
    if (!RemoteFeatureFlags::soundTypeDetectionEnabled())
        return;
    const bool explored = NewFeatureManager::sharedInstance().isFeatureExplored(scene()->soundLevelFeatureBadge->featureId());
    if (explored && !RemoteFeatureFlags::forceMainFeatureAnimation())
        return;
    if (UserDefaults::standard().boolForKey(kSawSoundLevelAnimationKey) || MainScreenState::shared().soundLevelBadgeShown)
        return;
    QPointer<snmMainViewController> self(this);
    MainQueue::after(kBadgeAnimationDelayMs, [self] {
        if (!self)
            return;
        self->scene()->soundLevelFeatureBadge->animateHiding(false, self->scene()->mainTextViewBackground);
        MainScreenState::shared().soundLevelBadgeShown = true;
        UserDefaults::standard().setBool(true, kSawSoundLevelAnimationKey);
        UserDefaults::standard().synchronize();
    });
}

void snmMainViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // A screen opened over the analyser (the decibel chart, the profiles list) covers a running
    // measurement: its tick goes on taking readings and writing the record underneath.
    const bool analyserShown = !scene()->contView->isHidden();
    // The timer keeps running only when the analyser is shown and the recorder is active. In every
    // other case it stops here, and a later appearance may start it again through
    // startRecording().
    if (!analyserShown || !snmRecorder::sharedInstance().isActive())
        stopMeasuringTimer();
    MainScreenState::shared().mainScreenVisible = false;
}

int snmMainViewController::preferredStatusBarStyle() const
{
    return PBAppearance::appearance().preferredStatusBarStyle();
}

int snmMainViewController::supportedInterfaceOrientations() const
{
    const snmNavigationTabBar* bar = isViewLoaded() ? navigationTabBar() : nullptr;
    // Before the view loads there is no bar and every orientation is allowed. With item type 3
    // current, the screen is held in portrait.
    return bar && bar->currentItemType() == 3 ? InterfaceOrientationMask::Portrait : InterfaceOrientationMask::All;
}

// ---- Measuring ---------------------------------------------------------------------------------

bool snmMainViewController::runAtStartup()
{
    // Only the exact stored string "YES" counts; a missing key or any other text means no.
    return UserDefaults::standard().stringForKey(QString::fromLatin1(SettingKey::runAtStartup)) == QLatin1String("YES");
}

double snmMainViewController::responseTimeInterval()
{
    // Missing or unusable (not a number, <= 0, absurdly long): the 0.1 s default.
    const std::optional<qint64> milliseconds = MeasurementSettings::responseTimeMilliseconds();
    // The stored milliseconds pass through float: 250 gives 0.25 s, and without a stored value the
    // result is 0.1 s.
    const float seconds = milliseconds ? float(*milliseconds) / 1000.0f : 0.1f;
    return double(seconds);
}

void snmMainViewController::startRecording()
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    // The recorder and the start date are only touched when the recorder is idle, and a timer is
    // only made when none runs. Repeated calls therefore neither restart a measurement nor stack
    // timers.
    if (!recorder.isActive()) {
        recorder.startRecording();
        MainScreenState::shared().recordStartDate = MainScreenState::now();
    }
    if (!MainScreenState::shared().measuringTimer)
        startUpdateUIWithReadings();
    updateRecordButtons();
}

void snmMainViewController::startUpdateUIWithReadings()
{
    MainScreenState& state = MainScreenState::shared();
    if (state.measuringTimer)
        return;
    auto* timer = new QTimer();
    timer->setTimerType(Qt::PreciseTimer);
    // The interval is the response time in whole milliseconds, at least 1. A time of 0.1 s gives
    // 100 ms; a time under 0.5 ms would round to 0 and becomes 1.
    timer->setInterval(std::max(1, int(std::lround(responseTimeInterval() * 1000))));
    QPointer<snmMainViewController> self(this);
    // The timer itself is the connection's context and the controller is held weakly, so a tick
    // after the controller is gone does nothing.
    connect(timer, &QTimer::timeout, timer, [self] {
        if (self)
            self->measureDB();
    });
    // The timer has no parent. MainScreenState holds it, and only stopMeasuringTimer() deletes it.
    state.measuringTimer = timer;
    timer->start();
}

void snmMainViewController::stopUpdateUIWithReadings()
{
    stopMeasuringTimer();
    stopLowLevelTimer();
}

void snmMainViewController::stopLowLevelTimer()
{
    if (lowLevelTimer_) {
        lowLevelTimer_->stop();
        lowLevelTimer_->deleteLater();
        lowLevelTimer_ = nullptr;
    }
}

// A toggle on the recorder's state. Stopping drops both timers. Starting leaves the button to
// setupPlayMode(), which shows stop only once the recorder reports active.
void snmMainViewController::startStopMeasurements()
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    if (recorder.isActive()) {
        setPlayButtonSelected(false);
        recorder.stopRecording();
        stopUpdateUIWithReadings();
        snmEventTracer::addEvent(QStringLiteral("Stop_tap"));
    } else {
        startRecording();
        snmEventTracer::addEvent(QStringLiteral("Start_tap"));
        setupPlayMode();
    }
}

void snmMainViewController::stopStartMeasurements()
{
    // Restarts the measurement. After the stop, startRecording() finds the recorder idle, so it
    // starts it, resets the start date and builds a new timer.
    snmRecorder::sharedInstance().stopRecording();
    stopUpdateUIWithReadings();
    startRecording();
}

void snmMainViewController::setupPlayMode()
{
    // The stop square only once measuring runs: a start waiting for the microphone question
    // still shows play (measurementActivityChanged() selects it when the answer allows).
    setPlayButtonSelected(snmRecorder::sharedInstance().isActive());
}

void snmMainViewController::measurementActivityChanged(bool active)
{
    // The record's time counts from the moment measuring really starts, not from the tap that
    // asked for it (the microphone question may stay open a while).
    MainScreenState& state = MainScreenState::shared();
    if (active)
        state.recordStartDate = MainScreenState::now();
    setPlayButtonSelected(active);
    // A measurement started elsewhere (a notification's action, a watch message) is shown live
    // as well: the stop square never stands over readings that do not move.
    if (active && state.mainScreenVisible)
        startUpdateUIWithReadings();
}

void snmMainViewController::setPlayButtonSelected(bool selected)
{
    // The button's selected state and its accessible name change together, between the stop text
    // and the start text.
    btnPlay()->setSelected(selected);
    btnPlay()->setAccessibleName(Localization::localizedString(
        selected ? QStringLiteral("main.accessibility.stop_record") : QStringLiteral("main.accessibility.start_record")));
}

void snmMainViewController::resetAllTimersSeconds()
{
    // Clears the three record-time counters and their stored copies in one step.
    mainRecordSeconds_ = dosimeterRecordSeconds_ = spectrumRecordSeconds_ = 0;
    UserDefaults& store = UserDefaults::standard();
    store.setInteger(0, QStringLiteral("record_time.main"));
    store.setInteger(0, QStringLiteral("record_time.dosimeter"));
    store.setInteger(0, QStringLiteral("record_time.spectrum"));
}

void snmMainViewController::measureDB()
{
    MainScreenState& state = MainScreenState::shared();
    // Seconds since the record's start date, taken before the gap is counted. This value only
    // decides the autosave below; the gauge gets recordedSeconds() instead.
    const double elapsed = state.recordStartDate.msecsTo(MainScreenState::now()) / 1000.0;
    countAudioGap();
    snmRecorder& recorder = snmRecorder::sharedInstance();
    // Readings are taken, and written to the record, on every tick, even when the app or the
    // recorder turns out to be inactive further down.
    const QVariantMap readings = recorder.getReadingsWithFileRecord(true);
    if (saveRecordWhenStorageFailed())
        return;

    // Example: with an autosave time of 30 minutes, a tick at 1801 s gives 30.02 > 30 and saves.
    // The start date reset below then starts the count again from zero.
    if (elapsed / 60.0 > RemoteFeatureFlags::getAutosaveTimeInMinutes() && RemoteFeatureFlags::isAutosaveEnabled()) {
        presenter_->saveInBackground(state.recordStartDate);
        startRecording();
        // Measuring goes straight on in a new record (the microphone was just allowed): the
        // button keeps showing stop while the start is answered.
        setPlayButtonSelected(true);
        state.recordStartDate = MainScreenState::now();
    }

    // Past this point the screen is only updated for an active app with an active recorder.
    if (!Application::shared().isActive() || !recorder.isActive())
        return;

    updateRecordButtons();
    const SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
    // With no spectrum object, the readings never count as stale.
    const bool stale = spectrum && spectrum->isAudioMissing();
    showReadingsStale(stale);
    if (stale) {
        // The readings are the last ones measured: nothing that reads a level acts on them, and
        // the gauge's time stands still, as the record's length leaves the gap out.
        stopLowLevelTimer();
        return;
    }
    if (GaugeViewControllerProtocol* gauge = gaugeViewController())
        gauge->sendMeasurements(readings, state.recordedSeconds(state.recordStartDate, MainScreenState::now()));
    drawRatingCurve(readings);

    // A missing or negative peak reads as level 0 for the caption and for the low-level prompt.
    const int level = int(std::max<qint64>(0, MeterReadings::wholeValue(readings, MeterReadings::kPeak).value_or(0)));
    updateCaption(level);
    updateLowLevelPrompt(level);
}

void snmMainViewController::showReadingsStale(bool stale)
{
    if (GaugeViewControllerProtocol* gauge = gaugeViewController())
        gauge->setReadingsStale(stale);
    // The caption's opacity is only written when the stale state changes.
    if (stale != captionStale_) {
        captionStale_ = stale;
        ViewTools::setAlpha(lblMainText(), stale ? kStaleCaptionOpacity : 1.0);
    }
}

void snmMainViewController::countAudioGap()
{
    MainScreenState& state = MainScreenState::shared();
    const QDateTime tick = MainScreenState::now();
    const SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
    // Each tick with audio missing adds the time since the previous tick, so ticks 100 ms apart
    // add 0.1 s each. The first tick has no earlier date and adds nothing, and a clock that goes
    // back adds 0. The date is updated on every tick, whether audio is missing or not.
    if (spectrum && spectrum->isAudioMissing() && state.lastTickDate.isValid())
        state.audioGapSeconds += std::max<qint64>(0, state.lastTickDate.msecsTo(tick)) / 1000.0;
    state.lastTickDate = tick;
}

void snmMainViewController::updateCaption(int level)
{
    Label* caption = lblMainText();
    QWidget* loudIcon = scene()->ivTooLoud;
    // With the remote flag on, a level at or above kLoudLevelDb shows the loud text, the icon and
    // the red colour.
    if (RemoteFeatureFlags::mainViewSafeSoundLevelText()) {
        const bool loud = level >= kLoudLevelDb;
        loudIcon->setVisible(loud);
        caption->setText(Localization::localizedString(loud ? QStringLiteral("main_view.top_text.loud")
                                                            : QStringLiteral("main_view.top_text.not_loud")));
        caption->setTextColor(loud ? PaletteColor(ColorPalette::colorWithHex(0xEB394A)) : ColorPalette::detailsText());
    }
    // A current data provider then sets the text, the icon and the colour from its own description
    // and loudness test. Without one, the caption is emptied.
    if (SoundLevelDataProviderProtocol* provider = SoundLevelDataProvidersManager::shared().currentDataProvider()) {
        caption->setText(provider->stringDescriptionForDbValue(level));
        const bool loud = provider->isTooLoud(level);
        loudIcon->setVisible(loud);
        caption->setTextColor(loud ? PaletteColor(ColorPalette::colorWithHex(0xEB394A)) : ColorPalette::detailsText());
    } else {
        caption->setText(QString());
    }
}

void snmMainViewController::updateLowLevelPrompt(int level)
{
    if (!RemoteFeatureFlags::shouldShowLowDbArticle())
        return;
    const QString url = RemoteFeatureFlags::lowDbUrlString();
    // The address comes from the remote configuration: only web pages are opened.
    const QString scheme = QUrl(url).scheme().toLower();
    // Any other scheme, an empty one included, cancels a waiting prompt and ends here.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        stopLowLevelTimer();
        return;
    }
    const bool alreadyRead = ArticlesHistoryDataManager::sharedInstance().containsItem(url);
    // A level at or under kLowLevelDb, on an article not yet read, starts one single-shot
    // countdown, and later low ticks leave it running. A louder tick, or the article being read,
    // cancels it, so the next low tick starts the full delay again.
    if (level <= kLowLevelDb && !alreadyRead) {
        if (lowLevelTimer_)
            return;
        lowLevelTimer_ = new QTimer(this);
        lowLevelTimer_->setSingleShot(true);
        // The address is captured when the countdown starts. Firing logs the event and posts
        // openArticlePopup with that address.
        connect(lowLevelTimer_, &QTimer::timeout, this, [url] {
            snmEventTracer::addEvent(QStringLiteral("low_db_article_terms_fired"), QVariantMap{{QStringLiteral("articleUrl"), url}});
            NotificationCenter::defaultCenter().post(QStringLiteral("openArticlePopup"), {}, {{QStringLiteral("articleUrl"), url}});
        });
        // The delay is read from the remote configuration each time a countdown starts.
        lowLevelTimer_->start(lowLevelDelayMilliseconds(RemoteFeatureFlags::lowDbSecondsInterval()));
    } else {
        stopLowLevelTimer();
    }
}

void snmMainViewController::startProcessingIfNeeded()
{
    const int selected = navigationTabBar()->selectedItemType();
    // Item type 2 starts only the recorder, without the measuring timer. Item type 0 starts full
    // measuring only when this controller is in front and runAtStartup() holds.
    if (selected == 2)
        snmRecorder::sharedInstance().startRecording();
    if (selected == 0 && ViewControllerLookup::currentViewController() == this && runAtStartup()) {
        startRecording();
        setupPlayMode();
    }
}

// ---- Callbacks ---------------------------------------------------------------------------------

void snmMainViewController::micAccessDenied()
{
    // The button goes back to play and both timers stop before the gauge gets fresh readings with
    // a time of 0.
    setPlayButtonSelected(false);
    stopUpdateUIWithReadings();
    // Nothing was measured: the gauge shows the statistics of a start without readings ("--"),
    // not the figures it had before.
    if (GaugeViewControllerProtocol* gauge = gaugeViewController())
        gauge->sendMeasurements(snmRecorder::sharedInstance().getReadings(), 0);
}

void snmMainViewController::presenterDidStopRecording()
{
    // Shared by the presenter and stopFromSpectrum(). The order is the button, then the recorder,
    // then both timers.
    setPlayButtonSelected(false);
    snmRecorder::sharedInstance().stopRecording();
    stopUpdateUIWithReadings();
}

void snmMainViewController::startFromSpectrum()
{
    startRecording();
    setupPlayMode();
}

void snmMainViewController::stopFromSpectrum()
{
    presenterDidStopRecording();
    snmEventTracer::addEvent(QStringLiteral("Stop_tap_from_spectrum"));
}

// ---- Outlets -----------------------------------------------------------------------------------

snmNavigationTabBar* snmMainViewController::navigationTabBar() const { return scene()->navigationTabBar; }
// Outlets read the scene, so they are only valid once loadView() has installed the MainScreenView.
MainScreenButton* snmMainViewController::btnPlay() const { return scene()->btnPlay; }
MainScreenButton* snmMainViewController::btnRecords() const { return scene()->btnRecords; }
MainScreenButton* snmMainViewController::btnSaveRecord() const { return scene()->btnSaveRecord; }
MainScreenButton* snmMainViewController::btnNoiseReport() const { return scene()->btnNoiseReport; }
MainScreenButton* snmMainViewController::btnProfiles() const { return scene()->btnProfiles; }
QWidget* snmMainViewController::animationTabBar() const { return scene()->animationTabBar; }
QWidget* snmMainViewController::vTopDark() const { return scene()->vTopDark; }
Label* snmMainViewController::lblWeighting() const { return scene()->lblWeighting; }
Label* snmMainViewController::lblMainText() const { return scene()->lblMainText; }
QWidget* snmMainViewController::vGaugeContainer() const { return scene()->vGaugeContainer; }
