// The main screen's layout, colours per scheme and the live spectrum strip.
#include "platform/device/DeviceProfile.h"
#include "platform/device/SafeArea.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "ui/NewFeatureBadgeView.h"
#include "shell/hmShowRating.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/MainScreenButton.h"
#include "meter/MainScreenDeviceClass.h"
#include "meter/MainScreenState.h"
#include "meter/MainScreenView.h"
#include "meter/MeterImages.h"
#include "meter/SpectrumStripSeparator.h"
#include "meter/snmMainViewController.h"
#include "platform/foundation/Localization.h"
#include "shell/SpectrumBasePopupDataManager.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/LongPressGestureRecognizer.h"
#include "platform/views/TapGestureRecognizer.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/StyledViews.h"

namespace {
constexpr double kSpectrumStripHeight = 89;
/// The small round buttons show their pictures at half their height.
constexpr double kSmallButtonImageShare = 0.5;
}  // namespace

void snmMainViewController::setupUI()
{
    MainScreenView* s = scene();
    const DeviceProfile& device = DeviceProfile::current();
    const MainScreenLayoutConstants constants = MainScreenLayout::constants(device);
    MainScreenState& state = MainScreenState::shared();

    // Each constant is optional and applied only when the device profile gives one. The left side
    // takes the negated value, so a side value of 16 sets the right constraint to 16 and the left
    // one to -16.
    if (constants.sideConstraint) {
        s->rightConstraint.setConstant(*constants.sideConstraint);
        s->leftConstraint.setConstant(-*constants.sideConstraint);
    }
    if (constants.bottomConstraint)
        s->bottomConstraint.setConstant(*constants.bottomConstraint);

    // The two boxes get the same frame, fill and pointing-hand cursor because both act as buttons.
    // The tap handlers below open the weighting popup and the dB chart information.
    for (PBStyledView* box : {s->mainTextViewBackground, s->weightningViewBackground}) {
        box->setCornerRadius(6);
        box->setBorderColor(ColorPalette::lightBorder());
        box->setBorderWidth(1);
        RefreshColorScheme::setBackgroundColor(box, ColorPalette::accentBackground());
        box->setCursor(Qt::PointingHandCursor);
    }
    connect(new TapGestureRecognizer(s->weightningViewBackground), &GestureRecognizer::action, this, [this] { showPopup(); });
    connect(new TapGestureRecognizer(s->mainTextViewBackground), &GestureRecognizer::action, this,
            [this] { showInfoAboutdBChart(); });
    KeyboardActivation::install(s->weightningViewBackground, [this] { showPopup(); });
    KeyboardActivation::install(s->mainTextViewBackground, [this] { showInfoAboutdBChart(); });

    // The prompt is keyed by name, and the count it is given comes from the remote feature flags.
    hmShowRating::showRatingDialogForKey(QStringLiteral("mainScreenRatingPrompt"), RemoteFeatureFlags::getRatingCountForMainScreen());
    // Kept in shared state because layoutDidChange scales the strip height with it and
    // playSaveAnimation scales its curve's control point with it.
    state.layoutScaleFactor = constants.layoutScaleFactor;

    const QFont labelFont = AppFonts::namedFont(QStringLiteral("Gotham-Book"), constants.labelFontSize);
    lblWeighting()->setFont(labelFont);
    lblWeighting()->setTextAlignment(Qt::AlignCenter);
    // The label starts on dB-A. setupSchemeDependentUI later passes the label's current text back
    // through the same helper, so the chosen weighting survives a scheme change.
    SpectrumBasePopupDataManager::setWeightingString(lblWeighting(), QStringLiteral("dB-A"), false);
    lblMainText()->setTextAlignment(Qt::AlignCenter);
    lblMainText()->setFont(labelFont);
    lblMainText()->setText(QString());
    lblMainText()->setTextColor(ColorPalette::detailsText());
    s->ivTooLoud->setImage(MeterImages::named(QStringLiteral("tooLoud"), QSize(20, 20)));

    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(s->vTopDark, ColorPalette::defaultBackground());

    btnRecords()->setImageNames(QStringLiteral("recordsBtn"), {}, kSmallButtonImageShare);
    btnSaveRecord()->setImageNames(QStringLiteral("saveActive"), {}, kSmallButtonImageShare);
    // Saving and the noise report start disabled. updateRecordButtons enables both once the
    // recorder has a current record name.
    btnSaveRecord()->setEnabled(false);
    btnNoiseReport()->setEnabled(false);
    btnProfiles()->setImageNames(QStringLiteral("profilesBtn"), {}, kSmallButtonImageShare);
    btnNoiseReport()->setImageNames(QStringLiteral("noiseReportBtn"), {}, kSmallButtonImageShare);
    // These two pictures have no light variant: they take the scheme's text colour.
    btnProfiles()->setTintColor(ColorPalette::detailsText());
    btnNoiseReport()->setTintColor(ColorPalette::detailsText());

    // The play button's mode is set up before its click and long-press handlers are attached.
    setupPlayMode();
    connect(btnPlay(), &QAbstractButton::clicked, this, &snmMainViewController::startStopMeasurements);
    auto* longPress = new LongPressGestureRecognizer(btnPlay());
    // A long press reports several states while it is held. Acting only on Began makes one hold
    // trigger one switch.
    connect(longPress, &GestureRecognizer::action, this, [this](GestureRecognizer* recognizer) {
        if (recognizer->state() == GestureRecognizer::State::Began)
            longPressOnStartStop();
    });

    // The start time that saveRecord and saveRecordWithName pass to the record list, and from
    // which they work out the recorded seconds.
    state.recordStartDate = MainScreenState::now();
    // The strip's host is raised before the spectrum is attached to it, and contView is lowered
    // afterwards so it sits behind the strip.
    s->btnStopStart->raise();
    updateWeighting();
    showSpectrum();
    s->contView->lower();
    setupTabBar();
}

// Three controls get localized accessible names: the tab bar's home button, the records list
// button and the save button.
void snmMainViewController::setupAccessibilityLabels()
{
    // Only the home button is the meter; the bar's other items carry their own names.
    navigationTabBar()->btnHome()->setAccessibleName(Localization::localizedString(QStringLiteral("main.accessibility.home")));
    btnRecords()->setAccessibleName(Localization::localizedString(QStringLiteral("main.accessibility.records_list")));
    btnSaveRecord()->setAccessibleName(Localization::localizedString(QStringLiteral("main.accessibility.save")));
}

// The optional constants replace the constraint values. The three height deltas are added to
// whatever value is current, so a height of 60 with a delta of 8 becomes 68, and each further call
// adds another 8.
void snmMainViewController::applyLayoutConstants()
{
    MainScreenView* s = scene();
    const DeviceProfile& device = DeviceProfile::current();
    const MainScreenLayoutConstants c = MainScreenLayout::constants(device);
    if (c.viewWithNewUITopIndent)
        s->lcViewWithNewUITopIndent.setConstant(*c.viewWithNewUITopIndent);
    if (c.topDarkHeightFix)
        s->lcTopDarkHeightFix.setConstant(*c.topDarkHeightFix);
    if (c.betweenTopAndMaxAvg)
        s->lcBetweenTopAndMaxAvg.setConstant(*c.betweenTopAndMaxAvg);
    if (c.bigValueInCenter)
        s->lcBigValueInCenter.setConstant(*c.bigValueInCenter);
    s->lcBtnMainHeight.setConstant(s->lcBtnMainHeight.constant() + c.mainButtonHeightDelta);
    s->lcButtonRecordsHeight.setConstant(s->lcButtonRecordsHeight.constant() + c.sideButtonsHeightDelta);
    s->lsBtnSaveHeight.setConstant(s->lsBtnSaveHeight.constant() + c.sideButtonsHeightDelta);
}

void snmMainViewController::setupTabBar()
{
    MainScreenView* s = scene();
    const DeviceProfile& device = DeviceProfile::current();
    const MainScreenLayoutConstants c = MainScreenLayout::constants(device);
    navigationTabBar()->setDelegate(this);
    navigationTabBar()->setupBar();

    // A bottom safe area above 0.1 counts as a device with a bottom inset. The tab bar then sits
    // 20 points up on a tablet and 40 points up elsewhere, over a 20-point coloured band.
    if (SafeArea::bottom() > 0.1) {
        s->lcTabBarBottom.setConstant(device.iPad() ? -20 : -40);
        s->lcTabBarBottomHeight.setConstant(20);
        RefreshColorScheme::setBackgroundColor(s->tbBottomView, ColorPalette::bottomBarBackground());
    }
    applyLayoutConstants();
    // spectrumBottomInset is a share of the screen height: 0.05 on an 800-point screen gives an
    // inset of 40.
    s->lcSpectrumBottomInset.setConstant(c.spectrumBottomInset * device.mainScreenBounds().height());
    // The separator rules are created only once, as children of the strip's host. The bottom rule
    // sits on the last row of the strip, so a strip height of 89 puts it at y 88.
    // placeSpectrumSeparators later moves both rules to fit the host's current width.
    if (!s->topSpectrumOnePxView) {
        const int width = MainScreenState::shared().portraitScreenWidth;
        s->topSpectrumOnePxView = new SpectrumStripSeparator(s->btnStopStart);
        s->topSpectrumOnePxView->placeAt(0, width);
        s->bottomSpectrumOnePxView = new SpectrumStripSeparator(s->btnStopStart);
        s->bottomSpectrumOnePxView->placeAt(s->spectrumStripHeight() - 1, width);
    }
    s->lcButtonsBlockBottomIndent.setConstant(c.buttonsBlockBottomIndent);
}

// Reapplies everything that depends on the colour scheme; the default scheme counts as dark.
// Images, borders, the gauge and the tab bar are updated first, and refreshViewTree runs last,
// after every colour above has been set.
void snmMainViewController::setupSchemeDependentUI()
{
    MainScreenView* s = scene();
    const bool dark = PBAppearance::appearance().isDefaultScheme();
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    SpectrumBasePopupDataManager::setWeightingString(lblWeighting(), lblWeighting()->text(), false);

    btnPlay()->setImageNames(dark ? QStringLiteral("recordBigButton") : QStringLiteral("recordButtonLight"),
                             dark ? QStringLiteral("stop") : QStringLiteral("stopButtonLight"));
    btnRecords()->setImageNames(dark ? QStringLiteral("recordsBtn.png") : QStringLiteral("recordsBtn_white"), {},
                                kSmallButtonImageShare);
    btnSaveRecord()->setImageNames(dark ? QStringLiteral("saveActive.png") : QStringLiteral("saveBtn_white"), {},
                                   kSmallButtonImageShare);
    // The home button's stroke is shown only in the light scheme.
    s->vHomeButtonStroke->setVisible(!dark);
    RefreshColorScheme::setBackgroundColor(s->vHomeButtonStroke, ColorPalette::lightBorder());
    s->lcWorkaroundTopConstraint.setConstant(0);

    s->mainTextViewBackground->setBorderColor(ColorPalette::lightBorder());
    s->weightningViewBackground->setBorderColor(ColorPalette::lightBorder());
    // The four small round buttons share one dark border: 2 wide with a corner radius of 23.
    for (MainScreenButton* button : {btnRecords(), btnSaveRecord(), btnProfiles(), btnNoiseReport()}) {
        button->setBorderWidth(2);
        button->setCornerRadius(23);
        button->setBorderColor(ColorPalette::colorWithHex(0x303038));
    }
    // The gauge is optional, so it is updated only when one exists.
    if (GaugeViewControllerProtocol* gauge = gaugeViewController())
        gauge->setupScheme(dark);
    navigationTabBar()->setupSchemeDependentUI();
    RefreshColorScheme::refreshViewTree(view());
}

// Moves the one shared spectrum view into this screen's strip host and turns it into a plain
// strip.
void snmMainViewController::showSpectrum()
{
    MainScreenView* s = scene();
    MainScreenState& state = MainScreenState::shared();
    const MainScreenLayoutConstants c = MainScreenLayout::constants(DeviceProfile::current());
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setParent(s->btnStopStart);
    spectrum.show();
    spectrum.raise();
    // The strip runs a few points below its own height, into the host's label band.
    s->lcSpectrumLabelBand.setConstant(c.stripExtension);
    // Layout runs first so that the host's rect already includes the new label band when the
    // spectrum takes its size from it.
    s->layoutIfNeeded();
    spectrum.setGeometry(s->btnStopStart->rect());
    spectrum.setAxisColor(QColor(Qt::transparent));  // the strip shows no axis frame
    // nor the analyser's markers: its aim and the line a touch placed stay with the analyser.
    spectrum.setNeedPeakMarker(false);
    spectrum.spectrumView()->setMarkerAt(0);
    spectrum.setFocusPolicy(Qt::NoFocus);  // so the keyboard does not stop on it to move one
    // The help sequence and the user-type menu arrange their own view order, so the host is raised
    // only when neither is showing.
    if (!state.helpSequenceRunning && !state.userTypeMenuShown)
        s->btnStopStart->raise();
    layoutDidChange();  // places the strip's rules over it
    reloadSpectrumOverlay();
}

// Returns early until setupTabBar has created the rules. With a strip height of 89 and a lift of
// 2, the bottom rule lands at lround(86), which is y 86.
void snmMainViewController::placeSpectrumSeparators(bool bringToFront)
{
    MainScreenView* s = scene();
    if (!s->topSpectrumOnePxView)
        return;
    // The rules span the strip's host as this pass laid it out: a window resized by hand,
    // maximised or zoomed is not (or not yet) the size of the device it plays.
    const int width = s->btnStopStart->width();
    const double lift = MainScreenLayout::constants(DeviceProfile::current()).bottomSeparatorLift;
    const int bottomY = int(std::lround(s->spectrumStripHeight() - 1 - lift));
    s->topSpectrumOnePxView->placeAt(0, width, bringToFront);
    s->bottomSpectrumOnePxView->placeAt(bottomY, width, bringToFront);
}

void snmMainViewController::hideSpectrum()
{
    // Hidden but kept in its host: a parentless widget would become a window of its own when
    // shown again. The next holder takes it with setParent(); the host lets it go when it dies.
    snmSpectrum::sharedInstance().hide();
}

// Runs on every layout pass. It recomputes the portrait size, frames the rules, rescales the strip
// and resizes the spectrum.
void snmMainViewController::layoutDidChange()
{
    MainScreenView* s = scene();
    MainScreenState& state = MainScreenState::shared();
    // The window may have become another device (a tablet, say) since the screen was set up.
    const QSizeF bounds = DeviceProfile::current().mainScreenBounds();
    // Portrait size is taken from the smaller and larger sides of the bounds, whatever the
    // orientation: bounds of 844×390 give a width of 390 and a height of 844.
    state.portraitScreenWidth = int(std::min(bounds.width(), bounds.height()));
    state.portraitScreenHeight = int(std::max(bounds.width(), bounds.height()));
    // Every pass frames the strip's rules; the help sequence and the user-type menu keep their
    // own order of views, so only then are the rules not brought to the front.
    placeSpectrumSeparators(!state.helpSequenceRunning && !state.userTypeMenuShown);
    // The base strip height is scaled for the device: 89 × 1.2 gives 106.8.
    s->lcSpectrumHeight.setConstant(kSpectrumStripHeight * state.layoutScaleFactor);
    s->lcSpectrumLabelBand.setConstant(MainScreenLayout::constants(DeviceProfile::current()).stripExtension);
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    // Another holder may have taken the shared spectrum with setParent, so it is resized only
    // while it still belongs to this screen's host.
    if (spectrum.parentWidget() == s->btnStopStart)
        spectrum.setGeometry(s->btnStopStart->rect());
}

// A long press on the play button switches to the spectrum. It hides contView, shows the strip,
// makes the recorder the spectrum's delegate, clears landscapeShown, resets the play mode and then
// calls stopStartMeasurements.
void snmMainViewController::longPressOnStartStop()
{
    scene()->contView->hide();
    showSpectrum();
    snmSpectrum::sharedInstance().setDelegate(&snmRecorder::sharedInstance());
    MainScreenState::shared().landscapeShown = false;
    snmEventTracer::addEvent(QStringLiteral("Sonarium_Mode_from_longPressOnStartStop"));
    setupPlayMode();
    stopStartMeasurements();
}
