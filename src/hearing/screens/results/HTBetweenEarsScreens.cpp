/*
 * Builds two pages of the hearing test: the page between the ears and the page after the tones.
 * Each viewDidLoad runs the base setup, embeds an ear step bar at the page's stepNumber, sets the
 * title, adds a stretching picture, then shows and wires the buttons. When the remote switch asks
 * for it, the way back is also removed. The button on the finished page asks HTAfterTestSteps for
 * the next step, then either follows a segue or exports silently and ends the flow.
 */
#include "hearing/screens/results/HTBetweenEarsScreens.h"

#include <QBoxLayout>

#include "services/Localised.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "hearing/HearingTestNotificationManager.h"
#include "hearing/UserInfoModel.h"
#include "hearing/UserTestController.h"
#include "hearing/screens/flow/HearTestStepBars.h"
#include "hearing/screens/results/HTAfterTestSteps.h"
#include "platform/views/NavigationController.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

namespace {

/// With the remote switch on, the page offers no way back: an empty left item, no back button.
void hideBackButtonWhenAsked(ViewController* screen)
{
    // The remote flag is read each time a page loads.
    if (!RemoteFeatureFlags::getHideInTestBackButton())
        return;
    // An empty widget replaces the left item, so no tappable item shows there.
    screen->navigationItem().setLeftBarButtonWidget(new QWidget());
    screen->navigationItem().setHidesBackButton(true);
}

ViewController* embedEarBar(HTBaseIntroViewController* screen, int step)
{
    auto* bar = new HearTestTopStepBarViewController();
    screen->embedStepBar(bar, step);
    return bar;
}

ImageView* betweenEarsPicture(QWidget* parent, const QString& name)
{
    auto* picture = new ImageView(parent);
    // The image is requested at 96×134 and tinted with the palette's "brandRed" token, which is
    // resolved when the picture is built.
    picture->setImage(ImageAssets::tinted(ImageAssets::imageNamed(name, QSizeF(96, 134)),
                                          PaletteColor::named(QStringLiteral("brandRed")).resolved()));
    // The height bounds let the layout shrink or grow the picture between 90 and 200.
    picture->setMinimumHeight(90);
    picture->setMaximumHeight(200);
    return picture;
}

}  // namespace

LetsTestRightEarViewController::LetsTestRightEarViewController(QObject* parent) : HTBaseIntroViewController(parent) {}

void LetsTestRightEarViewController::setUserTestController(std::shared_ptr<UserTestController> controller)
{
    userTestController_ = std::move(controller);
}

void LetsTestRightEarViewController::viewDidLoad()
{
    // The base setup must run first, because lblTitle(), contentArea() and the buttons only exist
    // once the view is loaded.
    HTBaseIntroViewController::viewDidLoad();
    stepBar_ = embedEarBar(this, stepNumber());
    setTitleText(localised(QStringLiteral("letsTestRightEar")));
    lblTitle()->setTextVerticalAlignment(Label::VerticalAlignmentTop);
    // Stretch 1 lets the picture take the spare height between the title and the buttons.
    contentArea()->addWidget(betweenEarsPicture(view(), QStringLiteral("htRightEar")), 1);
    showOption(btnGoNext(), QStringLiteral("hearing_test.start_right_ear"));
    showOption(btnRestart(), QStringLiteral("restartTest"));
    connect(btnGoNext(), &QAbstractButton::clicked, this, &LetsTestRightEarViewController::startRightEarTestAction);
    connect(btnRestart(), &QAbstractButton::clicked, this, &LetsTestRightEarViewController::restartTest);
    hideBackButtonWhenAsked(this);
}

void LetsTestRightEarViewController::restartTest()
{
    // Only this page is popped, returning to the page below it; outside a navigation controller
    // the tap does nothing.
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void LetsTestRightEarViewController::startRightEarTestAction()
{
    // Without a controller set through setUserTestController, the tap does nothing.
    if (userTestController_)
        userTestController_->startRightEarTest();
}

TestFinishedViewController::TestFinishedViewController(QObject* parent) : HTBaseIntroViewController(parent) {}

void TestFinishedViewController::setUserTestController(std::shared_ptr<UserTestController> controller)
{
    userTestController_ = std::move(controller);
}

void TestFinishedViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    // The event is logged each time this page's view loads.
    snmEventTracer::addEvent(QStringLiteral("Test finished"));
    stepBar_ = embedEarBar(this, stepNumber());
    setTitleText(localised(QStringLiteral("testFinished")));
    lblTitle()->setTextVerticalAlignment(Label::VerticalAlignmentTop);
    contentArea()->addWidget(betweenEarsPicture(view(), QStringLiteral("circleLoaderBackgroundLogo")), 1);
    // Pending question notifications are cleared once both ears are done.
    HearingTestNotificationManager::removeAllQuestionNotifications();
    showOption(btnOption1(), QStringLiteral("hearing_test.see_results"));
    connect(btnOption1(), &QAbstractButton::clicked, this, &TestFinishedViewController::goNextAction);
    hideBackButtonWhenAsked(this);
}

void TestFinishedViewController::goNextAction()
{
    using namespace HTAfterTestSteps;
    // For example, with a stored year of birth, an audiogram permission never asked and the
    // adaptation flag on, the next step is AdaptationPath, which follows the
    // "headphonesAdaptation" segue.
    const Next next = afterTestFinished(*UserInfoModel::loadUserInfo(), shouldShowExportScreen(),
                                        RemoteFeatureFlags::headphonesAdaptationLogicEnabled());
    if (next != Next::ExportSilentlyAndEnd) {
        performSegueWithIdentifier(segueFor(next), this);
        return;
    }
    // The export runs without a callback, and the flow ends without waiting for it.
    exportLastTestAudiogram({});
    // Outside a hearing-test container that can end the flow, the page falls back to the "goNext"
    // segue.
    if (!endFlow(this))
        performSegueWithIdentifier(QString::fromLatin1(kGoNextSegue), this);
}
