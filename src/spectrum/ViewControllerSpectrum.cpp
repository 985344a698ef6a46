// The analyser's construction, hand-over of the spectrum, level readouts, start/stop, maximise
// and colours.
#include "spectrum/ViewControllerSpectrum.h"

#include "platform/device/DeviceOrientation.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SafeArea.h"
#include "services/StoredSettingDefaults.h"
#include "shell/snmAppDelegate.h"
#include "services/snmEventTracer.h"
#include "engine/capture/SAudioController.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/RegisteredAccessor.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/TimingCurve.h"
#include "platform/views/ViewTools.h"
#include "spectrum/AnalyserReadouts.h"
#include "spectrum/AnalyserScreenView.h"
#include "spectrum/SideMenuContainer.h"
#include "shell/InputProfileScreens.h"
#include "spectrumview/SpectrumOverlayView.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/NewFeatureBadgeView.h"
#include "ui/PBAppearance.h"
#include "ui/ScreenSchemeRefresh.h"
#include "ui/UIButtonWithTwoLabels.h"
#include "ui/UILabelWithMargin.h"

namespace {
// Duration of the bottom-bar slide run by btnMinimizeMaximizeTap.
constexpr double kMaximiseSeconds = 0.33;
// Both bottom-bar indent constraints go to this value when maximised, and back to 0 when not.
constexpr int kMaximisedIndent = -69;
constexpr int kOverlayBottomInset = 20;
// Every button image is loaded at this size before tinting.
constexpr QSize kButtonImageSize(22, 22);
constexpr int kInputPlankGap = 8;
// Together with the gap, the plank reserves 28 + 8 = 36 points above the spectrum while it is
// visible.
constexpr int kInputPlankHeight = 28;
const QColor kInputPlankColor(0x5A, 0x9B, 0x0E);

// Compares exactly against each listed native height; an empty list gives false.
bool nativeHeightIs(std::initializer_list<double> heights)
{
    const double native = DeviceProfile::current().nativeHeight();
    for (double h : heights) {
        if (native == h)
            return true;
    }
    return false;
}

/// The bottom bar's offset for the device's home indicator; none for devices the table leaves
/// at the layout's value.
std::optional<int> bottomOffsetForDevice()
{
    const DeviceProfile& device = DeviceProfile::current();
    if (!device.iPad()) {
        // Phones are matched by native screen height only; a height in none of the three groups
        // leaves the layout's offset.
        if (nativeHeightIs({2436, 2340, 2532, 2556}))
            return -20;
        if (nativeHeightIs({1792, 2688}))
            return 20;
        if (nativeHeightIs({2778, 2796}))
            return 0;
    } else if (SafeArea::bottom() > 0.1) {
        return -20;
    }
    return std::nullopt;
}

QPixmap tintedImage(const QString& name, const QColor& tint)
{
    return ImageAssets::tinted(ImageAssets::imageNamed(name, kButtonImageSize), tint);
}
}  // namespace

ViewControllerSpectrum::ViewControllerSpectrum(QObject* parent) : ViewController(parent) {}

void ViewControllerSpectrum::loadView()
{
    // scene() static-casts the view back to AnalyserScreenView, so the view must stay of that
    // type.
    setView(new AnalyserScreenView());
}

AnalyserScreenView* ViewControllerSpectrum::scene() const
{
    // const_cast is needed because view() is not const; the static_cast holds only for the view
    // set in loadView.
    return static_cast<AnalyserScreenView*>(const_cast<ViewControllerSpectrum*>(this)->view());
}

void ViewControllerSpectrum::viewDidLoad()
{
    ViewController::viewDidLoad();
    AnalyserScreenView* s = scene();
    // Hold gets only a top border; the three other option buttons get top and left borders.
    btnHold()->setupTopBorder();
    for (UIButtonWithTwoLabels* button : {btnFFT(), btnOctaves(), btnGraph()}) {
        button->setupTopBorder();
        button->setupLeftBorder();
    }
    helpBadgeView()->setFeatureId(QString::fromLatin1(kNoiseCriterionHelpFeature));
    helpBadgeView()->hide();  // shown while a rating is read out (updateHelpBadge)
    // The constraint is touched only when the device table gives an offset.
    if (const std::optional<int> offset = bottomOffsetForDevice())
        s->bottomConstraintForiPhoneX.setConstant(*offset);

    RefreshColorScheme::setBackgroundColor(s->vSeparator, ColorPalette::graphButtonsSeparatorColor());
    RefreshColorScheme::setBackgroundColor(s, ColorPalette::defaultBackground());
    for (QWidget* container : std::initializer_list<QWidget*>{s->lblFloatingRight, s->centerView, s->lblCurrentReadings, s->lblMaxMin})
        RefreshColorScheme::setBackgroundColor(container, ColorPalette::graphTopDataContainerColor());
    s->centerView->hide();  // the marker readouts carry their own backgrounds
    // The marker readouts start hidden; activate hides them again each time the screen takes the
    // spectrum back.
    lblCurrentReadings()->hide();
    lblMaxMin()->hide();

    // These axis and plot settings go on the single shared spectrum, so they affect every screen
    // that shows it.
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setSubAxisWidthHorizontal(0.5);
    spectrum.setAxisColor(QColor(Qt::transparent));

    // The aim's peak marker goes on the shared spectrum only while this screen holds it
    // (activate): the meter's strip shows no marker.
    const QVariant aim = UserDefaults::standard().objectForKey(QStringLiteral("AIM_ENABLED"));
    // Without a stored AIM_ENABLED value, the aim button keeps the selection state the view gave
    // it.
    if (aim.isValid())
        btnAim()->setSelected(aim.toBool());
    updateMaxBarColor();

    // Filled plot without a spline, holding maxima but not minima.
    spectrum.setNeedFill(true);
    spectrum.setNeedSpline(false);
    spectrum.setHoldMaximus(true);
    spectrum.setHoldMinimus(false);
    spectrum.setPeakMarkerColor(ColorPalette::graphBarsColor(), 1);
    spectrum.setMarkerColor(ColorPalette::spectrumMarkerColor(), 2);

    // Applies the stored mode's saved values before the overlay exists; activate repeats this when
    // the screen takes the spectrum back.
    initWithStoredMode();

    // The overlay lives inside the spectrum host, hidden at first and on the spectrum's current
    // scale type, and layoutOverlayView places it.
    overlay_ = new SpectrumOverlayView(s->viewForSpectrum);
    overlay_->hide();
    overlay_->setScaleType(spectrum.scaleType());
    layoutOverlayView();

    // Registering here is what lets the side menu find this screen through the app delegate's
    // analyzerVC.
    snmAppDelegate::sharedDelegate().setAnalyzerVC(this);
    ScreenSchemeRefresh::observeColorScheme(this);

    // Text colours are set once here; fonts and the other scheme colours are redone in
    // setupSchemeDependentUI.
    for (Label* label : {lblFloatingLeft(), static_cast<Label*>(lblNote()), lblCurrentReadings(), static_cast<Label*>(lblMaxMin())})
        label->setTextColor(ColorPalette::accentText());
    lblFloatingRight()->setTextColor(ColorPalette::defaultText());
    setupSchemeDependentUI();

    // Each layout pass of the scene view re-places the spectrum, the overlay and the plank.
    connect(s, &AnalyserScreenView::didLayoutSubviews, this, &ViewControllerSpectrum::layoutSpectrumArea);
    // A tap and a keyboard activation on the right readout both run dbaContainerAction and then
    // showPopup, in that order.
    auto* readoutTap = new TapGestureRecognizer(s->lblFloatingRight);
    connect(readoutTap, &GestureRecognizer::action, this, [this] {
        dbaContainerAction();
        showPopup();
    });
    KeyboardActivation::install(s->lblFloatingRight, [this] {
        dbaContainerAction();
        showPopup();
    });
    connect(btnHelp(), &QAbstractButton::clicked, this, [this] { btnHelpTap(); });
    // A change in the capture controller's missing-audio state turns the stale readout on or off,
    // following the "missing" flag.
    NotificationCenter::defaultCenter().addObserver(this, SAudioController::AudioMissingChangedNotification,
                                                    [this](const Notification& notification) {
                                                        showReadoutStale(notification.userInfo.value(QStringLiteral("missing")).toBool());
                                                    });

    connect(btnStartStop(), &QAbstractButton::clicked, this, [this] { btnStartStopTap(); });
    // The start/stop button follows the spectrum's started state whoever changes it, and is synced
    // once right away.
    connect(&spectrum, &UISpectrumContainerView::startedChanged, this, [this] { showAnalysisState(); });
    showAnalysisState();
    connect(btnMaximizer(), &QAbstractButton::clicked, this, [this] { btnMinimizeMaximizeTap(); });
    connect(s->btnRightMenu, &QAbstractButton::clicked, this, [this] { showRightMenu(); });
    connect(btnAim(), &QAbstractButton::clicked, this, [this] { btnAimTap(); });
    connect(btnGraph(), &QAbstractButton::clicked, this, [this] { changeGraphType(); });
    connect(btnOctaves(), &QAbstractButton::clicked, this, [this] { changeOctaveMode(); });
    connect(btnFFT(), &QAbstractButton::clicked, this, [this] { changeFFTSize(); });
    connect(btnHold(), &QAbstractButton::clicked, this, [this] { changePeakMode(); });

    // The input plank exists only when an InputProfileScreens is registered. Its view is filtered
    // so that showing or hiding it re-runs layoutInputPlank, and the default profile starts after
    // the plank is placed.
    if (InputProfileScreens* profiles = RegisteredAccessor<InputProfileScreens>::get()) {
        vInputPlank_ = profiles->makeInputPlank(s, kInputPlankColor, [this] { openInputsView(); });
        vInputPlankView_ = vInputPlank_->plankView();
        vInputPlankView_->installEventFilter(this);
        layoutInputPlank();
        profiles->initiateDefaultProfile();
    }
}

void ViewControllerSpectrum::activate()
{
    // Takes the shared spectrum for this screen: it becomes the delegate receiving levels, and the
    // widget moves into this screen's host at full size.
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setDelegate(this);
    QWidget* host = scene()->viewForSpectrum;
    spectrum.setParent(host);
    spectrum.setGeometry(host->rect());
    spectrum.show();
    spectrum.setFocusPolicy(Qt::StrongFocus);  // Left and Right move the marker here
    spectrum.lower();  // under the overlay
    layoutOverlayView();  // over the plot, on its level scale
    // The main screen may have switched the mode while it held the spectrum (NR and NC read
    // full-octave bars): the plot, the option buttons and their lists follow the stored mode.
    initWithStoredMode();
    lblCurrentReadings()->hide();  // the strip dropped the manual marker
    lblMaxMin()->hide();
    // The peak marker follows the aim button's current state.
    spectrum.setNeedPeakMarker(btnAim()->isSelected());
    spectrum.startAnimation(QString());
    // Resyncs the stale readout with the spectrum's current missing-audio state.
    showReadoutStale(spectrum.isAudioMissing());
    updateHelpBadge();
}

void ViewControllerSpectrum::initWithStoredMode()
{
    // Unset or unknown values fall back to FFT, matching the menu's FFT Plot default.
    const QString mode = UserDefaults::standard().stringForKey(QStringLiteral("CURRENT_TYPE"));
    if (mode == QLatin1String("octave"))
        initWithOctaveSavedValues();
    else if (mode == QLatin1String("sonogram"))
        initWithSpectrographSavedValues();
    else
        initWithFFTSavedValues();
}

void ViewControllerSpectrum::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The orientation at appearance decides the notch offset in viewDidLayoutSubviews, even if the
    // device turns later.
    initialOrientation_ = int(DeviceOrientation::current());
    layoutOverlayView();
    updateSpectrumOverlayWithWeighting(currentWeighting());
}

void ViewControllerSpectrum::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    AnalyserScreenView* s = scene();
    // Example: with a bottom safe-area inset and LandscapeLeft at appearance, the main view is
    // indented 21 points; otherwise it is indented 0.
    const bool notchOnTheLeft = SafeArea::bottom() > 0.1 && initialOrientation_ == int(UIDeviceOrientation::LandscapeLeft);
    s->lcMainViewLeading.setConstant(notchOnTheLeft ? 21 : 0);
    layoutSpectrumArea();
}

void ViewControllerSpectrum::layoutSpectrumArea()
{
    AnalyserScreenView* s = scene();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    // The spectrum is resized only while it sits in this screen's host and its frame differs, so
    // while another screen holds it this leaves it alone.
    if (spectrum.parentWidget() == s->viewForSpectrum && spectrum.geometry() != s->viewForSpectrum->rect())
        spectrum.setGeometry(s->viewForSpectrum->rect());
    layoutOverlayView();
    // Raised after placement so the overlay stays above the spectrum.
    if (overlay_)
        overlay_->raise();
    layoutInputPlank();
    updateSpectrumOverlayWithWeighting(currentWeighting());
}

void ViewControllerSpectrum::layoutInputPlank()
{
    AnalyserScreenView* s = scene();
    QWidget* plank = vInputPlankView_;
    // isVisibleTo asks about visibility relative to the scene, so it holds even while the scene
    // itself is hidden.
    const bool shown = plank && plank->isVisibleTo(s);
    // The plank gets a row of its own above the spectrum, so it never covers the plot's top.
    s->lcSpectrumTopInset.setConstant(shown ? kInputPlankHeight + kInputPlankGap : 0);
    if (!plank)
        return;
    const QRect maximizer = btnMaximizer()->geometry();
    // Worked case: a maximiser with right 319 and bottom 59, a 180-point hint and a 320-wide scene
    // give width 160 at x = 160, y = 68. The plank's right edge thus lines up with the
    // maximiser's.
    const int width = std::min(plank->sizeHint().width(), s->width() / 2);
    plank->setGeometry(maximizer.right() + 1 - width, maximizer.bottom() + 1 + kInputPlankGap, width, kInputPlankHeight);
    plank->raise();
}

bool ViewControllerSpectrum::eventFilter(QObject* watched, QEvent* event)
{
    // Never consumes the event; show and hide only re-run the plank layout.
    if (watched == vInputPlankView_.data() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        layoutInputPlank();
    return ViewController::eventFilter(watched, event);
}

int ViewControllerSpectrum::overlayLeadingOffset()
{
    // Offsets are 47 on iPad and by default, 52 for native height 2436, and 56 when either screen
    // bound is 736. The iPad test comes first.
    const DeviceProfile& device = DeviceProfile::current();
    const QSizeF bounds = device.mainScreenBounds();
    if (device.iPad())
        return 47;
    if (device.nativeHeight() == 2436)
        return 52;
    if (bounds.height() == 736 || bounds.width() == 736)
        return 56;
    return 47;
}

void ViewControllerSpectrum::layoutOverlayView()
{
    // Calls made before viewDidLoad creates the overlay do nothing.
    if (!overlay_)
        return;
    overlay_->placeOverPlot(snmSpectrum::sharedInstance(), overlayLeadingOffset(), kOverlayBottomInset);
}

void ViewControllerSpectrum::startDraw()
{
    snmSpectrum::sharedInstance().spectrumView()->setNeedDrawPlot(true);
}

// ---- Weighting and readouts --------------------------------------------------------------------

QString ViewControllerSpectrum::currentWeighting()
{
    // A missing or empty stored weighting reads as "dB-A".
    const QString stored = UserDefaults::standard().stringForKey(QStringLiteral("weighting"));
    return stored.isEmpty() ? QStringLiteral("dB-A") : stored;
}

void ViewControllerSpectrum::setWeighting(const QString& weighting)
{
    // The overlay switches first, then local recorder values are reset, then the choice is stored
    // and flushed. A stale readout is rewritten for the new weighting before the help badge
    // updates.
    updateSpectrumOverlayWithWeighting(weighting);
    snmRecorder::sharedInstance().resetLocalValues();
    UserDefaults::standard().setString(weighting, QStringLiteral("weighting"));
    UserDefaults::standard().synchronize();
    if (readoutStale_)
        showReadoutStale(true);  // in the new weighting
    updateHelpBadge();
}

void ViewControllerSpectrum::showReadoutStale(bool stale)
{
    readoutStale_ = stale;
    // Going stale dims the label and swaps in the weighting's stale text. Recovering only restores
    // full opacity, and the text stays until the next readout writes it.
    ViewTools::setAlpha(lblFloatingRight(), stale ? AnalyserReadouts::kStaleOpacity : 1.0);
    if (stale)
        lblFloatingRight()->setText(AnalyserReadouts::staleReadout(currentWeighting()));
}

bool ViewControllerSpectrum::measurementRuns()
{
    return snmRecorder::sharedInstance().isActive();
}

void ViewControllerSpectrum::updateSpectrumOverlayWithWeighting(const QString& weighting)
{
    if (!overlay_)
        return;
    const QVariant mode = UserDefaults::standard().objectForKey(QStringLiteral("CURRENT_TYPE"));
    int plotType = 0;
    // Only a mode stored as the string "fft" or "octave" can show a rating overlay. An unset mode
    // or "sonogram" gives 0 here, even though initWithStoredMode treats an unset mode as FFT.
    const bool ratingMode = mode.typeId() == QMetaType::QString &&
                            (mode.toString() == QLatin1String("fft") || mode.toString() == QLatin1String("octave"));
    if (ratingMode) {
        // Example: octave mode gives plot type 2 with NR, 1 with NC and 0 with dB-A.
        if (weighting == QLatin1String("NR"))
            plotType = 2;
        else if (weighting == QLatin1String("NC"))
            plotType = 1;
    }
    // setPlotType runs only on a real change.
    if (overlay_->plotType() != plotType)
        overlay_->setPlotType(plotType);
}

void ViewControllerSpectrum::writeWeightedReadout(const QString& weighting, float level)
{
    // A level is shown only for the selected weighting and never over a stale readout. When
    // weightedReadout gives no text, the label keeps its last value.
    if (readoutStale_ || currentWeighting() != weighting)
        return;
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    // The readout also uses the recorder peak power and the main gain from the shared spectrum.
    const int power = spectrum.getRecorderPeakPowerForChannel();
    if (const std::optional<QString> text = AnalyserReadouts::weightedReadout(weighting, level, power, spectrum.mainGain()))
        lblFloatingRight()->setText(*text);
}

// While a measurement runs every level goes on to the measurement controller too: a record
// running while the analyser is in front logs, doses and rates what is measured.
void ViewControllerSpectrum::dbaValue(float level)
{
    writeWeightedReadout(QStringLiteral("dB-A"), level);
    if (measurementRuns())
        snmRecorder::sharedInstance().dbaValue(level);
}

void ViewControllerSpectrum::dbbValue(float level)
{
    // Same two steps as dbaValue: a readout when dB-B is selected, then the measurement
    // controller.
    writeWeightedReadout(QStringLiteral("dB-B"), level);
    if (measurementRuns())
        snmRecorder::sharedInstance().dbbValue(level);
}

void ViewControllerSpectrum::dbcValue(float level)
{
    writeWeightedReadout(QStringLiteral("dB-C"), level);
    if (measurementRuns())
        snmRecorder::sharedInstance().dbcValue(level);
}

void ViewControllerSpectrum::dbzValue(float level)
{
    writeWeightedReadout(QStringLiteral("dB-Z"), level);
    if (measurementRuns())
        snmRecorder::sharedInstance().dbzValue(level);
}

void ViewControllerSpectrum::fftValues(const QList<float>& fullOctaveLevels)
{
    // NR and NC ratings come from the full-octave levels. A stale readout or a missing rating text
    // leaves the label as it is, but the levels still reach a running measurement.
    const std::optional<QString> text = readoutStale_ ? std::nullopt : AnalyserReadouts::ratingReadout(currentWeighting(), fullOctaveLevels);
    if (text)
        lblFloatingRight()->setText(*text);
    if (measurementRuns())
        snmRecorder::sharedInstance().fftValues(fullOctaveLevels);
}

void ViewControllerSpectrum::currentLeftPaddingChanged(float padding)
{
    // Example: a plot padding of 40 puts the volume background constraint at 29.
    scene()->lcVolumeBackground.setConstant(double(padding) - 11);
}

// ---- Start/stop, maximise, menu ----------------------------------------------------------------

void ViewControllerSpectrum::btnStartStopTap()
{
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    // A running spectrum is stopped here directly, and the main screen is then told, with this
    // screen as the notification object.
    if (spectrum.isStarted()) {
        spectrum.stopAnimation();
        NotificationCenter::defaultCenter().post(QStringLiteral("stopFromSpectrumNotification"), QVariant::fromValue<QObject*>(this));
        return;
    }
    // The measurement the main screen starts analyses the microphone, never a recording.
    NotificationCenter::defaultCenter().post(QStringLiteral("startFromSpectrumNotification"), QVariant::fromValue<QObject*>(this));
    // Starting hands the levels to the measurement controller once the microphone is granted
    // (an answer queued on the main queue); this screen is still in front, so it takes them
    // back after that, or its readouts would stand still while the spectrum moves.
    QPointer<ViewControllerSpectrum> self(this);
    MainQueue::async([self] {
        // Takes the delegate back only if the screen still exists, the spectrum really started and
        // the scene is visible.
        if (self && snmSpectrum::sharedInstance().isStarted() && self->scene()->isVisible())
            snmSpectrum::sharedInstance().setDelegate(self);
    });
}

void ViewControllerSpectrum::showAnalysisState()
{
    // Stop while the spectrum runs live, start while it stands still, whoever started it.
    btnStartStop()->setSelected(snmSpectrum::sharedInstance().isStarted());
    updateButtonImages();
}

void ViewControllerSpectrum::btnMinimizeMaximizeTap()
{
    AnalyserScreenView* s = scene();
    // The maximiser's selection is the maximised state. It flips before the images update, so the
    // icon shows minimize while maximised.
    const bool maximise = !btnMaximizer()->isSelected();
    snmEventTracer::addEvent(maximise ? QStringLiteral("Spectrum_Maximize") : QStringLiteral("Spectrum_Minimize"));
    btnMaximizer()->setSelected(maximise);
    updateButtonImages();
    const double target = maximise ? kMaximisedIndent : 0;
    const double from = s->lcBottomBarIndent.constant();
    QPointer<AnalyserScreenView> view(s);
    ViewPropertyAnimator::animate(kMaximiseSeconds, 0, TimingCurve::easeOut(), [view, from, target](ViewPropertyAnimator& animator) {
        animator.addAnimation(
            [view, from, target](double progress) {
                // The view may be gone before a frame runs; the QPointer guard then skips that
                // frame.
                if (!view)
                    return;
                // Interpolates both indents together; for example, going from 0 to -69 at progress
                // 0.5 gives -34.5. The scene is laid out again on each frame.
                const double value = from + (target - from) * progress;
                view->lcBottomBarIndent.setConstant(value);
                view->lcBottomBarWithButtonsIndent.setConstant(value);
                view->layoutSubviews();
            },
            view);
    });
}

CurrentInputPlank* ViewControllerSpectrum::vInputPlank() const
{
    // The plank is handed out only while its view still exists.
    return vInputPlankView_ ? vInputPlank_ : nullptr;
}

void ViewControllerSpectrum::openInputsView()
{
    // The side menu is closed before the inputs view opens, with "main_view_button" given as its
    // source.
    if (SideMenuContainer* container = SideMenuContainer::containing(this))
        container->setFrontViewPositionNormal(true);
    if (InputProfileScreens* profiles = RegisteredAccessor<InputProfileScreens>::get())
        profiles->openInputsView(this, QStringLiteral("main_view_button"));
}

void ViewControllerSpectrum::showRightMenu()
{
    // Acts as a toggle: a tap while the menu is open closes it.
    if (SideMenuContainer* container = SideMenuContainer::containing(this))
        container->rightRevealToggleAnimated(true);
}

// ---- Colours -----------------------------------------------------------------------------------

void ViewControllerSpectrum::setupSchemeDependentUI()
{
    // Scheme changes can arrive before the view is loaded; nothing is set then.
    if (!isViewLoaded())
        return;
    AnalyserScreenView* s = scene();
    RefreshColorScheme::setBackgroundColor(s->lblCurrentReadings, ColorPalette::graphTopDataContainerColor());
    RefreshColorScheme::setBackgroundColor(s->lblMaxMin, ColorPalette::graphTopDataContainerColor());
    btnAim()->setTintColor(ColorPalette::graphCurrentValueContainer());
    updateMaxBarColor();

    // In the default scheme, held in dark, every colour pair and the axis label font below take
    // their first value.
    const bool dark = PBAppearance::appearance().isDefaultScheme();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    UISpectrumView* plot = spectrum.spectrumView();
    spectrum.setSubAxisColor(dark ? ColorPalette::colorWithHex(0x25252C, 0.75f) : ColorPalette::colorWithHex(0xE9E9EB, 0.75f));
    plot->setPlanchesColor(ColorPalette::colorWithHex(dark ? 0x93969A : 0x5789D0));
    plot->setBarsColor(ColorPalette::colorWithHex(dark ? 0xC93642 : 0xBAD1F3));
    spectrum.setSubAxisColorHorizontal(dark ? ColorPalette::colorWithHex(0x3D3D43, 0.03f) : ColorPalette::colorWithHex(0xFFFFFF, 0.03f));
    const QColor labels = ColorPalette::colorWithHex(dark ? 0xBBBBBB : 0xA93969);
    spectrum.setAxisLabelsColor(labels);
    spectrum.setAxisVerticalLabelsColor(labels);
    spectrum.setMainChartFill(ColorPalette::colorWithHex(dark ? 0xBD3541 : 0xF4F7FE));
    spectrum.setMainChartColor(ColorPalette::colorWithHex(dark ? 0xFFFFFF : 0x5789D0), 2);
    spectrum.setSupportChartColor(ColorPalette::colorWithHex(dark ? 0x969699 : 0xE790A2), 1);
    spectrum.setSupportChartFill(dark ? ColorPalette::colorWithHex(0xFFFFFF, 0.2f) : ColorPalette::colorWithHex(0xBEC1C5, 0.2f));
    // UltraLight labels in the dark scheme and Roman in the light one, at 11 points on the
    // horizontal axis and 10 on the vertical.
    const QString labelFont = dark ? QStringLiteral("HelveticaNeueCyr-UltraLight") : QStringLiteral("HelveticaNeueCyr-Roman");
    spectrum.setAxisLablesFont(AppFonts::namedFont(labelFont, 11));
    spectrum.setAxisVerticalLablesFont(AppFonts::namedFont(labelFont, 10));

    for (Label* label : {lblFloatingLeft(), static_cast<Label*>(lblNote()), lblCurrentReadings(), static_cast<Label*>(lblMaxMin())})
        label->setFont(AppFonts::helveticaMediumFontWithSize(13));
    lblFloatingRight()->setFont(AppFonts::helveticaBoldFontWithSize(15));
    // Images are retinted last so they take the new scheme's colours.
    updateButtonImages();
}

void ViewControllerSpectrum::updateButtonImages()
{
    const bool dark = PBAppearance::appearance().isDefaultScheme();
    // Icons use one resolved colour, while the start/stop image and a selected aim button use the
    // scheme's accent.
    const QColor icon = ColorPalette::dosimeterPercentValue().resolved();
    const QColor accent = ColorPalette::colorWithHex(dark ? 0xE13D4B : 0x5789D0);
    // Images are picked from the current selection states, so callers re-run this after changing
    // the maximiser or start/stop selection.
    btnMaximizer()->setImage(tintedImage(btnMaximizer()->isSelected() ? QStringLiteral("minimize") : QStringLiteral("maximize"), icon));
    btnAim()->setImage(tintedImage(QStringLiteral("aim"), btnAim()->isSelected() ? accent : icon));
    btnHelp()->setImage(tintedImage(QStringLiteral("analyserHelp"), icon));
    btnStartStop()->setImage(tintedImage(btnStartStop()->isSelected() ? QStringLiteral("analyserStop") : QStringLiteral("analyserStart"), accent));
    scene()->btnRightMenu->setImage(tintedImage(QStringLiteral("hamburger"), icon));
}

// ---- Outlets -----------------------------------------------------------------------------------

UIButtonWithTwoLabels* ViewControllerSpectrum::btnGraph() const { return scene()->btnGraph; }
// Each outlet returns the matching AnalyserScreenView field through scene(); nothing is cached on
// the controller.
UIButtonWithTwoLabels* ViewControllerSpectrum::btnOctaves() const { return scene()->btnOctaves; }
UIButtonWithTwoLabels* ViewControllerSpectrum::btnFFT() const { return scene()->btnFFT; }
UIButtonWithTwoLabels* ViewControllerSpectrum::btnHold() const { return scene()->btnHold; }
Button* ViewControllerSpectrum::btnAim() const { return scene()->btnAim; }
Button* ViewControllerSpectrum::btnStartStop() const { return scene()->btnStartStop; }
Button* ViewControllerSpectrum::btnMaximizer() const { return scene()->btnMaximizer; }
Button* ViewControllerSpectrum::btnHelp() const { return scene()->btnHelp; }
NewFeatureBadgeView* ViewControllerSpectrum::helpBadgeView() const { return scene()->helpBadgeView; }
Label* ViewControllerSpectrum::lblFloatingLeft() const { return scene()->lblFloatingLeft; }
Label* ViewControllerSpectrum::lblFloatingRight() const { return scene()->lblFloatingRight; }
Label* ViewControllerSpectrum::lblCurrentReadings() const { return scene()->lblCurrentReadings; }
UILabelWithMargin* ViewControllerSpectrum::lblNote() const { return scene()->lblNote; }
UILabelWithMargin* ViewControllerSpectrum::lblMaxMin() const { return scene()->lblMaxMin; }
