/*
 * Runs the quiet-place check: while the page is on screen, a timer reads the shared recorder's
 * peak every kTickIntervalMs, levelForPeak turns it into a level, and setSoundLevel paints the
 * eight bars, moves the gauge needle and, through gaugeValueIsHigh, shows the warning and switches
 * continue. loadView builds the gauge, the bars and the warning, and viewDidLoad fills the texts
 * and paints a first level. Polling runs only between viewDidAppear, which starts metering and the
 * timer, and viewWillDisappear, which stops recording and deletes the timer. The spectrum
 * container's stop-all flag is cleared on appear and set on disappear. level_ keeps the last level
 * so that a scheme change can repaint it.
 */
#include "hearing/screens/flow/HTQuitePlaceViewController.h"

#include <QBoxLayout>

#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/snmRecorder.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "hearing/screens/flow/HTScreenLayout.h"
#include "hearing/screens/flow/HearTestNavigationController.h"
#include "platform/foundation/Localization.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewTools.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/View.h"

namespace {
constexpr int kQuietPlaceGaugeMinimumHeight = 110;
constexpr int kQuietPlaceBarWidth = 22;
constexpr int kQuietPlaceWarningIconSide = 24;
/// A light grey that reads as "off" on the light background.
constexpr unsigned kQuietPlaceOffBarColorLight = 0xDCDCE2;

// Does nothing when there is no spectrum object.
void setQuietPlaceCapture(bool ignoreSessionEvents)
{
    if (SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject())
        spectrum->setStopAllActions(ignoreSessionEvents);
}
}  // namespace

int HTQuitePlaceViewController::levelForPeak(int peak)
{
    // Two slopes meet at 48 dB. 48 gives 28/7 = 4, the last green bar. 55 gives 7/10 + 5 = 5, the
    // first red bar. 100 gives 10, which setSoundLevel clamps to 8. 14 gives 0, and 10 gives -10/7
    // = -1, so no bar is lit.
    return peak <= 48 ? (peak - 20) / 7 : (peak - 48) / 10 + 5;
}

void HTQuitePlaceViewController::loadView()
{
    HTTopStepBarViewController::loadView();
    QWidget* root = view();
    vGaugeContainer_ = new QWidget(root);
    auto* gaugeColumn = new QVBoxLayout(vGaugeContainer_);
    gaugeColumn->setContentsMargins(0, 0, 0, 0);
    gaugeColumn->setSpacing(18);
    gaugeView_ = new HTQuitePlaceGaugeView(vGaugeContainer_);
    // Full height where there is room; on a short screen the gauge gives way to the bars and the
    // warning instead of overlapping them.
    gaugeView_->setMinimumHeight(kQuietPlaceGaugeMinimumHeight);
    // The cap is the gauge's own preferred height, so the column never stretches it beyond that.
    gaugeView_->setMaximumHeight(gaugeView_->sizeHint().height());
    gaugeView_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    gaugeColumn->addWidget(gaugeView_);

    auto* bars = new QHBoxLayout;
    bars->setSpacing(8);
    bars->addStretch(1);
    for (int k = 1; k <= kBarCount; ++k) {
        auto* bar = new View(vGaugeContainer_);
        // Heights rise in 6 px steps from 20 (bar 1) to 62 (bar 8), and AlignBottom lines up their
        // bottoms like a level meter.
        bar->setFixedSize(kQuietPlaceBarWidth, 14 + 6 * k);
        // The names vSoundLevel1 to vSoundLevel8 follow the same 1-based bar index that barColor
        // takes.
        bar->setObjectName(QStringLiteral("vSoundLevel%1").arg(k));
        bars->addWidget(bar, 0, Qt::AlignBottom);
        soundLevelBars_.append(bar);
    }
    bars->addStretch(1);
    gaugeColumn->addLayout(bars);

    auto* warning = new QHBoxLayout;
    warning->setSpacing(10);
    ivWarning_ = new ImageView(vGaugeContainer_);
    ivWarning_->setFixedSize(kQuietPlaceWarningIconSide, kQuietPlaceWarningIconSide);
    ivWarning_->setImage(ImageAssets::tinted(
        ImageAssets::imageNamed(QStringLiteral("warningLogo"), QSizeF(kQuietPlaceWarningIconSide, kQuietPlaceWarningIconSide)),
        ColorPalette::colorWithHex(kLoudBarColor)));
    lblWarning_ = HTScreenLayout::makeBody(vGaugeContainer_);
    // The icon and the text share kLoudBarColor, the red of the loud bars. setSoundLevel hides
    // both until the lit count reaches 5.
    lblWarning_->setTextColor(PaletteColor(ColorPalette::colorWithHex(kLoudBarColor)));
    warning->addWidget(ivWarning_, 0, Qt::AlignTop);
    warning->addWidget(lblWarning_, 1);
    gaugeColumn->addLayout(warning);

    contentArea()->addSpacing(12);
    contentArea()->addWidget(vGaugeContainer_);
    contentArea()->addStretch(1);
}

void HTQuitePlaceViewController::viewDidLoad()
{
    HTTopStepBarViewController::viewDidLoad();
    // Paints one green bar before any reading. Through gaugeValueIsHigh(false) this also enables
    // continue, so the disable at the end of this method must come after it.
    setSoundLevel(1);
    gaugeView_->setGaugeBackgroundColor(RefreshColorScheme::backgroundColor(view()).resolved());
    // From here on the gauge reports through this controller's gaugeValueIsHigh, which
    // setSoundLevel also calls directly.
    gaugeView_->setDelegate(this);
    setTitleText(Localization::localizedString(QStringLiteral("hearTestQuitePlaceTitle")));
    lblWarning_->setText(Localization::localizedString(QStringLiteral("hearTestQuitePlaceTooLoud")));
    showOption(btnOption1(), QStringLiteral("hearTestContinue"));
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithIdentifier(QString::fromLatin1(kGoNextSegue)); });
    // Metering is also started again in each viewDidAppear, because viewWillDisappear stops
    // recording.
    snmRecorder::sharedInstance().startMetering();
    // Continue waits for the first reading.
    setOptionEnabled(btnOption1(), false);
}

void HTQuitePlaceViewController::viewDidAppear(bool animated)
{
    HTTopStepBarViewController::viewDidAppear(animated);
    setQuietPlaceCapture(false);
    snmRecorder::sharedInstance().startMetering();
    // The timer exists only between appear and disappear. viewWillDisappear deletes it and the
    // QPointer then reads null, so the next appear makes a new timer, while a second appear
    // without a disappear adds none.
    if (!tickTimer_) {
        tickTimer_ = new QTimer(this);
        tickTimer_->setInterval(kTickIntervalMs);
        tickTimer_->callOnTimeout(this, &HTQuitePlaceViewController::tick);
        tickTimer_->start();
    }
}

void HTQuitePlaceViewController::viewWillDisappear(bool animated)
{
    HTTopStepBarViewController::viewWillDisappear(animated);
    snmRecorder::sharedInstance().stopRecording();
    // The headphone steps and the tones follow: the capture chain leaves the session alone.
    setQuietPlaceCapture(true);
    // Through QPointer, deleting the timer clears tickTimer_, so isPolling turns false.
    delete tickTimer_;
}

void HTQuitePlaceViewController::tick()
{
    // Each tick takes the recorder's current "peak" entry as whole decibels and paints it.
    dbValueUpdated(snmRecorder::sharedInstance().getReadings().value(QStringLiteral("peak")).toInt());
}

void HTQuitePlaceViewController::dbValueUpdated(int peak)
{
    setSoundLevel(levelForPeak(peak));
}

QColor HTQuitePlaceViewController::offBarColor() const
{
    // The default scheme uses the dark off colour; any other scheme uses the light grey.
    return ColorPalette::colorWithHex(PBAppearance::appearance().isDefaultScheme() ? kOffBarColor
                                                                                   : kQuietPlaceOffBarColorLight);
}

void HTQuitePlaceViewController::setSoundLevel(int level)
{
    // The result is unused; the call comes before the bars built by loadView are indexed, as it
    // does in barColor.
    view();
    level_ = level;
    // Bars 1 to `lit` are lit; the first four are green, the rest red.
    const int lit = level < 0 ? 0 : std::clamp(level, 1, kBarCount);
    for (int k = 1; k <= kBarCount; ++k) {
        const QColor color = k > lit ? offBarColor() : ColorPalette::colorWithHex(k <= 4 ? kQuietBarColor : kLoudBarColor);
        RefreshColorScheme::setBackgroundColor(soundLevelBars_[k - 1], PaletteColor(color));
    }
    // The needle shows the same reading: each bar is a ninth of the half circle, so four bars
    // stop just at the gauge's red part (80 of 180 degrees) and the fifth is in it.
    gaugeView_->gaugeValueDidUpdate(double(lit) / double(kBarCount + 1));
    // The decision is taken from lit, not level. Five or more lit bars disable continue and show
    // the warning; fewer do the reverse.
    gaugeValueIsHigh(lit >= 5);
}

void HTQuitePlaceViewController::viewWillAppear(bool animated)
{
    HTTopStepBarViewController::viewWillAppear(animated);
    NavigationController* container = navigationController();
    // The close button is added only once, and not at all when there is no container or when this
    // page is the container's first screen.
    if (closeButton_ || !container || container->viewControllers().value(0) == this)
        return;
    Button* close = HTScreenLayout::makeBarButton(QStringLiteral("closeLogo"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        // Through the container, so the capture chain follows the audio session again.
        if (auto* flow = qobject_cast<HearTestNavigationController*>(navigationController()))
            flow->closeHearingTest();
        else
            closeButtonAction();
    });
    // Being a QPointer, closeButton_ reads null again if the button is deleted, which lets a later
    // appear make a new one.
    closeButton_ = close;
    navigationItem().setRightBarButtonWidget(close);
    // Tells the container that its bar items have changed.
    container->navigationBarNeedsUpdate();
}

QColor HTQuitePlaceViewController::barColor(int k)
{
    view();
    // For k outside 1 to kBarCount, value(k - 1) yields a null pointer rather than an out-of-range
    // access.
    return RefreshColorScheme::backgroundColor(soundLevelBars_.value(k - 1)).resolved();
}

void HTQuitePlaceViewController::gaugeValueIsHigh(bool high)
{
    setOptionEnabled(btnOption1(), !high);
    ivWarning_->setVisible(high);
    lblWarning_->setVisible(high);
}

void HTQuitePlaceViewController::setupSchemeDependentUI()
{
    HTTopStepBarViewController::setupSchemeDependentUI();
    // The gauge background and the off-bar colour both depend on the scheme, so the background is
    // resolved again and the stored level repainted.
    gaugeView_->setGaugeBackgroundColor(RefreshColorScheme::backgroundColor(view()).resolved());
    setSoundLevel(level_);
}
