// The navigation controller of the main screen: orientations, deep links, article popups on
// request and from the remote configuration, and following scheme changes down its stack.
#include <gtest/gtest.h>

#include "MainScreenStandIn.h"
#include "ScreensTestSupport.h"
#include "support/AppTestSupport.h"
#include "shell/ArticlePopupService.h"
#include "shell/FeatureScreens.h"
#include "shell/snmNavigationController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/NavigationBar.h"
#include "ui/ColorPalette.h"

namespace {

// Stands in for the article service: containsItem answers from history, and each openArticleUrl
// call is recorded as "url delay fullscreen ignoreHistory", with the flags printed as 0 or 1 as
// the expected strings show.
class RecordingArticles : public ArticlePopupService {
public:
    QStringList history;
    QStringList opened;
    bool containsItem(const QString& url) const override { return history.contains(url); }
    void openArticleUrl(snmNavigationController*, const QString& url, int delay, bool fullscreen, bool ignoreHistory) override
    {
        opened.append(QStringLiteral("%1 %2 %3 %4").arg(url).arg(delay).arg(fullscreen).arg(ignoreHistory));
    }
};

// A pushed screen that counts its setupSchemeDependentUI calls, so a test can see that scheme
// changes reach screens below the top.
class SchemeFollower : public ViewController {
public:
    void setupSchemeDependentUI() override { ++refreshes; }
    int refreshes = 0;
};

struct NavigationControllerStage {
    Window window;
    MainScreenStandIn* main = new MainScreenStandIn;
    snmNavigationController* navigation = new snmNavigationController(main);
    std::shared_ptr<RecordingArticles> articles = std::make_shared<RecordingArticles>();

    NavigationControllerStage()
    {
        // The service is installed before the window shows the controller, because the remote
        // new-article offer is made when the controller appears (see
        // OffersTheRemoteNewArticleOnEveryAppearanceUntilItWasShown).
        snmNavigationController::setArticlePopupService(articles);
        window.resize(390, 844);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
    }
};

TEST(snmNavigationController, AllowsTheMainScreensOrientationsAndPortraitForOthers)
{
    NavigationControllerStage stage;
    // With only the main screen on the stack, the controller takes the main screen's orientations;
    // once anything is pushed it answers the two portrait ones.
    EXPECT_EQ(stage.navigation->supportedInterfaceOrientations(), stage.main->supportedInterfaceOrientations());
    stage.navigation->pushViewController(new ViewController, false);
    EXPECT_EQ(stage.navigation->supportedInterfaceOrientations(),
              InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown);
    EXPECT_TRUE(stage.navigation->shouldAutorotate());
}

TEST(snmNavigationController, AnyMainScreenChoosesItsOwnOrientations)
{
    // Another class than the meter's: the stack knows the main screen by what it is.
    class LandscapeMainScreen : public ViewController, public MainScreen {
    public:
        int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Landscape; }
    };
    // No window is needed here: the root is recognised as a main screen because it derives from
    // MainScreen, and its landscape mask is passed through unchanged.
    snmNavigationController navigation(new LandscapeMainScreen);
    EXPECT_EQ(navigation.supportedInterfaceOrientations(), InterfaceOrientationMask::Landscape);
}

TEST(snmNavigationController, ADeepLinkReturnsToTheMainScreenAndReachesIt)
{
    NavigationControllerStage stage;
    stage.navigation->pushViewController(new ViewController, false);
    stage.navigation->pushViewController(new ViewController, false);
    // Even a null parser pops the stack back to the main screen and is handed on to it, which
    // counts one receipt.
    stage.navigation->setDeepLinkParser(nullptr);
    EXPECT_EQ(stage.navigation->viewControllers(), QList<ViewController*>{stage.main});
    EXPECT_EQ(stage.main->parsersReceived, 1);
}

// One notification case: the userInfo to post and the openArticleUrl records it should leave. The
// name becomes the test's suffix.
struct ArticleRequest {
    const char* name;
    QVariantMap userInfo;
    QStringList opened;
};

class ArticlePopupRequest : public testing::TestWithParam<ArticleRequest> {};

TEST_P(ArticlePopupRequest, OpensWhatTheNotificationAsksFor)
{
    NavigationControllerStage stage;
    NotificationCenter::defaultCenter().post("openArticlePopup", {}, GetParam().userInfo);
    EXPECT_EQ(stage.articles->opened, GetParam().opened);
}

// Without articleUrl nothing opens. Absent flags are sent as delay 0 and false, and fullscreen
// given as the integer 1 counts as true.
INSTANTIATE_TEST_SUITE_P(
    snmNavigationController, ArticlePopupRequest,
    testing::Values(ArticleRequest{"WithoutAddressNothing", {{"fullscreen", true}}, {}},
                    ArticleRequest{"AbsentFlagsCountAsNo", {{"articleUrl", "https://a.example/1"}}, {"https://a.example/1 0 0 0"}},
                    ArticleRequest{"FlagsPassedOn",
                                   {{"articleUrl", "https://a.example/2"}, {"fullscreen", 1}, {"ignoreHistory", true}},
                                   {"https://a.example/2 0 1 1"}}),
    [](const testing::TestParamInfo<ArticleRequest>& info) { return std::string(info.param.name); });

TEST(snmNavigationController, OffersTheRemoteNewArticleOnEveryAppearanceUntilItWasShown)
{
    // The configuration goes in before the stage is built, so the first appearance already sees
    // it; the article is offered with delay 3 and both flags off.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"newArticleUrl": "https://a.example/new"})"));
    NavigationControllerStage stage;
    EXPECT_EQ(stage.articles->opened, QStringList{"https://a.example/new 3 0 0"});
    // The root is taken away and the URL marked as seen in the history; a fresh controller shown
    // afterwards opens nothing more, so the history check decides.
    stage.window.setRootViewController(nullptr);
    stage.articles->history.append("https://a.example/new");
    auto* again = new snmNavigationController(new ViewController);
    stage.window.setRootViewController(again);
    EXPECT_EQ(stage.articles->opened.size(), 1) << "already in the history: nothing";
}

TEST(snmNavigationController, FollowsASchemeChangeDownItsStack)
{
    NavigationControllerStage stage;
    auto* pushed = new SchemeFollower;
    stage.navigation->pushViewController(pushed, false);
    stage.main->schemeRefreshes = 0;  // its appearance styled it already
    // Switching to white refreshes the main screen and the pushed screen once each, sets the
    // default status bar and gives the bar a light background; switching back gives light content.
    PBAppearance::appearance().setSchemeWithId(PBAppearance::kWhiteSchemeId);
    EXPECT_EQ(stage.main->schemeRefreshes, 1);
    EXPECT_EQ(pushed->refreshes, 1);
    EXPECT_EQ(stage.window.statusBarStyle(), PBAppearance::StatusBarStyleDefault);
    EXPECT_EQ(stage.navigation->navigationBar()->appearance().backgroundColor,
              ColorPalette::defaultBackground().resolved(InterfaceStyle::Light));
    PBAppearance::appearance().setSchemeWithId(PBAppearance::kDefaultSchemeId);
    EXPECT_EQ(stage.window.statusBarStyle(), PBAppearance::StatusBarStyleLightContent);
}

}  // namespace
