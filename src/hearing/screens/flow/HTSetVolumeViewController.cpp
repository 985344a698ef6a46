/*
 * Runs the set-volume step: the page mirrors the shared output route's volume and mute state and
 * lets the user change the volume with a slider. viewDidLoad paints the current volume once, then
 * connects the route's volume and mute signals to outputVolumeDidChange, which reads the volume
 * again and repaints through volumeChangedToValue. That method picks the tick or warning images,
 * shows the muted label, switches continue and moves the slider without echoing the value back.
 * Moving the slider writes the volume to the route, and the destructor drops the two route
 * connections.
 */
#include "hearing/screens/flow/HTSetVolumeViewController.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

#include "hearing/HearingOutputCheck.h"
#include "hearing/screens/flow/HTScreenLayout.h"
#include "platform/audio/routes/AudioOutputRoute.h"
#include "platform/foundation/Localization.h"
#include "ui/ColorPalette.h"
#include "ui/ImageAssets.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

Q_LOGGING_CATEGORY(lcHearingVolume, "sonarium.hearing.volume")

namespace {
constexpr int kVolumeStateIconSide = 56;
constexpr QSizeF kVolumeFrameSize(240, 48);

// The groove and the handle border take kSliderTint, while the filled part left of the handle is a
// fixed red.
QString volumeSliderStyle()
{
    const QString tint = ColorPalette::hexString(ColorPalette::colorWithHex(HTSetVolumeViewController::kSliderTint));
    return QStringLiteral("QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: %1; }"
                          "QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: #CA3947; }"
                          "QSlider::handle:horizontal { width: 26px; height: 26px; margin: -11px 0; border-radius: 13px;"
                          " background: #FFFFFF; border: 1px solid %1; }")
        .arg(tint);
}
}  // namespace

HTSetVolumeViewController::~HTSetVolumeViewController()
{
    // Drops the two route connections stored in viewDidLoad.
    disconnect(volumeObserver_);
    disconnect(muteObserver_);
}

int HTSetVolumeViewController::volumePercent(float volume)
{
    // Both static helpers pass straight through to HearingOutputCheck, so the percent rule and the
    // window are defined there.
    return HearingOutputCheck::volumePercent(volume);
}

bool HTSetVolumeViewController::isVolumeInWindow(float volume)
{
    return HearingOutputCheck::isVolumeInWindow(volume);
}

void HTSetVolumeViewController::loadView()
{
    HTHeadphoneStepViewController::loadView();
    ivState_ = new ImageView(view());
    ivState_->setFixedHeight(kVolumeStateIconSide);
    lblMuted_ = new Label(view());
    lblMuted_->setTextAlignment(Qt::AlignCenter);
    lblMuted_->setFont(AppFonts::gothamBoldFontWithSize(15));
    lblMuted_->setTextColor(PaletteColor(ColorPalette::redText()));
    // Its room stays while it is hidden, so the slider does not jump when the output is muted.
    QSizePolicy keepRoom = lblMuted_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lblMuted_->setSizePolicy(keepRoom);
    lblMuted_->hide();
    ivFrame_ = new ImageView(view());
    ivFrame_->setFixedHeight(int(kVolumeFrameSize.height()));
    vVolumeHolder_ = new QWidget(view());
    auto* holder = new QVBoxLayout(vVolumeHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    volumeSlider_ = new QSlider(Qt::Horizontal, vVolumeHolder_);
    // The range 0 to kSliderSteps maps to volumes 0 to 1 in steps of 0.001.
    volumeSlider_->setRange(0, kSliderSteps);
    volumeSlider_->setStyleSheet(volumeSliderStyle());
    volumeSlider_->setFixedHeight(36);
    volumeSlider_->setCursor(Qt::PointingHandCursor);
    holder->addWidget(volumeSlider_);

    contentArea()->addStretch(1);
    contentArea()->addWidget(ivState_);
    contentArea()->addSpacing(8);
    contentArea()->addWidget(lblMuted_);
    contentArea()->addSpacing(8);
    contentArea()->addWidget(ivFrame_);
    contentArea()->addWidget(vVolumeHolder_);
    contentArea()->addStretch(2);
}

void HTSetVolumeViewController::viewDidLoad()
{
    HTHeadphoneStepViewController::viewDidLoad();
    setTitleText(Localization::localizedString(QStringLiteral("hearTestSetVolume")));
    lblMuted_->setText(Localization::localizedString(QStringLiteral("hearing_test.volume.muted")));
    showOption(btnOption1(), QStringLiteral("hearTestContinue"));
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithOwnHeadphones(kGoNextSegue); });

    const std::shared_ptr<AudioOutputRoute> route = AudioOutputRoute::shared();
    // Paints the current state before any signal arrives, so continue and the images start out
    // right.
    volumeChangedToValue(route->outputVolume());
    volumeObserver_ = connect(route.get(), &AudioOutputRoute::outputVolumeChanged, this,
                              &HTSetVolumeViewController::outputVolumeDidChange);
    // Mute changes go to the same slot, since volumeChangedToValue reads the mute state itself.
    muteObserver_ = connect(route.get(), &AudioOutputRoute::outputMutedChanged, this,
                            &HTSetVolumeViewController::outputVolumeDidChange);
    connect(volumeSlider_, &QSlider::valueChanged, this, [](int value) {
        // Example: slider value 500 sets volume 0.5. The route's change signal then repaints the
        // page, and the slider update made there is blocked, so the two do not feed each other.
        AudioOutputRoute::shared()->setOutputVolume(float(value) / float(kSliderSteps));
    });
}

void HTSetVolumeViewController::outputVolumeDidChange()
{
    const float volume = AudioOutputRoute::shared()->outputVolume();
    qCDebug(lcHearingVolume, "volume %0.2f", double(volume));
    volumeChangedToValue(volume);
}

void HTSetVolumeViewController::volumeChangedToValue(float volume)
{
    // A muted output plays nothing at any volume.
    const bool muted = AudioOutputRoute::shared()->outputMuted();
    const bool inWindow = isVolumeInWindow(volume) && !muted;
    lblMuted_->setVisible(muted);
    // The names are stored so that stateImageName and frameImageName report what is shown.
    stateImageName_ = inWindow ? QStringLiteral("tickLogo") : QStringLiteral("warningLogo");
    frameImageName_ = inWindow ? QStringLiteral("volumeFrameLogo") : QStringLiteral("volumeTargetLogo");
    const QColor tint = inWindow ? ColorPalette::colorWithHex(0x98C85C) : ColorPalette::redText();
    ivState_->setImage(ImageAssets::tinted(
        ImageAssets::imageNamed(stateImageName_, QSizeF(kVolumeStateIconSide, kVolumeStateIconSide)), tint));
    ivFrame_->setImage(ImageAssets::tinted(ImageAssets::imageNamed(frameImageName_, kVolumeFrameSize),
                                           ColorPalette::colorWithHex(kSliderTint)));
    // Continue is on only for an in-window volume on an unmuted output.
    setOptionEnabled(btnOption1(), inWindow);
    // The slider shows the volume without sending it back to the output.
    const QSignalBlocker quiet(volumeSlider_);
    // Rounds to the nearest step: volume 0.5004 gives 500.4, which shows as 500.
    volumeSlider_->setValue(int(std::lround(double(volume) * kSliderSteps)));
}
