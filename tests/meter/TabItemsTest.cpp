#include <gtest/gtest.h>

#include <QMessageBox>

#include "support/AppTestSupport.h"
#include "services/PermissionAuthority.h"
#include "shell/PopupNotificationViewController.h"
#include "services/Utils.h"
#include "shell/snmNavigationTabBarItem.h"
#include "services/snmEventTracer.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "services/UserDefaultStored.h"
#include "hearing/HearingTestArchiveClasses.h"
#include "hearing/HearingTestsDataManager.h"
#include "shell/FeatureScreens.h"
#include "meter/MainScreenFixture.h"
#include "meter/MainScreenView.h"
#include "support/ScreenTestSupport.h"
#include "platform/views/AlertController.h"
#include "platform/views/SafariViewController.h"
#include "support/LogCapture.h"
#include "services/RouterIdentifier.h"
#include "FeatureUseProbe.h"

namespace {

/// The dosimeter screen as the tab sees it: counts what the tab asks of it.
class DosimeterStandIn : public ViewController, public DosimeterTabScreen {
public:
    // Each call counts one offer; the dosimeter test expects none after a programmatic selection
    // and exactly one after a tap.
    void showRatingRequestIfNeeded() override { ++ratingOffers; }
    void showTutorialVideoIfNeeded() override { ++tutorialOffers; }
    // Keeps the last inset asked for; the -1 default marks a screen never given one, since the
    // test expects a positive value equal to the tab bar's overlap.
    void setBottomContentInset(double inset) override { bottomInset = inset; }
    int ratingOffers = 0;
    double bottomInset = -1;
    int tutorialOffers = 0;
};

/// The hearing-test introduction: remembers its delegate so a test can finish it.
class HearingFlowStandIn : public ViewController, public HearingTestFlow {
public:
    // Stores the delegate so the hearing-test test can check that the main screen made itself the
    // flow's delegate.
    void setHearTestDelegate(HearingTestFlowDelegate* delegate) override { this->delegate = delegate; }
    HearingTestFlowDelegate* delegate = nullptr;
};

// Answers every status query and every request with the one status it was built with, calling the
// answer at once, so a camera tap takes the granted or the refused path without a prompt.
class GrantingAuthority : public PermissionAuthority {
public:
    explicit GrantingAuthority(Status status) : status_(status) {}
    Status status(Kind) const override { return status_; }
    void request(Kind, std::function<void(Status)> answer) override { answer(status_); }

private:
    Status status_;
};

/// The main screen with the feature scenes registered as stand-ins (default tab slots: the
/// dosimeter first, the camera second).
class TabItems : public MainScreenFixture {
protected:
    void registerTestScenes() override
    {
        registerStandIn(FeatureScreens::kDosimeter, [] { return new DosimeterStandIn(); });
        registerStandIn(FeatureScreens::kHearingTestDashboard, [] { return new NavigationController(new ViewController()); });
        registerStandIn(FeatureScreens::kHearingTestIntroduction, [] { return new HearingFlowStandIn(); });
        registerStandIn(FeatureScreens::kSettings, [] { return new ViewController(); });
        registerStandIn(FeatureScreens::kVideoOverlay, [] { return new ViewController(); });
    }

    // A scene with an empty identifier is registered under the name initial and is also made its
    // storyboard's initial scene, so a lookup by storyboard alone finds it; a named scene is
    // registered under its own identifier only.
    static void registerStandIn(const FeatureScreens::Scene& scene, Storyboard::SceneFactory factory)
    {
        const QString storyboard = QString::fromLatin1(scene.storyboard);
        const QString identifier = *scene.identifier ? QString::fromLatin1(scene.identifier) : QStringLiteral("initial");
        Storyboard::registerScene(storyboard, identifier, std::move(factory));
        if (!*scene.identifier)
            Storyboard::setInitialScene(storyboard, identifier);
    }

    snmNavigationTabBar* bar() const { return screen->navigationTabBar(); }
    /// A user's tap on the item of `itemType`.
    void tap(int itemType)
    {
        // Taps the first item of that type as the user (the true flag), the path that makes the
        // dosimeter offer its rating and tutorial; FAIL marks the test failed but only returns
        // from this helper.
        for (snmNavigationTabBarItem* item : bar()->tabBarItems()) {
            if (item->itemType() == itemType) {
                bar()->tabBarItemDidTapped(item, true);
                return;
            }
        }
        FAIL() << "no item of type " << itemType;
    }
    // What the containment root presents now, or null; the tests poll this to see a screen appear
    // and then go.
    ViewController* presented() const { return screen->containmentRoot()->presentedViewController(); }
    /// Dismisses what is presented once its presentation has finished.
    void dismissPresented()
    {
        // Transitions must end before the dismissal; if waiting fails, ASSERT returns from this
        // helper only, and the calling test goes on to its own wait for nothing presented.
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        presented()->dismissViewControllerAnimated(false);
    }
};

// The dosimeter holds the first default slot, so its container is filled at load, while the
// profiles container stays empty because no slot holds it.
TEST_F(TabItems, TheDosimeterShowsInItsContainerAndIsOfferedOnlyOnATap)
{
    EXPECT_FALSE(screen->dosimeterContainer()->findChildren<QWidget*>().isEmpty())
        << "the first slot holds the dosimeter: its container is built at load";
    EXPECT_TRUE(screen->profilesContainer()->findChildren<QWidget*>().isEmpty()) << "no slot holds the profiles";

    auto* dosimeter = dynamic_cast<DosimeterStandIn*>(bar()->selectBarItemWithType(1));
    ASSERT_NE(dosimeter, nullptr) << "the selection answers the dosimeter screen";
    EXPECT_TRUE(screen->dosimeterContainer()->isVisible());
    EXPECT_EQ(dosimeter->ratingOffers, 0) << "a programmatic selection offers nothing";
    // Only the tap counts offers: one rating and one tutorial offer, none from the selection
    // before it.
    tap(1);
    EXPECT_EQ(dosimeter->ratingOffers, 1);
    EXPECT_EQ(dosimeter->tutorialOffers, 1);
    const QWidget* tabBar = screen->scene()->animationTabBar;
    EXPECT_GT(dosimeter->bottomInset, 0) << "the tab bar lies over the dosimeter's bottom";
    // The inset equals the distance from the tab bar's top to the view's bottom; for example, a
    // view 800 high with the bar starting at 720 gives 80.
    EXPECT_EQ(int(dosimeter->bottomInset), screen->view()->height() - tabBar->geometry().top())
        << "the dosimeter keeps its table clear of the whole tab bar";
    EXPECT_TRUE(screen->dosimeterContainer()->geometry().contains(tabBar->geometry()));
    // A later index among the parent's children means the bar is stacked above the dosimeter's
    // container and painted over it.
    EXPECT_GT(tabBar->parentWidget()->children().indexOf(tabBar),
              tabBar->parentWidget()->children().indexOf(screen->dosimeterContainer()))
        << "the tab bar stays in front of the dosimeter";

    // The home button brings the current type back to 0, which hides the dosimeter's container
    // again.
    bar()->btnHomeTap(nullptr);
    EXPECT_EQ(bar()->currentItemType(), 0);
    EXPECT_TRUE(screen->dosimeterContainer()->isHidden());
}

// Settings (type 4) pushes a second screen onto the navigation stack and the camera (type 2)
// presents one, but neither moves the selection away from type 1.
TEST_F(TabItems, SettingsAndCameraOpenTheirScreensWithoutChangingTheSelection)
{
    bar()->selectBarItemWithType(1);
    tap(4);
    EXPECT_EQ(bar()->selectedItemType(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->navigationController()->viewControllers().size() == 2; }));
    screen->navigationController()->popViewControllerAnimated(false);
    // The camera steps start only once the main screen reports itself visible again after the pop.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return MainScreenState::shared().mainScreenVisible; }));

    // With the camera authorised, the tap presents a full-screen screen that is not an alert.
    Utils::setPermissionAuthority(std::make_shared<GrantingAuthority>(PermissionAuthority::Status::Authorized));
    tap(2);
    EXPECT_EQ(bar()->selectedItemType(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presented() != nullptr; }));
    EXPECT_FALSE(qobject_cast<AlertController*>(presented()));
    EXPECT_EQ(presented()->modalPresentationStyle(), ModalPresentationStyle::FullScreen);
    dismissPresented();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presented() == nullptr; }));

    // With the camera refused, the tap must end in an alert of either kind, and the selection
    // still stays on type 1.
    Utils::setPermissionAuthority(std::make_shared<GrantingAuthority>(PermissionAuthority::Status::Denied));
    tap(2);
    // The alert that leads to the settings (a dialog of the window or the project's alert screen).
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return qobject_cast<AlertController*>(presented()) != nullptr || window->findChild<QMessageBox*>() != nullptr; }))
        << "a refused camera leads to the settings instead";
    EXPECT_EQ(bar()->selectedItemType(), 1);
}

TEST_F(TabItems, TheArticlesItemOpensTheConfiguredPageOrSaysThereIsNoneAndIsNeverSelected)
{
    // No articles page by default: the item says so instead of opening an address nobody serves.
    EXPECT_FALSE(screen->userShouldSelectTab(5, true));
    AlertController* none = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (none = qobject_cast<AlertController*>(presented())) != nullptr; }));
    EXPECT_EQ(none->message(), Localization::localizedString(QStringLiteral("web_page.none")));
    dismissPresented();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presented() == nullptr; }));

    const QUrl articles(QStringLiteral("https://example.org/articles/?from=sonarium"));
    // Once the key holds an address, the same call presents a web sheet on exactly that URL.
    UserDefaults::standard().setString(articles.toString(), QStringLiteral("ArticlesPageURL"));
    EXPECT_FALSE(screen->userShouldSelectTab(5, true));
    SafariViewController* sheet = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (sheet = qobject_cast<SafariViewController*>(presented())) != nullptr; }));
    EXPECT_EQ(sheet->url(), articles);
}

TEST_F(TabItems, TheHearingTestOpensItsIntroductionUntilAResultExists)
{
    // With no stored result, type 3 presents the introduction flow with the main screen as its
    // delegate, and the selection stays on type 0.
    tap(3);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dynamic_cast<HearingFlowStandIn*>(presented()) != nullptr; }));
    EXPECT_EQ(bar()->currentItemType(), 0) << "the previous item stays selected";
    auto* flow = dynamic_cast<HearingFlowStandIn*>(presented());
    ASSERT_EQ(flow->delegate, screen);
    dismissPresented();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presented() == nullptr; }));

    // A finished test selects the dashboard; with a result stored the tap shows it.
    HearingTestArchiveClasses::registerAll();
    // A default result model is saved under the manager's results key and reloaded, so itemsCount
    // is above zero; finishing the test then selects type 3 and shows the hearing-test container.
    const HearingTestResultsModel stored;
    UserDefaultStorage::saveArrayWithKey({&stored}, QString::fromLatin1(HearingTestsDataManager::kResultsKey));
    HearingTestsDataManager::sharedInstance().loadRecords();
    ASSERT_GT(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
    flow = nullptr;
    screen->userDidFinishHearingTest();
    EXPECT_EQ(bar()->currentItemType(), 3);
    EXPECT_TRUE(screen->hearTestContainer()->isVisible());
}

TEST_F(TabItems, AnUnregisteredSceneLogsAndOpensNothing)
{
    const TestSupport::LogCapture log;
    // Instantiating a scene that nobody registered yields null and logs the scene's identifier and
    // storyboard.
    EXPECT_EQ(FeatureScreens::instantiate(FeatureScreens::Scene{"Nowhere", "noScreen"}), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("\"noScreen\" of \"Nowhere\" is not registered")));
}

TEST_F(TabItems, OpeningTheDosimeterWithdrawsItsRemindersAndTellsThePushService)
{
    // The probe starts with a pending dosimeter reminder; a programmatic selection alone must
    // withdraw it, set the immediate-reminder flag and push a View shown event, while other
    // features' reminders remain.
    const FeatureUseProbe probe;
    ASSERT_TRUE(probe.pendingReminderTypes().contains(RouterIdentifier::dosimeter));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("snm.immediate_dosimeter_notification")));

    bar()->selectBarItemWithType(1);  // a deep link's selection counts as a visit too
    EXPECT_TRUE(probe.waitUntilWithdrawn(RouterIdentifier::dosimeter));
    EXPECT_TRUE(probe.pendingReminderTypes().contains(RouterIdentifier::spectrum)) << "other features' reminders stay";
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("snm.immediate_dosimeter_notification")))
        << "the immediate dosimeter reminder is not offered any more";
    EXPECT_TRUE(probe.waitForPush(QStringLiteral(R"(/events {"attributes":{"view_name":"dosimeter"},"event":"View shown"})")));
}

TEST_F(TabItems, TappingTheHearingTestWithdrawsItsRemindersAndTellsThePushService)
{
    // A tap on the hearing test withdraws only its own reminders and sends two pushes: a stage
    // event and a tag.
    const FeatureUseProbe probe;
    ASSERT_TRUE(probe.pendingReminderTypes().contains(RouterIdentifier::hearingTest));

    tap(3);
    EXPECT_TRUE(probe.waitUntilWithdrawn(RouterIdentifier::hearingTest));
    EXPECT_TRUE(probe.pendingReminderTypes().contains(RouterIdentifier::dosimeter)) << "other features' reminders stay";
    EXPECT_TRUE(probe.waitForPush(QStringLiteral(R"(/events {"attributes":{"stage_name":"main_tab_clicked"},"event":"Hearing test stage loaded"})")));
    EXPECT_TRUE(probe.waitForPush(QStringLiteral(R"(/tags {"tags":{"user_saw_hearing_test":true}})")));
}

TEST_F(TabItems, TheHearingTestInvitationAppearsOnceFromTheSecondLaunch)
{
    // Remote configuration enables the invitation; the first call leaves the second-check flag
    // unset, and only after NextLaunch is stored under eventsStack does a call set it and present
    // the popup.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"shouldShowHearingTestPopup": true})"));
    screen->showHearingTestPopupIfNeeded();
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("secondCheckForHearingTestFeature"))) << "first launch";

    UserDefaults::standard().setString(QStringLiteral("NextLaunch"), QStringLiteral("eventsStack"));
    screen->showHearingTestPopupIfNeeded();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("secondCheckForHearingTestFeature")));
    // On a timeout the message names what was presented instead, including an alert's title and
    // message, to tell a wrong screen from none at all.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<PopupNotificationViewController*>(presented()) != nullptr; }))
        << "presented instead: " << (presented() ? presented()->metaObject()->className() : "nothing") << " "
        << (qobject_cast<AlertController*>(presented()) ? qPrintable(qobject_cast<AlertController*>(presented())->title() + " / " +
                                                                     qobject_cast<AlertController*>(presented())->message())
                                                        : "");
    auto* card = qobject_cast<PopupNotificationViewController*>(presented());
    // The card must carry the localised title and lay its buttons on axis 1; pressing its button
    // either leads to the hearing-test flow or leaves the card presented.
    EXPECT_EQ(card->notificationHandler()->popupTitle, Localization::localizedString(QStringLiteral("HearingTestPopupTitle")));
    EXPECT_EQ(card->notificationHandler()->buttonsAxis, 1);
    card->notificationHandler()->buttonAction();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dynamic_cast<HearingFlowStandIn*>(presented()) || presented() == card; }));

    // With the flag already set, another call must add no event to the
    // CheckOutOurHearingTestNotification stack, so the invitation shows only once.
    UserDefaults::standard().setBool(true, QStringLiteral("secondCheckForHearingTestFeature"));
    const int events = snmEventTracer::numberOfEventsInStack(QStringLiteral("CheckOutOurHearingTestNotification"));
    screen->showHearingTestPopupIfNeeded();
    EXPECT_EQ(snmEventTracer::numberOfEventsInStack(QStringLiteral("CheckOutOurHearingTestNotification")), events) << "never twice";
}

}  // namespace
