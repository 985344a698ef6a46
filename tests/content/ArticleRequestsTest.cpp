// Article pages served from 127.0.0.1: the title rules, the read history, the address checks
// and the popups presented over a real navigation controller in an offscreen window.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/views/ViewControllerLookup.h"
#include "shell/snmNavigationController.h"
#include "content/ArticlePopupPresenter.h"
#include "services/ArticlesHistoryDataManager.h"
#include "content/ContentScenes.h"
#include "content/HTMLArticleModel.h"
#include "content/NewArticlePopupWebViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/ServiceSlot.h"
#include "platform/views/GestureRecognizer.h"
#include "platform/views/Window.h"
#include "platform/web/WebView.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenTestSupport.h"
#include "support/ShareRecorder.h"
#include "ui/Button.h"

namespace {

// Fixture page with a site header whose h1 also has the post-title class, a post header holding
// two h1 titles around an img with the same class, a script in the head and a javascript: link.
// Both the title rules and the sanitising checks use it.
const QByteArray kArticlePage = R"HTML(<html><head><title>Tab title</title><script>document.write('x')</script></head>
<body>
<header class="site-header"><h1 class="post-title">Site name</h1></header>
<header class="post-header">
  <h1 class="post-title">How loud is too loud?</h1>
  <img class="post-image" src="/images/cover.png">
  <img class="post-title" alt="second title carrier">
  <h1 class="post-title">Hearing at work</h1>
</header>
<p>Long exposure above 85 dB harms hearing. <a href="javascript:alert(1)">x</a></p>
</body></html>)HTML";

struct ParsedArticle {
    bool parsed = false;
    QString title;
    QString image;
};

// parseHTML reports through a callback, so this waits for it before reading the title and image.
// If the callback never comes, the expectation fails and parsed stays false.
ParsedArticle parse(const QByteArray& html)
{
    HTMLArticleModel model(QStringLiteral("https://blog.example/post"));
    ParsedArticle result;
    bool done = false;
    model.parseHTML(QString::fromUtf8(html), [&](bool parsed) {
        result.parsed = parsed;
        done = true;
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }));
    result.title = model.postTitle();
    result.image = model.headerImageUrl();
    return result;
}

TEST(ArticleModel, TitleAndPictureFollowTheExactClassRules)
{
    struct Case {
        const char* name;
        QByteArray html;
        QString title;
        QString image;
    };
    // Each case parses successfully, even with no header; only title and image differ. Exact class
    // values matter: "post-header wide" and "post-title big" are not matched. In the last header
    // case, the image comes from the src of the img that carries the title class.
    const QList<Case> cases = {
        {"the last post-title of the first post-header wins; an img carrier has no text", kArticlePage,
         QStringLiteral("Hearing at work"), QStringLiteral("/images/cover.png")},
        {"one title", R"(<header class="post-header"><h1 class="post-title">Only</h1></header>)", QStringLiteral("Only"), {}},
        {"post-header among other classes is not the header",
         R"(<header class="post-header wide"><h1 class="post-title">Hidden</h1></header>)", {}, {}},
        {"a title class among others does not count",
         R"(<header class="post-header"><h1 class="post-title big">Big</h1></header>)", {}, {}},
        {"an img carrier last gives an empty title",
         R"(<header class="post-header"><h1 class="post-title">T</h1><img class="post-title" src="a.png"></header>)", {},
         QStringLiteral("a.png")},
        {"no header at all", "<p>plain</p>", {}, {}},
    };
    // Each case uses a fresh model, and its name is printed on failure.
    for (const Case& c : cases) {
        const ParsedArticle article = parse(c.html);
        EXPECT_TRUE(article.parsed) << c.name;
        EXPECT_EQ(article.title, c.title) << c.name;
        EXPECT_EQ(article.image, c.image) << c.name;
    }
}

TEST(ArticleModel, DirectWebLinkDropsTheAppSourceMarker)
{
    // The source query is removed; an address without one comes back unchanged.
    EXPECT_EQ(HTMLArticleModel(QStringLiteral("https://blog.example/post?source=iosapp")).directWebLink(),
              QStringLiteral("https://blog.example/post"));
    EXPECT_EQ(HTMLArticleModel(QStringLiteral("https://blog.example/post")).directWebLink(), QStringLiteral("https://blog.example/post"));
}

TEST(ArticleModel, DownloadsOverHttpAndRefusesOtherSchemesAndBadText)
{
    // /latin1 returns a 0xE9 byte that is not valid UTF-8 and no charset, /missing returns 404,
    // and every other path returns the fixture page as UTF-8.
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& request) {
        if (request.path == "/latin1")
            return LoopbackHttpServer::Response{200, QByteArray("<p>caf\xe9</p>"), {}};
        if (request.path == "/missing")
            return LoopbackHttpServer::Response{404, {}, {}};
        return LoopbackHttpServer::Response{200, kArticlePage, {{"Content-Type", "text/html; charset=utf-8"}}};
    });
    struct Case {
        QString address;
        bool parses;
    };
    // Only the UTF-8 page is expected to parse. The file and javascript addresses must fail
    // without any request being made.
    const QList<Case> cases = {{server.url(QStringLiteral("/post")).toString(), true},
                               {server.url(QStringLiteral("/latin1")).toString(), false},
                               {server.url(QStringLiteral("/missing")).toString(), false},
                               {QStringLiteral("file:///etc/passwd"), false},
                               {QStringLiteral("javascript:alert(1)"), false}};
    for (const Case& c : cases) {
        HTMLArticleModel model(c.address);
        bool parsed = false, failed = false;
        // Either callback ends the wait; after a failure, parsed keeps its initial false.
        model.parseDataWithCompletion([&](bool ok) { parsed = ok; }, [&] { failed = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return parsed || failed; })) << c.address.toStdString();
        EXPECT_EQ(parsed, c.parses) << c.address.toStdString();
        // articleHtml holds a value exactly when parsing succeeded.
        EXPECT_EQ(model.articleHtml().has_value(), c.parses) << c.address.toStdString();
        if (c.parses)
            EXPECT_EQ(model.postTitle(), QStringLiteral("Hearing at work"));
    }
    // The three requests are /post, /latin1 and /missing.
    EXPECT_EQ(server.requestCount(), 3) << "only the web addresses were requested";
}

TEST(ArticleHistory, KeepsOrderAndDuplicatesAndSurvivesARestart)
{
    // The shared instance keeps its items for later calls, so the history here is not tied to one
    // model or popup.
    ArticlesHistoryDataManager& history = ArticlesHistoryDataManager::sharedInstance();
    history.addItem(QStringLiteral("https://a"));
    history.addItem(QVariant(42));  // not a text: ignored
    history.addItem(QStringLiteral("https://b"));
    history.addItem(QStringLiteral("https://a"));
    EXPECT_TRUE(history.containsItem(QStringLiteral("https://b")));
    // The match is case-sensitive: the B differs from the stored b.
    EXPECT_FALSE(history.containsItem(QStringLiteral("https://B")));
    // The list is stored under articleHistory in insertion order, with the repeated address kept
    // and the integer absent.
    EXPECT_EQ(UserDefaults::standard().arrayForKey(QStringLiteral("articleHistory")),
              (QVariantList{QStringLiteral("https://a"), QStringLiteral("https://b"), QStringLiteral("https://a")}));
}

/// A window with the main navigation controller, the popup scenes and a server of article pages.
class ArticlePopups : public ::testing::Test {
protected:
    // Scenes and the popup presenter are installed before the navigation controller is built. The
    // window is 390 by 844, and setup waits until the first transition is idle.
    void SetUp() override
    {
        ContentScenes::registerScenes();
        snmNavigationController::setArticlePopupService(std::make_shared<ArticlePopupPresenter>());
        navigation = new snmNavigationController();
        root = new ViewController();
        navigation->setViewControllers({root}, false);
        window.resize(390, 844);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    }

    // Null whenever the front controller is not an article popup.
    NewArticlePopupWebViewController* popupInFront() const
    {
        return qobject_cast<NewArticlePopupWebViewController*>(ViewControllerLookup::currentViewController());
    }

    // articleUrl is always set; the fullscreen and ignoreHistory keys are added only when true.
    void request(const QString& address, bool fullscreen = false, bool ignoreHistory = false)
    {
        QVariantMap info{{QStringLiteral("articleUrl"), address}};
        if (fullscreen)
            info.insert(QStringLiteral("fullscreen"), true);
        if (ignoreHistory)
            info.insert(QStringLiteral("ignoreHistory"), true);
        NotificationCenter::defaultCenter().post(QStringLiteral("openArticlePopup"), {}, info);
    }

    // Every path returns the fixture page, so any article address on this server loads.
    LoopbackHttpServer server{[](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response{200, kArticlePage, {}};
    }};
    Window window;
    snmNavigationController* navigation = nullptr;
    ViewController* root = nullptr;
};

TEST_F(ArticlePopups, PanelShowsTheTopOfTheArticleAndReadOpensTheFullArticle)
{
    const QString address = server.url(QStringLiteral("/posts/loud?source=iosapp")).toString();
    request(address);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popupInFront() && ScreenTestSupport::transitionsIdle(window); }));
    NewArticlePopupWebViewController* panel = popupInFront();
    EXPECT_FALSE(panel->isFullscreenLayout());
    EXPECT_TRUE(panel->fullscreenBar()->isHidden());
    EXPECT_FALSE(panel->panelBar()->isHidden());
    EXPECT_FALSE(panel->webView()->isScrollEnabled());
    // A link click in the panel is emitted directly, and the check below shows that nothing was
    // presented in response.
    EXPECT_EQ(panel->webView()->textInteractionFlags(), Qt::NoTextInteraction) << "the panel neither selects nor follows links";
    emit panel->webView()->anchorClicked(QUrl(QStringLiteral("https://blog.example/elsewhere")));
    EXPECT_EQ(panel->presentedViewController(), nullptr);
    // The panel height is 844 / 1.5 ≈ 562.7 plus the bottom safe-area inset, within 2 pixels.
    EXPECT_NEAR(panel->view()->height(), 844 / 1.5 + window.safeAreaInsets().bottom(), 2.0);
    // The served page contains both a script element and a javascript: link, so these checks show
    // that the panel's HTML was filtered.
    EXPECT_FALSE(panel->webView()->loadedHtml().contains(QStringLiteral("<script")));
    EXPECT_FALSE(panel->webView()->loadedHtml().contains(QStringLiteral("javascript:")));
    // The address recorded is the one requested, source query included.
    EXPECT_TRUE(ArticlesHistoryDataManager::sharedInstance().containsItem(address));
    // A zero wait processes pending events, so the grab shows the painted panel.
    QTest::qWait(0);
    panel->view()->grab().save(ScreenTestSupport::grabPath(QStringLiteral("article-panel.png")));

    // The prepared copy is used once it has loaded.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel->fullscreenVC() != nullptr; }));
    NewArticlePopupWebViewController* prepared = panel->fullscreenVC();
    // Read presents the copy prepared earlier, compared by pointer below, rather than building a
    // new one.
    QTest::mouseClick(panel->btnRead(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popupInFront() == prepared && ScreenTestSupport::transitionsIdle(window); }));
    EXPECT_TRUE(prepared->isFullscreenLayout());
    EXPECT_TRUE(prepared->webView()->isScrollEnabled());
    EXPECT_TRUE(prepared->webView()->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    prepared->view()->grab().save(ScreenTestSupport::grabPath(QStringLiteral("article-fullscreen.png")));

    // Sharing hands the browser address (without the app's source marker) to the share service.
    auto sharing = std::make_shared<ShareRecorder>();
    // Installs a recorder as the share service so the request can be inspected.
    ServiceSlot<ShareService>::set(sharing);
    prepared->shareFullscreenButtonAction();
    ASSERT_EQ(sharing->requests.size(), 1);
    // The shared link is the server address without the source query, and the title is the page's
    // last post-title.
    EXPECT_EQ(sharing->requests.first().links, QList<QUrl>{QUrl(server.url(QStringLiteral("/posts/loud")).toString())});
    EXPECT_EQ(sharing->requests.first().title, QStringLiteral("Hearing at work"));

    // Closing the full article closes the panel with it.
    prepared->closeFullscreenButtonAction();
    // Closing the full article leaves no popup, and the plain root becomes the current controller
    // again.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !popupInFront() && ScreenTestSupport::transitionsIdle(window); }));
    EXPECT_EQ(ViewControllerLookup::currentViewController(), root);
}

TEST_F(ArticlePopups, ReadBeforeAFullScreenCopyIsPreparedBuildsOne)
{
    // A panel shown without its preparation step: Read must build and load a copy itself.
    auto model = std::make_shared<HTMLArticleModel>(server.url(QStringLiteral("/posts/early")).toString());
    bool parsed = false;
    model->parseDataWithCompletion([&](bool ok) { parsed = ok; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return parsed; }));
    // Built by hand with an already parsed and loaded model, so no full-screen copy exists when
    // Read is pressed.
    auto* panel = new NewArticlePopupWebViewController();
    panel->setArticleModel(model);
    bool loaded = false;
    panel->loadArticleWithCompletion([&](bool) { loaded = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loaded; }));
    navigation->presentViewController(panel, false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    ASSERT_EQ(panel->fullscreenVC(), nullptr);
    // With no prepared copy, Read builds one and presents it over the panel.
    panel->readButtonAction();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popupInFront() && popupInFront() != panel && ScreenTestSupport::transitionsIdle(window); }));
    EXPECT_EQ(popupInFront()->presentingViewController(), panel);
    EXPECT_TRUE(popupInFront()->isFullscreenLayout());
    // The copy is given the panel's own model object, compared by pointer.
    EXPECT_EQ(popupInFront()->articleModel(), model);
}

TEST_F(ArticlePopups, HistoryAndSchemeRulesDecideWhatOpens)
{
    const QString seen = server.url(QStringLiteral("/posts/seen")).toString();
    ArticlesHistoryDataManager::sharedInstance().addItem(seen);
    // Already in the history and not ignoring it, so nothing opens.
    request(seen);
    // These two ignore the history but use non-web schemes, and the notification after them has no
    // articleUrl; none of the four may open anything.
    request(QStringLiteral("file:///etc/hosts"), false, true);
    request(QStringLiteral("javascript:alert(1)"), false, true);
    NotificationCenter::defaultCenter().post(QStringLiteral("openArticlePopup"), {}, {{QStringLiteral("fullscreen"), true}});
    TestSupport::spin(300);
    EXPECT_EQ(popupInFront(), nullptr);
    // No request reached the server, so every refusal happened before any download.
    EXPECT_EQ(server.requestCount(), 0);

    request(seen, true, true);  // ignoring the history: opens full screen and records it again
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popupInFront() && ScreenTestSupport::transitionsIdle(window); }));
    EXPECT_TRUE(popupInFront()->isFullscreenLayout());
    // Two entries: the addItem above and the record made when the full-screen popup opened.
    EXPECT_EQ(ArticlesHistoryDataManager::sharedInstance().items().count(seen), 2);

    // A request while a popup is in front is dropped without touching the history.
    const QString other = server.url(QStringLiteral("/posts/other")).toString();
    // Sent while the full-screen popup is still in front.
    request(other);
    TestSupport::spin(300);
    EXPECT_FALSE(ArticlesHistoryDataManager::sharedInstance().containsItem(other));
}

TEST_F(ArticlePopups, TwoDelayedRequestsNeverStackTwoPopups)
{
    // Calls the presenter directly with both requests back to back and a zero delay, before either
    // popup is shown.
    auto popups = snmNavigationController::articlePopupService();
    popups->openArticleUrl(navigation, server.url(QStringLiteral("/posts/one")).toString(), 0, false, false);
    popups->openArticleUrl(navigation, server.url(QStringLiteral("/posts/two")).toString(), 0, false, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popupInFront() && ScreenTestSupport::transitionsIdle(window); }));
    // Gives a second popup time to appear if it were going to.
    TestSupport::spin(500);
    NewArticlePopupWebViewController* front = popupInFront();
    EXPECT_EQ(qobject_cast<NewArticlePopupWebViewController*>(front->presentingViewController()), nullptr)
        << "the second article did not open over the first";
    // Only the article shown counts as read.
    const ArticlesHistoryDataManager& history = ArticlesHistoryDataManager::sharedInstance();
    const QString shown = front->articleModel()->articleLink();
    // The test does not fix which request wins; refused is whichever address was not shown.
    const QString refused = shown.endsWith(QStringLiteral("/one")) ? server.url(QStringLiteral("/posts/two")).toString()
                                                                     : server.url(QStringLiteral("/posts/one")).toString();
    EXPECT_TRUE(history.containsItem(shown));
    EXPECT_FALSE(history.containsItem(refused)) << "the refused popup is not marked read";
}

TEST_F(ArticlePopups, AnArticleOpensOverAnotherPresentedScreen)
{
    auto* sheet = new ViewController();
    navigation->presentViewController(sheet, false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    const QString address = server.url(QStringLiteral("/posts/over-a-sheet")).toString();
    request(address);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popupInFront() && ScreenTestSupport::transitionsIdle(window); }));
    // The popup is presented by the topmost presented controller, the sheet, and not by the
    // navigation controller.
    EXPECT_EQ(popupInFront()->presentingViewController(), sheet);
    EXPECT_TRUE(ArticlesHistoryDataManager::sharedInstance().containsItem(address));
}

TEST(ArticlePopupNames, TheBlogPostListGetsTheLastPathSegment)
{
    // A trailing slash and the query are ignored, and the fragment is dropped but the extension
    // kept; the site root gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"https://blog.example/posts/loud", "loud"},
        {"https://blog.example/posts/loud/", "loud"},
        {"https://blog.example/posts/loud/?source=iosapp", "loud"},
        {"https://blog.example/posts/loud.html#top", "loud.html"},
        {"https://blog.example/", ""},
    };
    for (const auto& [address, name] : cases)
        EXPECT_EQ(ArticlePopupPresenter::blogPostName(QString::fromLatin1(address)), QString::fromLatin1(name)) << address;
}

TEST_F(ArticlePopups, DraggingThePanelUpMakesItTallerAndReleasingLowReturnsIt)
{
    request(server.url(QStringLiteral("/posts/drag")).toString());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popupInFront() && ScreenTestSupport::transitionsIdle(window); }));
    NewArticlePopupWebViewController* panel = popupInFront();
    const QRect start = panel->view()->geometry();
    using State = GestureRecognizer::State;
    panel->handleWithRecognizer(int(State::Began), 0);
    // The second argument is the drag's vertical offset; a positive, downward offset leaves the
    // geometry unchanged.
    panel->handleWithRecognizer(int(State::Changed), 40);
    EXPECT_EQ(panel->view()->geometry(), start) << "a downward drag changes nothing";
    panel->handleWithRecognizer(int(State::Changed), -200);
    // At -200 the top moves up by 200 and the height grows by 200, so the bottom edge stays where
    // it was.
    EXPECT_EQ(panel->view()->geometry(), QRect(0, start.top() - 200, start.width(), start.height() + 200));
    panel->handleWithRecognizer(int(State::Ended), -200);
    EXPECT_EQ(panel->panelHeight(), start.height() + 200) << "released high: it keeps the dragged size";

    const QRect tall = panel->view()->geometry();
    panel->handleWithRecognizer(int(State::Began), 0);
    panel->handleWithRecognizer(int(State::Changed), -10);
    // A release far below the start makes the panel return to the height it had before this drag
    // (tall), not to its first size, after an animation that the wait allows for.
    panel->handleWithRecognizer(int(State::Ended), 600);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return panel->view()->geometry() == tall; }));
}

}  // namespace
