/*
 * Runs the setup screen of one profile: its input, the sample rate, a band editor and read, save
 * and remove buttons. After kSetupDelayMs, setupProfile fills the band view with copies of the
 * profile's bands and main gain and applies the profile, so slider edits live only in the view
 * until saveProfile copies them back, stores them and applies the profile again. While reading is
 * on, this controller is the recorder's FFT delegate and the dBA, dBC and octave levels it
 * receives are shown through the main queue. A route change of certain kinds pops the screen, and
 * leaving it applies the stored profile again while it is still selected and its input available.
 */
#include "profiles/MicProfileSetupViewController.h"

#include <QPointer>

#include "platform/device/DeviceProfile.h"
#include "services/Localised.h"
#include "services/snmEventTracer.h"
#include "engine/inputs/DeviceInputsService.h"
#include "engine/recorder/snmRecorderWrapper.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "profiles/BandsTuneView.h"
#include "profiles/InputProfilesService.h"
#include "profiles/ProfileEnableSource.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"

namespace {

// Vertical spacing of the scene; the two smallest phone classes get the compact values.
struct SetupLayout {
    // top is the gap above the input label, buttonTop the gap above the read-signal row and bottom
    // the gap below the remove and save buttons, as layoutScene uses them.
    int top = 24;
    int buttonTop = 28;
    int bottom = 28;
};

SetupLayout layoutFor(ScreenType type)
{
    // Compact values in the order top, buttonTop, bottom: 8, 16, 16 instead of 24, 28, 28.
    if (type == ScreenType::iPhones_4_4S || type == ScreenType::iPhones_5_5s_5c_SE)
        return {8, 16, 16};
    return {};
}

constexpr int kSideMargin = 16;
constexpr int kButtonHeight = 44;

// New band objects with the same frequency, fix value and current value, so moving sliders in the
// view never changes the profile's own bands until saveProfile copies them back.
TuneBands copiesOf(const TuneBands& bands)
{
    TuneBands copies;
    for (const auto& band : bands)
        copies.append(std::make_shared<SoundTuneBandModel>(band->frequency(), band->fixValue(), band->currentValue()));
    return copies;
}

std::shared_ptr<MainGainTuneModel> copyOf(const std::shared_ptr<MainGainTuneModel>& gain)
{
    // A profile without a main gain stays without one: null gives null.
    return gain ? std::make_shared<MainGainTuneModel>(gain->frequency(), gain->fixValue(), gain->currentValue()) : nullptr;
}

Label* makeSetupLabel(QWidget* parent, const QFont& font, const PaletteColor& color, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = new Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment | Qt::AlignVCenter);
    return label;
}

PBStyledButton* makeSetupButton(QWidget* parent, const QString& title, const PaletteColor& titleColor)
{
    auto* button = new PBStyledButton(parent);
    button->setTitle(title);
    button->setTitleColor(titleColor);
    button->setTitleFont(AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), 14));
    button->setCornerRadius(6);
    button->setBorderWidth(1);
    button->setBorderColor(ColorPalette::lightBorder());
    button->setBackgroundColor(ColorPalette::accentBackground());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

MicProfileSetupViewController::MicProfileSetupViewController(QObject* parent) : ViewController(parent) {}

MicProfileSetupViewController::~MicProfileSetupViewController()
{
    // Removes the route-change observer added in viewDidLoad, whose handler captures this.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void MicProfileSetupViewController::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    lblCurrentInput_ = makeSetupLabel(root, AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), 17), ColorPalette::defaultText());
    lblCurrentInput_->setNumberOfLines(2);
    lblSampleRateTitle_ = makeSetupLabel(root, AppFonts::namedFont(QStringLiteral("GothamPro"), 13), ColorPalette::detailsText());
    lblSampleRateTitle_->setText(localised(QStringLiteral("microphone_setup.sample_rate")));
    lblSampleRate_ = makeSetupLabel(root, AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), 13), ColorPalette::detailsText(),
                               Qt::AlignRight);
    lblDba_ = makeSetupLabel(root, AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), 15), ColorPalette::detailsText(),
                        Qt::AlignCenter);
    lblDbc_ = makeSetupLabel(root, AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), 15), ColorPalette::detailsText(),
                        Qt::AlignCenter);
    // The level labels stay hidden until reading is switched on; dbaValue and dbcValue check that
    // to skip updates.
    lblDba_->hide();
    lblDbc_->hide();
    btnStartSignal_ = makeSetupButton(root, localised(QStringLiteral("microphone_setup.read_signal")), ColorPalette::detailsText());
    bandsView_ = new BandsTuneView(root);
    btnRemove_ = makeSetupButton(root, localised(QStringLiteral("microphone_setup.remove")), PaletteColor::named(QStringLiteral("brandRed")));
    btnSave_ = makeSetupButton(root, localised(QStringLiteral("microphone_setup.save")), ColorPalette::detailsText());
    connect(btnStartSignal_, &QAbstractButton::clicked, this, &MicProfileSetupViewController::readSignalAction);
    connect(btnSave_, &QAbstractButton::clicked, this, &MicProfileSetupViewController::saveProfile);
    connect(btnRemove_, &QAbstractButton::clicked, this, &MicProfileSetupViewController::removeProfile);
    setView(root);
}

void MicProfileSetupViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(localised(QStringLiteral("microphone_setup.title")));
    // Ten bands until the profile is known; setupProfile sets the profile's own count.
    bandsView_->setBandsCount(BandsCount::ten);
    DeviceInputsService::sharedService();  // watches routes from here on
    QPointer<MicProfileSetupViewController> self(this);
    // inputProfile_ has to be set before this delay ends, otherwise setupProfile does nothing; the
    // QPointer makes the timer harmless once the screen is gone.
    MainQueue::after(kSetupDelayMs, [self] {
        if (self)
            self->setupProfile();
    });
    snmEventTracer::addAmplitudeEvent(QStringLiteral("mic_profile_setup_opened"));
    NotificationCenter::defaultCenter().addObserver(
        this, AudioSession::RouteChangeNotification,
        [this](const Notification& notification) { audioRouteDidChange(notification); },
        NotificationCenter::Delivery::MainQueue);
}

void MicProfileSetupViewController::setupProfile()
{
    if (!inputProfile_)
        return;
    // The shown rate is the audio session's constant.
    lblSampleRate_->setText(QString::number(AudioSession::kSampleRate));
    lblCurrentInput_->setText(inputProfile_->displayName());
    bandsView_->setBandsCount(inputProfile_->bandsCount());
    bandsView_->setBands(copiesOf(inputProfile_->tuneBands()), copyOf(inputProfile_->mainGain()));
    bandsView_->setSlidersEnabled(inputProfile_->editable());
    // viewDidAppear and viewDidDisappear act only once this is set, so a screen closed before the
    // delay ends applies nothing.
    setUp_ = true;
    // Applying on open makes measuring use this profile while it is tuned; the source is what the
    // service reports with the selection.
    InputProfilesService::sharedService().enableProfile(inputProfile_, ProfileEnableSource::profileSetup);
}

void MicProfileSetupViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void MicProfileSetupViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (setUp_)
        bandsView_->applyLiveCorrection();  // back from a screen above: the edit shows again
}

void MicProfileSetupViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Also runs when a screen is pushed above this one; it puts back the profile as stored,
    // replacing the live edit, and viewDidAppear shows the edit again on return. isStillInForce
    // keeps it from correcting another microphone.
    if (setUp_ && inputProfile_ && isStillInForce())
        InputProfilesService::sharedService().enableProfile(inputProfile_, ProfileEnableSource::profileSetupDisappear);
}

// Once the profile's input has gone, or another profile has taken over (the fallback to the
// built-in microphone), putting this profile back would correct another microphone with it.
bool MicProfileSetupViewController::isStillInForce() const
{
    return InputProfilesService::sharedService().selectedProfileId() == inputProfile_->profileId()
        && DeviceInputsService::sharedService().isAvailable(*inputProfile_->inputDevice());
}

void MicProfileSetupViewController::readSignalAction()
{
    // The first tap makes this the recorder's FFT delegate; the next clears the delegate, so no
    // more levels arrive.
    reading_ = !reading_;
    btnStartSignal_->setSelected(reading_);
    bandsView_->setValuesFieldsIsHidden(!reading_);
    lblDba_->setVisible(reading_);
    lblDbc_->setVisible(reading_);
    snmRecorderWrapper::getRecorder().setFftDelegate(reading_ ? this : nullptr);
}

void MicProfileSetupViewController::dbaValue(float level)
{
    // The text is set through the main queue; the QPointer drops the update when the label is gone
    // by then.
    if (lblDba_->isHidden())
        return;
    QPointer<Label> label(lblDba_);
    MainQueue::async([label, level] {
        if (label)
            label->setText(QString::number(static_cast<int>(level)));
    });
}

void MicProfileSetupViewController::dbcValue(float level)
{
    // lblDba_ and lblDbc_ are shown and hidden together in readSignalAction, so lblDba_ gives the
    // same answer here.
    if (lblDba_->isHidden())
        return;
    QPointer<Label> label(lblDbc_);
    MainQueue::async([label, level] {
        if (label)
            label->setText(QString::number(static_cast<int>(level)));
    });
}

void MicProfileSetupViewController::fftValues(const QList<float>& fullOctaveLevels)
{
    // Only exactly ten full-octave levels are shown, one per band of the ten-band view; other
    // sizes are dropped. Each level is truncated toward zero: 63.8 shows as 63, -2.7 as -2.
    if (fullOctaveLevels.size() != 10)
        return;
    QList<int> levels;
    for (const float level : fullOctaveLevels)
        levels.append(static_cast<int>(level));
    QPointer<BandsTuneView> view(bandsView_);
    MainQueue::async([view, levels] {
        if (view)
            view->updateCurrentValues(levels);
    });
}

void MicProfileSetupViewController::saveProfile()
{
    // A profile that is not editable is never written from here.
    if (!inputProfile_ || !inputProfile_->editable())
        return;
    inputProfile_->setBandsCount(bandsView_->bandsCount());
    // Copied again so the saved profile and the view's band objects stay apart and later slider
    // moves do not touch the saved values.
    inputProfile_->setTuneBands(copiesOf(bandsView_->freqBands()));
    inputProfile_->setMainGain(copyOf(bandsView_->mainGainBand()));
    snmEventTracer::addEvent(QStringLiteral("profiles_table_save_profile"));
    InputProfilesService& service = InputProfilesService::sharedService();
    // updateProfile replaces the stored profile with the same profileId and writes the list;
    // enableProfile then applies the saved values and announces the change, which also reloads the
    // profiles list.
    service.updateProfile(inputProfile_);
    inputProfile_->printCalibration();
    service.enableProfile(inputProfile_, ProfileEnableSource::profileSetupSave);

    auto* alert = new AlertController(localised(QStringLiteral("popup.profile_saved")), QString(),
                                      AlertController::Style::Alert);
    alert->addAction({localised(QStringLiteral("popup.ok")), AlertAction::Style::Default, {}});
    presentViewController(alert, true);
}

void MicProfileSetupViewController::removeProfile()
{
    // The service removes only this same object.
    if (inputProfile_)
        InputProfilesService::sharedService().deleteProfile(inputProfile_);
    inputProfile_.reset();  // nothing of it is applied again on leaving
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void MicProfileSetupViewController::audioRouteDidChange(const Notification& notification)
{
    const QVariant reason = notification.userInfo.value(AudioSession::RouteChangeReasonKey);
    const uint value = reason.isValid() ? reason.toUInt() : 0;
    // Only an input appearing or going away or a category change closes the screen; any other
    // reason, or none, is ignored.
    if (value != AudioSession::NewDeviceAvailable && value != AudioSession::OldDeviceUnavailable
        && value != AudioSession::CategoryChange)
        return;
    NavigationController* navigation = navigationController();
    // Popped only while this screen is on top, so nothing is popped while another screen is pushed
    // above it.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

void MicProfileSetupViewController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    layoutScene();
}

void MicProfileSetupViewController::layoutScene()
{
    const SetupLayout spacing = layoutFor(DeviceProfile::current().screenType());
    const int w = view()->width();
    const int h = view()->height();
    const int inner = w - 2 * kSideMargin;
    int y = spacing.top;
    lblCurrentInput_->setGeometry(kSideMargin, y, inner, 44);
    y += 44 + 4;
    lblSampleRateTitle_->setGeometry(kSideMargin, y, inner, 20);
    lblSampleRate_->setGeometry(kSideMargin, y, inner, 20);
    y += 20 + spacing.buttonTop;
    // Two columns with a 12-pixel gap: at width 375, inner is 343 and half is (343 - 12) / 2 =
    // 165, so dBA starts at 193 with width 82 and dBC at 275 with width 83.
    const int half = (inner - 12) / 2;
    btnStartSignal_->setGeometry(kSideMargin, y, half, kButtonHeight);
    lblDba_->setGeometry(kSideMargin + half + 12, y, half / 2, kButtonHeight);
    lblDbc_->setGeometry(kSideMargin + half + 12 + half / 2, y, half - half / 2, kButtonHeight);
    y += kButtonHeight + 16;
    const int buttonsTop = h - spacing.bottom - kButtonHeight;
    // The band view takes the height left between the read-signal row and the bottom buttons, less
    // a 16-pixel gap, and never a negative height.
    bandsView_->setGeometry(0, y, w, std::max(0, buttonsTop - 16 - y));
    btnRemove_->setGeometry(kSideMargin, buttonsTop, half, kButtonHeight);
    btnSave_->setGeometry(kSideMargin + half + 12, buttonsTop, half, kButtonHeight);
}
