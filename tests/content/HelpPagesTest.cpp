// Help pages served from 127.0.0.1 into the real web-view layer, and the screens that show them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>

#include "platform/device/DeviceProfile.h"
#include "content/HelpPageLoader.h"
#include "content/HelpVC.h"
#include "content/dbaHelpVC.h"
#include "content/snmDbChartHelpViewController.h"
#include "content/snmHelpController.h"
#include "platform/foundation/Localization.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/web/WebContentPolicy.h"
#include "platform/web/WebPageDownload.h"
#include "platform/web/WebView.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenTestSupport.h"
#include "ui/NativeUniversalLoadingView.h"
#include "ui/ColorPalette.h"
#include "ui/PBAppearance.h"

namespace {

const QByteArray kHelpPage = "<h2>Reading the meter</h2><p>The big number is the level in dB(A).</p>"
                             "<script>alert('no')</script><a href='javascript:alert(1)' onclick='x()'>bad</a>"
                             "<a href='https://sonarium.app/faq'>FAQ</a>";

LoopbackHttpServer::Response helpAnswer(const LoopbackHttpServer::Request& request)
{
    if (request.path == "/broken")
        return {500, "oops", {}};
    if (request.path == "/latin1")
        return {200, QByteArray("<p>D\xe9cibel</p>"), {}};
    return {200, kHelpPage, {{"Content-Type", "text/html; charset=utf-8"}}};
}

TEST(HelpPageLoader, ShowsThePageBehindTheViewportHeaderOrTheErrorText)
{
    LoopbackHttpServer server(helpAnswer);
    struct Case {
        QString path;
        bool loaded;
    };
    for (const Case& c : QList<Case>{{QStringLiteral("/help"), true}, {QStringLiteral("/broken"), false}, {QStringLiteral("/latin1"), false}}) {
        WebView view;
        std::optional<bool> outcome;
        HelpPageLoader::load(&view, server.url(c.path).toString(), [&](bool loaded) { outcome = loaded; });
        // waitUntil keeps polling until the loader's callback has stored a result, so a failure
        // here means the callback never ran for that path rather than that it reported the wrong
        // outcome.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); })) << c.path.toStdString();
        EXPECT_EQ(*outcome, c.loaded) << c.path.toStdString();
        const QString shown = view.toPlainText();
        if (c.loaded) {
            // The viewport checks read loadedHtml, the markup handed to the view, because a meta
            // header never appears in the rendered plain text that "shown" holds.
            EXPECT_TRUE(view.loadedHtml().contains(QStringLiteral("name=\"viewport\""))) << "the viewport header comes first";
            EXPECT_TRUE(view.loadedHtml().contains(QStringLiteral("user-scalable=no")));
            EXPECT_TRUE(shown.contains(QStringLiteral("The big number")));
        } else {
            EXPECT_TRUE(shown.contains(QStringLiteral("could not be loaded"))) << shown.toStdString();
        }
        // This holds for the error text as well as the served page, so whatever the loader puts
        // into the view has no "alert" left from the script or the javascript: link.
        EXPECT_FALSE(view.loadedHtml().contains(QStringLiteral("alert")));
        // After every load, successful or failed, the view keeps no base URL even though the page
        // came from an http address.
        EXPECT_TRUE(view.baseUrl().isEmpty());
    }
}

TEST(WebContentPolicy, KeepsWebLinksAndDropsScriptsEventsAndOtherSchemes)
{
    // One input mixes an inline handler, a script, an iframe, file: and data: addresses, a
    // fragment link and a meta refresh; sanitizedHtml gets the raw markup plus the base URL that
    // relative addresses resolve against.
    const QString clean = WebContentPolicy::sanitizedHtml(
        QStringLiteral("<p onmouseover='steal()'>Hi<script>evil()</script><iframe src='https://x'></iframe>"
                       "<img src='file:///etc/passwd'><img src='pic.png'><a href='data:text/html,x'>d</a>"
                       "<a href='#top'>top</a><meta http-equiv='refresh' content='0;url=file:///'></p>"),
        QUrl(QStringLiteral("https://sonarium.app/help/")));
    EXPECT_FALSE(clean.contains(QStringLiteral("steal")));
    EXPECT_FALSE(clean.contains(QStringLiteral("evil")));
    EXPECT_FALSE(clean.contains(QStringLiteral("iframe")));
    EXPECT_FALSE(clean.contains(QStringLiteral("file:")));
    EXPECT_FALSE(clean.contains(QStringLiteral("data:")));
    EXPECT_FALSE(clean.contains(QStringLiteral("refresh")));
    // Relative "pic.png" against the base ".../help/" resolves to ".../help/pic.png", so a
    // relative picture under an https base is rewritten to an absolute web address instead of
    // being dropped.
    EXPECT_TRUE(clean.contains(QStringLiteral("https://sonarium.app/help/pic.png"))) << clean.toStdString();
    EXPECT_TRUE(clean.contains(QStringLiteral("#top")));

    const QString withoutBase = WebContentPolicy::sanitizedHtml(QStringLiteral("<img src='pic.png'>"), QUrl(QStringLiteral("file:///app/")));
    EXPECT_FALSE(withoutBase.contains(QStringLiteral("pic.png"))) << "no file base: relative pictures go";
}

TEST(WebContentPolicy, AnyNestingDepthIsCleanedWithoutRecursion)
{
    constexpr int kDepth = 200000;  // far deeper than a recursive walk's stack allows
    QString html;
    // 200000 five-character "<div>" tags need 1,000,000 characters; reserving twelve per level
    // plus 64 covers them and the closing paragraph, so the append loop never reallocates.
    html.reserve(kDepth * 12 + 64);
    for (int i = 0; i < kDepth; ++i)
        html += QStringLiteral("<div>");
    html += QStringLiteral("<p onclick='x()'>deep<script>evil()</script></p>");
    // An empty QUrl gives no base to resolve against; only the removal of the handler and script
    // at the bottom of the nesting is checked.
    const QString clean = WebContentPolicy::sanitizedHtml(html, QUrl());
    EXPECT_FALSE(clean.contains(QStringLiteral("evil")));
    EXPECT_FALSE(clean.contains(QStringLiteral("onclick")));
}

TEST(WebView, PicturesArrivingTogetherLayThePageOutOnce)
{
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    // Every request gets the same 4x4 red PNG, so the twelve distinct paths below are twelve
    // separate downloads of identical bytes.
    LoopbackHttpServer server([png](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, png, {}}; });
    constexpr int kPictures = 12;
    QString page;
    for (int i = 0; i < kPictures; ++i)
        page += QStringLiteral("<img src='%1'>").arg(server.url(QStringLiteral("/pic%1.png").arg(i)).toString());
    WebView view;
    view.resize(300, 400);
    view.show();
    bool finished = false;
    QObject::connect(&view, &WebView::didFinishNavigation, [&](bool) { finished = true; });
    view.loadHTMLString(page, QUrl());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return finished; }));
    // All twelve requests must have reached the server and the view must have no picture
    // outstanding before the relayout count is read.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.requestCount() == kPictures && view.pendingImageCount() == 0; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view.pictureRelayoutCount() > 0; }));
    // One relayout per picture would give 12; any count from 1 to 11 shows that pictures arriving
    // close together share a layout pass.
    EXPECT_LT(view.pictureRelayoutCount(), kPictures) << "not once per picture";
}

TEST(WebPageDownload, AnswersLargerThanTheLimitFail)
{
    // A 64 KiB body: with a 1024-byte limit, 65536 exceeds it and ok must be false; with a 1 MiB
    // limit, 1048576 > 65536 and ok must be true.
    const QByteArray big(64 * 1024, 'x');
    LoopbackHttpServer server([big](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, big, {}}; });
    for (const qint64 limit : {qint64(1024), qint64(1024 * 1024)}) {
        WebPageDownload::Options options;
        options.maxBytes = limit;
        std::optional<WebPageDownload::Result> answer;
        WebPageDownload::get(server.url(QStringLiteral("/big")), options, nullptr, [&](const WebPageDownload::Result& r) { answer = r; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->ok, limit > big.size()) << limit;
        // Even on the failing download the delivered body may not pass the limit, so at most 1024
        // bytes of the oversized answer are kept.
        EXPECT_LE(answer->body.size(), limit) << limit;
    }
}

TEST(WebView, LinksReportOnlyWebAddressesAndAFileBaseIsIgnored)
{
    WebView view;
    view.loadHTMLString(QStringLiteral("<a href='https://sonarium.app/a'>a</a>"), QUrl(QStringLiteral("file:///usr/share/")));
    // The file: base passed to loadHTMLString is discarded, leaving the view with no base URL.
    EXPECT_TRUE(view.baseUrl().isEmpty());
    QList<QUrl> opened;
    QObject::connect(&view, &WebView::linkActivated, [&](const QUrl& url) { opened.append(url); });
    // Emitting anchorClicked directly stands in for user clicks; only the https address may come
    // back out through linkActivated, while the file: and javascript: ones produce nothing.
    emit view.anchorClicked(QUrl(QStringLiteral("https://sonarium.app/a")));
    emit view.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    emit view.anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://sonarium.app/a"))});
}

// Each test gets a 390x844 window with a plain root controller made key and visible, plus a
// loopback server answering with helpAnswer. Members are destroyed in reverse order, so the window
// and its screens go before the server stops.
class HelpScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(390, 844);
        root = new ViewController();
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
    LoopbackHttpServer server{helpAnswer};
    Window window;
    ViewController* root = nullptr;
};

TEST_F(HelpScreens, TopicScreenShowsThePageOrTheErrorAndAlwaysTakesTheLoadingViewAway)
{
    for (const QString& path : {QStringLiteral("/help"), QStringLiteral("/broken")}) {
        auto* topic = new snmDbChartHelpViewController();
        // State 2 picks the noise-criterion topic, but setPageAddress then points the screen at
        // the loopback server so both the served page and the 500 case can be shown.
        topic->setHelpUrlState(2);
        topic->setPageAddress(server.url(path).toString());
        root->presentViewController(topic, false);
        // Non-empty text means either the page or the error message is in; the loading view must
        // then disappear in both cases, not only after success.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !topic->webView()->toPlainText().isEmpty(); }));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return NativeUniversalLoadingView::currentLoadingView() == nullptr; }))
            << "loading view left up for " << path.toStdString();
        // The header is 60 high, plus 20 on notched devices, so 80 there.
        EXPECT_EQ(topic->headerView()->height(), 60 + (DeviceProfile::current().isNotched() ? 20 : 0));
        for (const char* scheme : {"default", "whiteScheme"}) {
            PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
            QTest::qWait(20);
            // For "/help" and "default" the name becomes "help-topic/help-%2.png", then
            // "help-topic-help-%2.png" after the slash replace, then
            // "help-topic-help-default.png"; the replace runs before the scheme is filled in.
            window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("help-topic%1-%2.png").arg(path).replace('/', '-').arg(scheme)));
        }
        // The scheme is set back to default so the next path and later tests do not start in
        // whiteScheme.
        PBAppearance::appearance().setSchemeWithId(QStringLiteral("default"));
        topic->closeView();
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
        // The close transition must finish and leave nothing presented before the next path
        // presents a new topic onto root.
        ASSERT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST_F(HelpScreens, TopicsChooseTheirAddressKeyAndAnalyticsName)
{
    struct Case {
        qint64 state;
        const char* key;
        const char* name;
    };
    // States 1 to 3 each have their own key and analytics name; 0 and an unlisted 7 both fall back
    // to "dbchartpage" and "Not Set".
    for (const Case& c : QList<Case>{{1, "dosimeterInfoURL", "dosimeterInfo"},
                                     {2, "noise_criterion.help.url", "noiseCriterionMain"},
                                     {3, "noise_criterion.spectrum.help.url", "noiseCriterionSpectrum"},
                                     {0, "dbchartpage", "Not Set"},
                                     {7, "dbchartpage", "Not Set"}}) {
        snmDbChartHelpViewController topic;
        topic.setHelpUrlState(c.state);
        EXPECT_EQ(topic.urlKeyForState(), QString::fromLatin1(c.key));
        EXPECT_EQ(topic.analyticsNameForState(), QString::fromLatin1(c.name));
        // Without setPageAddress every state, including the fallbacks, must address a bundled
        // qrc:/help/ resource.
        EXPECT_TRUE(topic.urlForState().startsWith(QStringLiteral("qrc:/help/"))) << c.key;
    }
}

TEST_F(HelpScreens, EveryScreenShowsItsBundledPageWithNoNetwork)
{
    struct Case {
        const char* name;
        std::function<ViewController*()> make;
        std::function<WebView*(ViewController*)> webView;
        const char* heading;
        bool viewportHeader;
    };
    // topic(state) returns a factory, capturing the state by value, so each case builds a fresh
    // screen only when it runs.
    const auto topic = [](qint64 state) {
        return [state]() -> ViewController* {
            auto* screen = new snmDbChartHelpViewController();
            screen->setHelpUrlState(state);
            return screen;
        };
    };
    // Each case pairs a factory with an accessor for the same type, which the static_cast relies
    // on.
    const auto topicView = [](ViewController* screen) { return static_cast<snmDbChartHelpViewController*>(screen)->webView(); };
    const QList<Case> cases{
        {"analyser help", [] { return new HelpVC(); }, [](ViewController* s) { return static_cast<HelpVC*>(s)->webView(); },
         "Frequency weightings", true},
        {"settings help", [] { return new snmHelpController(); },
         [](ViewController* s) { return static_cast<snmHelpController*>(s)->webView(); }, "Response time", true},
        {"dosimeter topic", topic(1), topicView, "NIOSH and OSHA", true},
        {"noise criterion topic", topic(2), topicView, "Noise Criterion (NC) and Noise Rating (NR)", true},
        {"analyser noise criterion topic", topic(3), topicView, "NC and NR in the analyser", true},
        {"decibel chart topic", topic(0), topicView, "Decibel chart", true},
        {"analyser decibel chart", [] { return new dbaHelpVC(); }, [](ViewController* s) { return static_cast<dbaHelpVC*>(s)->webView(); },
         "Decibel chart", false},
    };
    for (const Case& c : cases) {
        ViewController* screen = c.make();
        root->presentViewController(screen, false);
        WebView* view = c.webView(screen);
        ASSERT_NE(view, nullptr) << c.name;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !view->toPlainText().isEmpty(); })) << c.name;
        EXPECT_TRUE(view->toPlainText().contains(QString::fromUtf8(c.heading))) << c.name << ": " << view->toPlainText().left(200).toStdString();
        EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("could not be loaded"))) << c.name;
        // Only dbaHelpVC is expected to show its bundled page without the viewport header; every
        // other screen must have it.
        EXPECT_EQ(view->loadedHtml().contains(QStringLiteral("user-scalable=no")), c.viewportHeader) << c.name;
        // Dismissing and waiting before the next case keeps root free to present again.
        root->dismissViewControllerAnimated(false);
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    }
}

TEST(HelpPageLoader, EveryLanguageAddressesABundledPageForEveryKey)
{
    const QStringList keys{QStringLiteral("helppage"), QStringLiteral("dbchartpage"), QStringLiteral("dosimeterInfoURL"),
                           QStringLiteral("noise_criterion.help.url"), QStringLiteral("noise_criterion.spectrum.help.url")};
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("zh-CN")}) {
        Localization::setLanguageOverride(language);
        for (const QString& key : keys) {
            const QString address = Localization::localizedString(key);
            // For "zh-CN" every key must localize to an address starting "qrc:/help/zh-CN/", so
            // each language has its own bundled copy of every page.
            EXPECT_TRUE(address.startsWith(QStringLiteral("qrc:/help/%1/").arg(language))) << key.toStdString() << " in " << language.toStdString();
            WebView view;
            std::optional<bool> outcome;
            HelpPageLoader::load(&view, address, [&](bool loaded) { outcome = loaded; });
            ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }));
            EXPECT_TRUE(*outcome) << address.toStdString();
        }
    }
    // An empty override is set afterwards so later tests are not left in the last language, zh-CN.
    Localization::setLanguageOverride(QString());
}

TEST_F(HelpScreens, SettingsHelpFollowsTheSchemeAlsoWhileItShows)
{
    PBAppearance::appearance().setSchemeWithId(QStringLiteral("whiteScheme"));
    auto* stack = new NavigationController();
    auto* help = new snmHelpController();
    help->setPageAddress(server.url(QStringLiteral("/help")).toString());
    // The help screen sits on a navigation stack above a plain controller, starting in
    // whiteScheme.
    stack->setViewControllers({new ViewController(), help}, false);
    root->presentViewController(stack, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return help->webView()->toPlainText().contains(QStringLiteral("big number")); }));
    // The loading overlay fades out after the page is in; until it has gone it tints the page.
    ASSERT_TRUE(TestSupport::waitUntil([] { return NativeUniversalLoadingView::currentLoadingView() == nullptr; }));
    // The page's ground, beside its text, in the window as shown.
    const auto pageGround = [&] {
        WebView* page = help->webView();
        // The sample is taken 4 pixels in from the web view's bottom-right corner, mapped into
        // window coordinates and read from a grab of the whole window, so it is the colour as
        // actually shown.
        return window.grab().toImage().pixelColor(page->mapTo(&window, QPoint(page->width() - 4, page->height() - 4)));
    };
    EXPECT_FALSE(PBAppearance::appearance().isDefaultScheme()) << "the user's scheme stays";
    // defaultBackground() is resolved at call time, so the expected colour follows whichever
    // scheme is current; lightness above 128 confirms it is light here.
    EXPECT_EQ(pageGround(), ColorPalette::defaultBackground().resolved()) << "light page in the light scheme";
    EXPECT_GT(pageGround().lightness(), 128);
    window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("help-settings-light.png")));

    PBAppearance::appearance().setSchemeWithId(QStringLiteral("default"));
    // Processing events lets the scheme change reach the page already on screen, without any
    // reload, before the next sample is taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(pageGround(), ColorPalette::defaultBackground().resolved()) << "a change while it shows is followed";
    EXPECT_LT(pageGround().lightness(), 128);
    window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("help-settings-dark.png")));
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    // Popping the help screen must leave the scheme as it was last set, default, rather than
    // putting whiteScheme back.
    EXPECT_TRUE(PBAppearance::appearance().isDefaultScheme());
}

}  // namespace
