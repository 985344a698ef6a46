// Renders the content screens offscreen on two phones and in both colour schemes, for a person
// to look at (the "grabs" folder beside the test program), and checks that each one drew its content.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "platform/device/DeviceProfile.h"
#include "shell/DeviceWindow.h"
#include "shell/snmNavigationController.h"
#include "content/ArticlePopupPresenter.h"
#include "content/ContentScenes.h"
#include "content/NewArticlePopupWebViewController.h"
#include "content/UserChatViewController.h"
#include "content/game/GameController.h"
#include "content/snmDbChartHelpViewController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/web/WebView.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenTestSupport.h"
#include "ui/PBAppearance.h"

namespace {

// Every request to the fixture's server gets this page, so the help and article screens show the
// same text; the help wait looks for its word "decibels".
const QByteArray kShotPage = R"(<header class="post-header"><h1 class="post-title">How loud is too loud?</h1></header>
<h1>How loud is too loud?</h1>
<p>Sound is measured in decibels. A quiet library sits near <b>40 dB</b>, a busy street near <b>70 dB</b> and a concert
can pass <b>100 dB</b>.</p><h2>Safe listening</h2><ul><li>Below 80 dB: safe for long periods.</li>
<li>85 dB: limit exposure to eight hours.</li><li>100 dB: fifteen minutes.</li></ul>
<p>Use the dosimeter to see how your day adds up.</p>)";

// Runs once per phone preset given below; SetUp makes that preset current before the window is
// built, and TearDown destroys the window so the next preset starts with a new one.
class ContentScreenshots : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam())));
        ContentScenes::registerScenes();
        window = std::make_unique<Window>();
        DeviceWindow::bind(window.get());
        root = new ViewController();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override { window.reset(); }

    /// Saves the window in both schemes; answers the dark grab.
    QImage shoot(const QString& name)
    {
        // Grabs the dark default scheme first, then the white one, waiting 120 ms after each
        // switch for the repaint; files are named screen-preset-scheme with spaces in the preset
        // turned to underscores, and the scheme is set back to default so the next screen starts
        // dark.
        QImage dark;
        for (const char* scheme : {"default", "whiteScheme"}) {
            PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
            QTest::qWait(120);
            const QImage grab = window->grab().toImage();
            grab.save(ScreenTestSupport::grabPath(QStringLiteral("%1-%2-%3.png").arg(name, QString::fromLatin1(GetParam()).replace(' ', '_'), QString::fromLatin1(scheme))));
            if (dark.isNull())
                dark = grab;
        }
        PBAppearance::appearance().setSchemeWithId(QStringLiteral("default"));
        return dark;
    }

    // Samples every 7th pixel in each direction and counts distinct values; a 390×844 grab gives
    // 56 × 121 = 6,776 samples, and a blank screen gives 1, so the checks for more than 4 or 8
    // show that something was drawn.
    static int distinctColours(const QImage& image)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        return int(colours.size());
    }

    // Answers every path with 200 and the page above, so /help and /blog/loud load the same
    // article.
    LoopbackHttpServer server{[](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, kShotPage, {}}; }};
    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
};

// Four screens in turn, each presented on root and dismissed, with its transitions awaited, before
// the next, so each grab holds only one.
TEST_P(ContentScreenshots, HelpChatGameAndArticleDrawTheirContent)
{
    auto* help = new snmDbChartHelpViewController();
    help->setHelpUrlState(2);
    // The page comes from the loopback server; the grab waits until its text has reached the web
    // view.
    help->setPageAddress(server.url(QStringLiteral("/help")).toString());
    root->presentViewController(help, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return help->webView()->toPlainText().contains(QStringLiteral("decibels")); }));
    EXPECT_GT(distinctColours(shoot(QStringLiteral("help"))), 4);
    help->dismissViewControllerAnimated(false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));

    auto* stack = new NavigationController();
    auto* chat = new UserChatViewController();
    stack->setViewControllers({chat}, false);
    root->presentViewController(stack, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chat->messages().size() == 1; }));
    // Direct calls instead of clicks put a user message and the typing indicator on screen for the
    // grab.
    chat->sendUserMessage(QStringLiteral("It is loud next to my desk"));
    chat->showTypingIndicator();
    EXPECT_GT(distinctColours(shoot(QStringLiteral("chat"))), 4);
    stack->dismissViewControllerAnimated(false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));

    auto* host = new snmCallBackViewController();
    root->presentViewController(host, false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    // showGame puts the game controller first among the host's children; the wait for more than 8
    // colours stands for its scene being drawn.
    host->showGame();
    auto* game = qobject_cast<GameController*>(host->childViewControllers().value(0));
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return distinctColours(window->grab().toImage()) > 8; }))
        << "the game's scene is drawn";
    shoot(QStringLiteral("game-ready"));
    // After this click the game has a flash view that lets mouse events through, and that state is
    // grabbed as game over.
    QTest::mouseClick(game->gameView(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return game->flash() && game->flash()->testAttribute(Qt::WA_TransparentForMouseEvents); }));
    shoot(QStringLiteral("game-over"));
    host->dismissViewControllerAnimated(false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));

    auto popups = std::make_shared<ArticlePopupPresenter>();
    auto* navigation = new snmNavigationController();
    navigation->setViewControllers({new ViewController()}, false);
    root->presentViewController(navigation, false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    // The wait loop re-reads the presented panel on each pass and lets the grab happen only once
    // the transitions are idle and the panel has its fullscreen controller.
    popups->openArticleUrl(navigation, server.url(QStringLiteral("/blog/loud")).toString(), 0, false, false);
    NewArticlePopupWebViewController* panel = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        panel = qobject_cast<NewArticlePopupWebViewController*>(navigation->presentedViewController());
        return panel && ScreenTestSupport::transitionsIdle(*window) && panel->fullscreenVC();
    }));
    shoot(QStringLiteral("article-panel"));
    // The read button presents the full article over the panel; the grab waits for it and for idle
    // transitions.
    panel->readButtonAction();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel->presentedViewController() && ScreenTestSupport::transitionsIdle(*window); }));
    EXPECT_GT(distinctColours(shoot(QStringLiteral("article-full"))), 4);
}

// Each preset runs the whole test, so every screen is grabbed in two sizes and two schemes.
INSTANTIATE_TEST_SUITE_P(Phones, ContentScreenshots, ::testing::Values("iPhone XS", "iPhone 14 Pro Max"));

}  // namespace
