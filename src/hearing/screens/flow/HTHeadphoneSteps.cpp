/*
 * Builds the headphone-choice screens of the preparation flow and passes the chosen headphones on
 * to the next screen. A screen picks a description with performSegueWithHeadphones (a new one of a
 * given type) or performSegueWithOwnHeadphones (the one it received), which stores it in
 * outgoing_; prepareForSegue then gives it to a destination that holds descriptions and clears it.
 * While the connect screen is shown it checks the audio route on a timer and enables continue only
 * when the route counts as external. The choice screens style their option buttons as equal
 * choices and link each to a segue. The other-headphones screen writes the typed name into the
 * description before going on.
 */
#include "hearing/screens/flow/HTHeadphoneSteps.h"

#include <QBoxLayout>
#include <QTimer>

#include "services/RemoteFeatureFlags.h"
#include "services/Utils.h"
#include "engine/capture/AudioSessionService.h"
#include "hearing/screens/flow/HTScreenLayout.h"
#include "platform/audio/routes/AudioOutputRoute.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/Storyboard.h"
#include "platform/views/ViewTools.h"
#include "ui/AttributedString.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/StyledViews.h"

namespace {
// Side of the square headphones image, 150 by 150.
constexpr int kConnectDeviceSide = 150;

void titleOptionsInGrey(std::initializer_list<PBStyledButton*> buttons)
{
    // Overrides whatever title colour useOptionsAsChoices copied from btnOption2.
    for (PBStyledButton* button : buttons)
        button->setTitleColor(PaletteColor(ColorPalette::colorWithHex(HTScreenLayout::optionTitleColor())));
}
}  // namespace

// --- description hand-over ---------------------------------------------------------------------

void HTHeadphoneStepViewController::performSegueWithHeadphones(const char* segue, qint32 headphoneType)
{
    // The new description is held only until the next prepareForSegue.
    outgoing_ = std::make_shared<HTHeadphonesDescription>(headphoneType);
    performSegueWithIdentifier(QString::fromLatin1(segue));
}

void HTHeadphoneStepViewController::performSegueWithOwnHeadphones(const char* segue)
{
    // Forwards the description this screen received; when it is null the destination gets nothing.
    outgoing_ = description_;
    performSegueWithIdentifier(QString::fromLatin1(segue));
}

void HTHeadphoneStepViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender)
{
    HTTopStepBarViewController::prepareForSegue(segue, sender);
    // A destination gets a description only if it implements the holder interface and one was
    // chosen.
    if (auto* next = dynamic_cast<HTHeadphonesDescriptionHolder*>(segue.destinationViewController()); next && outgoing_)
        next->setHeadphonesDescription(outgoing_);
    // Cleared after every segue, so a later segue made with performSegueWithIdentifier directly
    // carries no stale description.
    outgoing_.reset();
}

// --- connect earphones -------------------------------------------------------------------------

bool HTConnectEarphonesViewController::headphonesConnected()
{
    // The port types of the available inputs and the current outputs decide together whether an
    // external output is in use.
    QStringList inputTypes;
    for (const AudioSessionPortDescription& input : AudioRouteSession::shared()->availableInputs())
        inputTypes.append(input.portType);
    return Utils::usingExternalOutput(AudioOutputRoute::shared()->currentOutputPortTypes(), inputTypes);
}

void HTConnectEarphonesViewController::loadView()
{
    HTHeadphoneStepViewController::loadView();
    ivDevice_ = new ImageView(view());
    ivDevice_->setImage(ImageAssets::tinted(
        ImageAssets::imageNamed(QStringLiteral("headphonesDevice"), QSizeF(kConnectDeviceSide, kConnectDeviceSide)),
        ColorPalette::colorWithHex(HTScreenLayout::kOptionTitleColor)));
    // Stretch 1 lets the image take the spare height above the buttons.
    contentArea()->addWidget(ivDevice_, 1);

    // The test without headphones sits under continue as an underlined text in its own holder.
    option2Container_ = new QWidget(view());
    auto* holder = new QVBoxLayout(option2Container_);
    holder->setContentsMargins(0, 0, 0, 0);
    PBStyledButton* withoutHeadphones = btnOption2();
    buttonArea()->removeWidget(withoutHeadphones);
    withoutHeadphones->setParent(option2Container_);
    // With no border and an empty background the button reads as text.
    withoutHeadphones->setBorderWidth(0);
    withoutHeadphones->setBackgroundColor(PaletteColor());
    holder->addWidget(withoutHeadphones);
    buttonArea()->addWidget(option2Container_);
}

void HTConnectEarphonesViewController::viewDidLoad()
{
    HTHeadphoneStepViewController::viewDidLoad();
    setTitleText(Localization::localizedString(QStringLiteral("hearTestConnectEarphonesTitle")));
    showOption(btnOption1(), QStringLiteral("hearTestContinue"));
    // Continue starts disabled until the first route check enables it.
    setOptionEnabled(btnOption1(), false);
    ViewTools::setAlpha(option2Container_, 0.9);
    // Sets up the audio session for playback before any route is read.
    AudioSessionService::sharedService().setupSessionForPlayback();
    // Without the remote flag the no-headphones choice is hidden.
    option2Container_->setVisible(RemoteFeatureFlags::twoEarsHearTestAvailable());

    PBStyledButton* withoutHeadphones = btnOption2();
    QFont underlined = withoutHeadphones->titleLabel()->font();
    underlined.setUnderline(true);
    TextAttributes attributes;
    attributes.font = underlined;
    attributes.color = withoutHeadphones->titleColor();
    // The underline is added to the button's current font and colour, so the text keeps its style.
    withoutHeadphones->setAttributedTitle(
        AttributedString(Localization::localizedString(QStringLiteral("hearing_test.two_ears_test.title")), attributes));
    withoutHeadphones->show();

    // Continue carries no description, since outgoing_ is empty here.
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithIdentifier(QString::fromLatin1(kGoNextSegue)); });
    connect(withoutHeadphones, &QAbstractButton::clicked, this, &HTConnectEarphonesViewController::testWithoutHeadphones);
}

void HTConnectEarphonesViewController::viewDidAppear(bool animated)
{
    HTHeadphoneStepViewController::viewDidAppear(animated);
    // Deleting the previous timer keeps repeated appearances from stacking timers; deleting null
    // does nothing.
    delete timer_;
    timer_ = new QTimer(this);
    timer_->setInterval(kRouteCheckIntervalMs);
    timer_->callOnTimeout(this, &HTConnectEarphonesViewController::audioSessionRouteChanged);
    timer_->start();
    // Checks once at once so the buttons are right before the first interval ends.
    audioSessionRouteChanged();
}

void HTConnectEarphonesViewController::viewDidDisappear(bool animated)
{
    HTHeadphoneStepViewController::viewDidDisappear(animated);
    // Polling stops while the screen is hidden.
    delete timer_;
    timer_ = nullptr;
}

void HTConnectEarphonesViewController::audioSessionRouteChanged()
{
    QPointer<HTConnectEarphonesViewController> self(this);
    // The check runs on the main queue; the QPointer skips it if the screen was destroyed before
    // it runs.
    MainQueue::async([self] {
        if (self)
            self->applyRoute(headphonesConnected());
    });
}

void HTConnectEarphonesViewController::applyRoute(bool connected)
{
    // Connected: continue is enabled at alpha 1, the alternative is disabled and its holder is at
    // 0.6. Not connected: continue is disabled at 0.5, the alternative is enabled and its holder
    // is at 0.9.
    setOptionEnabled(btnOption1(), connected);
    btnOption2()->setEnabled(!connected);
    ViewTools::setAlpha(option2Container_, connected ? 0.6 : 0.9);
}

void HTConnectEarphonesViewController::testWithoutHeadphones()
{
    performSegueWithHeadphones(kNoHeadphonesSegue, HTHeadphonesDescription::NoHeadphones);
}

// --- headphone type ----------------------------------------------------------------------------

void HTChooseHeadphonesTypeViewController::viewDidLoad()
{
    HTHeadphoneStepViewController::viewDidLoad();
    setTitleText(Localization::localizedString(QStringLiteral("hearTestChooseHeadphonesTitle")),
                 Localization::localizedString(QStringLiteral("hearTestChooseHeadphonesDescription")));
    // Styled as choices before the titles and grey colour are set, so neither is overwritten.
    useOptionsAsChoices();
    showOption(btnOption1(), QStringLiteral("hearTestChooseHeadphonesInEar"));
    showOption(btnOption2(), QStringLiteral("hearTestChooseHeadphonesOnEar"));
    titleOptionsInGrey({btnOption1(), btnOption2()});
    // Fills the empty content area so the choices stay at the bottom.
    contentArea()->addStretch(1);
    // In-ear leads on without a description; on-ear carries an OnEar one.
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithIdentifier(QString::fromLatin1(kInEarSegue)); });
    connect(btnOption2(), &QAbstractButton::clicked, this,
            [this] { performSegueWithHeadphones(kOnEarSegue, HTHeadphonesDescription::OnEar); });
}

// --- in-ear kind -------------------------------------------------------------------------------

void HTChooseInEarTypeViewController::viewDidLoad()
{
    HTHeadphoneStepViewController::viewDidLoad();
    setTitleText(Localization::localizedString(QStringLiteral("hearTestChooseHeadphonesTitle")),
                 Localization::localizedString(QStringLiteral("hearTestChooseHeadphonesDescription")));
    useOptionsAsChoices();
    showOption(btnOption1(), QStringLiteral("hearTestChooseHeadphonesEarpods"));
    showOption(btnOption2(), QStringLiteral("hearTestChooseHeadphonesOther"));
    titleOptionsInGrey({btnOption1(), btnOption2()});
    contentArea()->addStretch(1);
    // EarPods goes on with no description; another in-ear kind carries an Other one.
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithIdentifier(QString::fromLatin1(kGoNextSegue)); });
    connect(btnOption2(), &QAbstractButton::clicked, this,
            [this] { performSegueWithHeadphones(kOtherSegue, HTHeadphonesDescription::Other); });
}

// --- Apple models ------------------------------------------------------------------------------

void HTChooseAppleHeadphonesViewController::viewDidLoad()
{
    HTHeadphoneStepViewController::viewDidLoad();
    setTitleText(Localization::localizedString(QStringLiteral("hearTestChooseHeadphonesTitle")),
                 Localization::localizedString(QStringLiteral("hearTestChooseHeadphonesDescription")));
    useOptionsAsChoices();
    showOption(btnOption1(), QStringLiteral("hearTestChooseHeadphonesAirpodsPro"));
    showOption(btnOption2(), QStringLiteral("hearTestChooseHeadphonesAirpods"));
    showOption(btnOption3(), QStringLiteral("hearTestChooseHeadphonesEarpods"));
    titleOptionsInGrey({btnOption1(), btnOption2(), btnOption3()});
    contentArea()->addStretch(1);
    // All three models take the same segue and differ only in the description type they carry.
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithHeadphones(kGoNextSegue, HTHeadphonesDescription::AirPodsPro); });
    connect(btnOption2(), &QAbstractButton::clicked, this,
            [this] { performSegueWithHeadphones(kGoNextSegue, HTHeadphonesDescription::AirPods); });
    connect(btnOption3(), &QAbstractButton::clicked, this,
            [this] { performSegueWithHeadphones(kGoNextSegue, HTHeadphonesDescription::EarPods); });
}

// --- other headphones --------------------------------------------------------------------------

void HTSetOtherHeadphonesViewController::loadView()
{
    HTHeadphoneStepViewController::loadView();
    tfHeadphonesName_ = new PBStyledTextField(view());
    tfHeadphonesName_->setFixedHeight(HTScreenLayout::kButtonHeight);
    tfHeadphonesName_->setFont(AppFonts::gothamBookFontWithSize(17));
    contentArea()->addSpacing(12);
    contentArea()->addWidget(tfHeadphonesName_);
    contentArea()->addStretch(1);
}

void HTSetOtherHeadphonesViewController::viewDidLoad()
{
    HTHeadphoneStepViewController::viewDidLoad();
    setTitleText(Localization::localizedString(QStringLiteral("hearTestChooseHeadphonesTitle")),
                 Localization::localizedString(QStringLiteral("hearTestChooseHeadphonesDescription")));
    tfHeadphonesName_->setPlaceholderText(Localization::localizedString(QStringLiteral("Unknown")));
    showOption(btnOption1(), QStringLiteral("hearTestContinue"));
    connect(btnOption1(), &QAbstractButton::clicked, this, &HTSetOtherHeadphonesViewController::goNextAction);
    // Return only drops focus; it does not go to the next screen.
    connect(tfHeadphonesName_, &QLineEdit::returnPressed, view(), [this] { tfHeadphonesName_->clearFocus(); });
}

void HTSetOtherHeadphonesViewController::goNextAction()
{
    // A received description is kept, type included, and only its name is set; the change reaches
    // every holder of that shared object. Without one, a new Other description is made.
    auto description = headphonesDescription() ? headphonesDescription()
                                               : std::make_shared<HTHeadphonesDescription>(HTHeadphonesDescription::Other);
    description->setOtherName(tfHeadphonesName_->text());
    setHeadphonesDescription(description);
    performSegueWithOwnHeadphones(kGoNextSegue);
}
