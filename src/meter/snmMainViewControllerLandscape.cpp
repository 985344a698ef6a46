// The hand-over between the meter in portrait and the analyser in landscape, the NC/NR curve
// over the spectrum strip and the hint shown when the strip is tapped.
#include <QLoggingCategory>

#include "platform/device/DeviceOrientation.h"
#include "platform/device/DeviceProfile.h"
#include "shell/DeviceMotionManager.h"
#include "shell/DeviceWindow.h"
#include "shell/FeatureScreens.h"
#include "services/FirstStartNotificationManager.h"
#include "services/PushwooshRequests.h"
#include "services/PushwooshTrackingService.h"
#include "services/RemoteFeatureFlags.h"
#include "platform/device/SafeArea.h"
#include "shell/snmAppDelegate.h"
#include "services/snmEventManager.h"
#include "services/snmEventTracer.h"
#include "engine/recorder/MeasurementSettings.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/MainScreenState.h"
#include "meter/MainScreenView.h"
#include "engine/recorder/MeterReadings.h"
#include "meter/snmMainViewController.h"
#include "platform/application/Application.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/AlertController.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/TimingCurve.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "spectrumview/SpectrumOverlayView.h"
#include "shell/SpectrumSizePopupDataManagers.h"
#include "ui/Label.h"
#include "ui/PopupTableTapAnywhereView.h"  // PopupTableView.h needs it whole
#include "ui/PopupTableView.h"

Q_LOGGING_CATEGORY(lcHandOver, "sonarium.main.landscape")

namespace {
// Length of both the analyser's fade-in and its fade-out.
constexpr double kFadeSeconds = 0.22;
constexpr int kOverlayBottomInset = 28;
// Any value under this key means the rotate hint was shown.
const QString kHintShownKey = QStringLiteral("SHOWED_ROTATE_TO_SPECTRUM_HINT_KEY");

/// The analyser screen shown in landscape, once its container has loaded it.
ViewController* analyser()
{
    return snmAppDelegate::sharedDelegate().analyzerVC();
}

AnalyserScreen* analyserControls()
{
    // Null when there is no analyser or it does not implement AnalyserScreen.
    return dynamic_cast<AnalyserScreen*>(analyser());
}

/// The strip overlay's inset from the spectrum's left edge on this device.
int stripOverlayLeadingInset()
{
    // Traced: a device reporting iPad() gets 77; a native height of 2436 or a portrait height of
    // 667 gets 64; the listed native heights or a portrait height of 736 get 74; everything else
    // gets 77.
    const DeviceProfile& device = DeviceProfile::current();
    const double native = device.nativeHeight();
    const double height = device.portraitSize().height();
    if (device.iPad())
        return 77;
    if (native == 2436 || height == 667)
        return 64;
    if (native == 2532 || native == 2556 || native == 2688 || native == 2778 || native == 2796 || height == 736)
        return 74;
    return 77;
}
}  // namespace

void snmMainViewController::setupLandscapeHandOver()
{
    MainScreenView* s = scene();
    // The analyser container lives inside contView as a child controller; if it cannot be
    // instantiated, the rest of the hand-over is still set up.
    if (ViewController* container = FeatureScreens::instantiate(FeatureScreens::kAnalyser)) {
        addChildViewController(container);
        QWidget* containerView = container->view();  // loads the analyser, which registers itself
        containerView->setParent(s->contView);
        containerView->setGeometry(s->contView->rect());
        containerView->show();
        container->didMoveToParentViewController(this);
    }
    // On every layout of the scene, contView's direct children, the strip overlay and the hint tap
    // area are resized to their hosts.
    connect(s, &MainScreenView::didLayoutSubviews, this, [this] {
        MainScreenView* view = scene();
        for (QWidget* child : view->contView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setGeometry(view->contView->rect());
        layoutSpectrumOverlay();
        if (spectrumHintTapArea_)
            spectrumHintTapArea_->setGeometry(view->btnStopStart->rect());
    });
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Device turns go through handleOrientation, while the motion manager's portrait request goes
    // straight to prepareForPortrait.
    center.addObserver(this, QString::fromLatin1(DeviceOrientation::kDidChangeNotification),
                       [this](const Notification&) { handleOrientation(int(DeviceOrientation::current())); });
    center.addObserver(this, QString::fromLatin1(DeviceMotionManager::kPrepareForPortrait),
                       [this](const Notification&) { prepareForPortrait(); });
}

void snmMainViewController::handleStatusBarOrientation(int interfaceOrientation)
{
    // Interface landscape left shows upright on a device held landscape right, and back.
    switch (interfaceOrientation) {
    case 1:
        handleOrientation(int(UIDeviceOrientation::Portrait));
        break;
    case 2:
        handleOrientation(int(UIDeviceOrientation::PortraitUpsideDown));
        break;
    case 3:
        handleOrientation(int(UIDeviceOrientation::LandscapeRight));
        break;
    case 4:
        handleOrientation(int(UIDeviceOrientation::LandscapeLeft));
        break;
    default:
        break;
    }
}

int snmMainViewController::statusBarOrientation()
{
    // Inverse of handleStatusBarOrientation's mapping. A device held LandscapeRight gives 3, which
    // handleStatusBarOrientation turns back into LandscapeRight; any other landscape gives 4, and
    // portrait gives 1 whichever way up.
    if (!DeviceProfile::current().isLandscape())
        return 1;
    return DeviceOrientation::current() == UIDeviceOrientation::LandscapeRight ? 3 : 4;
}

void snmMainViewController::handleCurrentOrientationOnAppearance()
{
    // A turn asked for while a portrait-only screen was in front left the interface upright:
    // the meter allows every orientation, so the window turns to the device now.
    if (DeviceWindow* deviceWindow = DeviceWindow::of(window()))
        deviceWindow->attemptRotationToDeviceOrientation();
    // Replays the current orientation so the analyser is shown or hidden to match it.
    handleStatusBarOrientation(statusBarOrientation());
}

void snmMainViewController::handleOrientation(int orientation)
{
    MainScreenState& state = MainScreenState::shared();
    QWidget* contView = scene()->contView;
    // Ignored while the bar item of type 3, the hearing-test item in the deep-link router, is
    // selected, or while the application is not active.
    if (navigationTabBar()->currentItemType() == 3 || !Application::shared().isActive())
        return;
    if (!state.mainScreenVisible && contView->isHidden())
        return;  // a screen pushed over the meter only hears about the turn back
    switch (UIDeviceOrientation(orientation)) {
    case UIDeviceOrientation::Portrait:
        // Popups opened over the analyser are closed before it goes away.
        PopupTableView::closeAllPopupTableViewsInViewController(analyser());
        prepareForPortrait();
        break;
    case UIDeviceOrientation::PortraitUpsideDown:
        PopupTableView::closeAllPopupTableViewsInViewController(analyser());
        if (SafeArea::bottom() > 0.1)
            return;  // the motion manager turns the window on such a device
        prepareForPortrait();
        break;
    case UIDeviceOrientation::LandscapeLeft:
    case UIDeviceOrientation::LandscapeRight:
        prepareForLandscape();
        break;
    default:
        break;
    }
    // Any orientation that reaches this line overwrites the flag; the upside-down early return
    // leaves it unchanged.
    state.landscapeShown = DeviceOrientation::isLandscape(UIDeviceOrientation(orientation));
}

void snmMainViewController::prepareForLandscape()
{
    // Popups over the meter are closed first, and the event is traced even when no analyser is
    // available.
    PopupTableView::closeAllPopupTableViewsInViewController(this);
    snmEventTracer::addEvent(QStringLiteral("Spectrum open"));
    ViewController* screen = analyser();
    AnalyserScreen* controls = analyserControls();
    if (!screen || !controls) {
        qCWarning(lcHandOver) << "No analyser to show";
        return;
    }
    QWidget* contView = scene()->contView;
    contView->raise();
    controls->activate();
    // Begin and end of the appearance transition pair up. Begin runs only when contView was
    // hidden, and end runs in the completion only in that case and while the analyser still
    // exists.
    const bool appearing = contView->isHidden();
    if (appearing) {
        screen->beginAppearanceTransition(true, true);
        // Alpha 0 before showing, so the view fades in instead of popping.
        ViewTools::setAlpha(contView, 0);
        contView->show();
    }
    // Fading in also takes over a fade-out still running after a quick turn back; that fade-out
    // then ends unfinished and leaves the analyser shown.
    QPointer<ViewController> guard(screen);
    ViewPropertyAnimator::animate(
        kFadeSeconds, 0, TimingCurve::easeInOut(), [contView](ViewPropertyAnimator& animator) { animator.addAlphaAnimation(contView, 1); },
        [guard, appearing](bool) {
            if (guard && appearing)
                guard->endAppearanceTransition();
        });
    snmEventTracer::addEvent(QStringLiteral("Spectrum_mode"));
    // Reports the spectrum view to the tracking service, counts the spectrum-mode event and clears
    // the spectrum-analyser first-start notification.
    PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshPostEventRequest>(
        PushwooshPostEventRequest::viewShownKey(), QVariantMap{{QStringLiteral("view_name"), QStringLiteral("spectrum")}}));
    snmEventManager::eventOccurred(snmEventManager::AppOpenSpectrumMode);
    FirstStartNotificationManager::removeSpectrumAnalyzerNotification();
}

void snmMainViewController::prepareForPortrait()
{
    QWidget* contView = scene()->contView;
    if (!contView->isHidden()) {  // shown, also while a pushed screen covers the meter
        QPointer<QWidget> guard(contView);
        ViewPropertyAnimator::animate(
            kFadeSeconds, 0, TimingCurve::easeInOut(), [contView](ViewPropertyAnimator& animator) { animator.addAlphaAnimation(contView, 0); },
            [guard](bool finished) {
                // A newer turn to landscape interrupts the fade and keeps the analyser.
                if (guard && finished) {
                    guard->hide();
                    // Alpha goes back to 1 once the view is hidden, leaving it opaque for whoever
                    // shows it next.
                    ViewTools::setAlpha(guard, 1);
                }
            });
    }
    // Everything below runs at once, not after the fade, so the meter updates while the analyser
    // fades out.
    showSpectrum();
    // The shared spectrum's delegate points at the recorder again.
    snmSpectrum::sharedInstance().setDelegate(&snmRecorder::sharedInstance());
    // The meter shows a running measurement again, whatever stopped its tick meanwhile.
    if (snmRecorder::sharedInstance().isActive())
        startUpdateUIWithReadings();
    // The analyser may have changed the weighting: the label, the gauge and the strip follow.
    showStoredWeighting();
    snmEventTracer::addEvent(QStringLiteral("Sonarium_Mode"));
    navigationTabBar()->updateUIforCurrentItem();
    setNeedsStatusBarAppearanceUpdate();
    scene()->layoutIfNeeded();
}

// ---- The NC/NR curve over the strip ------------------------------------------------------------

void snmMainViewController::reloadSpectrumOverlay()
{
    // Deleting the QPointer's target does nothing when there is none. The new overlay starts
    // hidden and takes the plot for the stored weighting.
    delete spectrumViewOverlay_.data();
    spectrumViewOverlay_ = new SpectrumOverlayView(scene()->btnStopStart);
    spectrumViewOverlay_->setOverlayType(1);
    spectrumViewOverlay_->hide();
    layoutSpectrumOverlay();
    updateSpectrumOverlayWithWeighting(MeasurementSettings::weighting());
}

SpectrumOverlayView* snmMainViewController::spectrumViewOverlay() const
{
    return spectrumViewOverlay_;
}

void snmMainViewController::layoutSpectrumOverlay()
{
    if (!spectrumViewOverlay_)
        return;
    // Placed over the shared spectrum's plot, inset by this device's leading inset and by 28 from
    // the bottom, then raised above its siblings.
    spectrumViewOverlay_->placeOverPlot(snmSpectrum::sharedInstance(), stripOverlayLeadingInset(), kOverlayBottomInset);
    spectrumViewOverlay_->raise();
}

void snmMainViewController::updateSpectrumOverlayWithWeighting(const QString& weighting)
{
    if (!spectrumViewOverlay_)
        return;
    // The curves follow the strip's frequency axis, which NR and NC turn into octave bands.
    spectrumViewOverlay_->setScaleType(snmSpectrum::sharedInstance().scaleType());
    // NR gives plot type 2, NC gives 1, and any other weighting gives 0.
    spectrumViewOverlay_->setPlotType(weighting == QLatin1String("NR") ? 2 : weighting == QLatin1String("NC") ? 1 : 0);
}

void snmMainViewController::drawRatingCurve(const QVariantMap& readings)
{
    // Uses the weighting stored in user defaults, not a parameter; other weightings draw nothing.
    const QString weighting = UserDefaults::standard().stringForKey(QStringLiteral("weighting"));
    if (!spectrumViewOverlay_ || (weighting != QLatin1String("NR") && weighting != QLatin1String("NC")))
        return;
    const std::optional<qint64> minimum = MeterReadings::wholeValue(readings, MeterReadings::kMin);
    const std::optional<qint64> maximum = MeterReadings::wholeValue(readings, MeterReadings::kMax);
    // Both whole values are needed: min 40 and max 72 draw the curve between 40.0 and 72.0, and a
    // missing value draws nothing.
    if (minimum && maximum)
        spectrumViewOverlay_->drawGraphWithMin(double(*minimum), double(*maximum));
}

// ---- The hint over the strip -------------------------------------------------------------------

void snmMainViewController::addButtonToShowSpectrumHintIfNeeded()
{
    QWidget* host = scene()->btnStopStart;
    delete spectrumHintTapArea_.data();  // one area is enough: it answers every tap alike
    auto* area = new QWidget(host);
    // The area covers the whole stop/start button, and the scene's layout callback keeps it sized
    // to the button.
    area->setGeometry(host->rect());
    area->show();
    area->raise();
    auto* tap = new TapGestureRecognizer(area);
    // The area is passed in so the popup below can anchor to it.
    connect(tap, &GestureRecognizer::action, this, [this, area] { showRotateToSpectrumHint(area); });
    spectrumHintTapArea_ = area;
}

void snmMainViewController::showRotateToSpectrumHint(QWidget* tapArea)
{
    UserDefaults& store = UserDefaults::standard();
    // The first tap only shows the rotate hint, once ever, storing "YES" before presenting. Every
    // later tap opens the graph-type list when the remote flag allows.
    if (!store.objectForKey(kHintShownKey).isValid()) {
        store.setString(QStringLiteral("YES"), kHintShownKey);
        store.synchronize();
        snmEventTracer::addEvent(QStringLiteral("showRotateToSpectrumHint"));
        auto* alert = new AlertController(QString(), Localization::localizedString(QStringLiteral("rotateToSpectrum")),
                                          AlertController::Style::Alert);
        alert->addAction({Localization::localizedString(QStringLiteral("Close")), AlertAction::Style::Cancel, {}});
        containmentRoot()->presentViewController(alert, true);
        return;
    }
    if (!RemoteFeatureFlags::shouldShowSpectrumPopup() || !tapArea)
        return;
    // Width is clamped to at least 1 to avoid dividing by zero. Traced: a view width of 390 and an
    // area width of 300 give a multiplier of 374 / 300 ≈ 1.247. The second inset is then (1 −
    // 1.247) × 150 = −37, half of the 74 by which the popup is wider than the area.
    const double areaWidth = std::max(1, tapArea->width());
    const double multiplier = (view()->width() - 16) / areaWidth;
    const PopupInsets insets{0, (1 - multiplier) * areaWidth * 0.5, 16, 0};
    // Anchored to the tap area; a null result gets no delegate.
    PopupTableView* list = PopupTableView::showInViewController(this, tapArea, multiplier, insets, true,
                                                                std::make_shared<SpectrumGraphTypePopupDataManager>());
    if (list)
        list->setDelegate(this);
}

void snmMainViewController::showAnalyserMode(const QString& type)
{
    AnalyserScreen* screen = analyserControls();
    if (!screen)
        return;
    // "fft" and "sonogram" pick those modes; any other text, empty included, picks octave mode.
    if (type == QLatin1String("fft"))
        screen->switchToFFTMode();
    else if (type == QLatin1String("sonogram"))
        screen->switchToSpectrographMode();
    else
        screen->switchToOctaveMode();
}
