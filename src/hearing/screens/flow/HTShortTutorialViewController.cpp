/*
 * Shows the short tutorial before the test proper. loadView adds the hand picture, viewDidLoad
 * fills the text and adds a disabled start button, and viewDidAppear switches that button on.
 * startTest ignores taps unless this screen is on top and falls back to a default headphone
 * description. It refuses one-channel outputs with an alert, then hands the container to a new
 * UserTestController.
 */
#include "hearing/screens/flow/HTShortTutorialViewController.h"

#include <QBoxLayout>

#include "hearing/UserTestController.h"
#include "platform/foundation/Localization.h"
#include "platform/audio/routes/AudioOutputRoute.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "ui/ColorPalette.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"

namespace {
constexpr int kTutorialLogoSide = 120;
}

void HTShortTutorialViewController::loadView()
{
    HTHeadphoneStepViewController::loadView();
    ivLogo_ = new ImageView(view());
    ivLogo_->setImage(ImageAssets::tinted(
        ImageAssets::imageNamed(QStringLiteral("tutorialHandLogo"), QSizeF(kTutorialLogoSide, kTutorialLogoSide)),
        PaletteColor::named(QStringLiteral("brandRed")).resolved()));
    // With stretch 1 the picture takes the free height. Without headphones it is hidden, and
    // viewDidLoad adds an equal stretch in its place.
    contentArea()->addWidget(ivLogo_, 1);
}

void HTShortTutorialViewController::viewDidLoad()
{
    HTHeadphoneStepViewController::viewDidLoad();
    QString description = Localization::localizedString(QStringLiteral("hearTestShortTutorialDescription"));
    if (headphonesDescription() && headphonesDescription()->headphoneType() == HTHeadphonesDescription::NoHeadphones) {
        ivLogo_->hide();
        // Without headphones the extra both-ears text comes first, separated from the tutorial
        // text by a blank line.
        description = QStringLiteral("%1\n\n%2").arg(
            Localization::localizedString(QStringLiteral("hearing_test.two_ears_test.test_preparing.additional_description")),
            description);
        contentArea()->addStretch(1);
    }
    setTitleText(Localization::localizedString(QStringLiteral("hearTestShortTutorialTitle")));
    LabelText::setTextWithLineSpacing(*lblDescription(), description, 6);
    lblDescription()->show();
    showOption(btnOption1(), QStringLiteral("hearTestStartTest"));
    // The button stays off until viewDidAppear, so a tap during the incoming animation starts
    // nothing.
    btnOption1()->setEnabled(false);
    connect(btnOption1(), &QAbstractButton::clicked, this, &HTShortTutorialViewController::startTest);
}

void HTShortTutorialViewController::viewDidAppear(bool animated)
{
    HTHeadphoneStepViewController::viewDidAppear(animated);
    btnOption1()->setEnabled(true);
}

void HTShortTutorialViewController::startTest()
{
    // One test per tap: a second click while the ear screen comes in would start a second flow.
    NavigationController* container = navigationController();
    if (!container || container->topViewController() != this)
        return;
    auto headphones = headphonesDescription();
    // With no stored description, a default-constructed one is used.
    if (!headphones)
        headphones = std::make_shared<HTHeadphonesDescription>();
    // One channel (a headset's call profile) plays the other ear's tone into both ears.
    if (headphones->headphoneType() != HTHeadphonesDescription::NoHeadphones
        && AudioOutputRoute::shared()->outputChannelCount() == 1) {
        auto* alert = new AlertController(Localization::localizedString(QStringLiteral("hearing_test.mono_output.title")),
                                          Localization::localizedString(QStringLiteral("hearing_test.mono_output.message")),
                                          AlertController::Style::Alert);
        // The alert's only action has no handler, so the user stays on this screen.
        alert->addAction({Localization::localizedString(QStringLiteral("Ok")), AlertAction::Style::Default, {}});
        presentViewController(alert, true);
        return;
    }
    btnOption1()->setEnabled(false);  // on again when the screen shows again
    UserTestController::create()->startTestWithNavigationController(container, headphones);
}
