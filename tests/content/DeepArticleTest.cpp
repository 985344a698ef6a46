// An article page whose elements nest 100,000 deep: it is read off the main thread, and its whole
// text reaches the article's text view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>

#include "content/ContentScenes.h"
#include "content/HTMLArticleModel.h"
#include "content/NewArticlePopupWebViewController.h"
#include "platform/web/WebView.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

constexpr int kDeepNesting = 100000;

/// A post whose middle sentence sits inside `depth` nested elements, with text before and after.
QByteArray deeplyNestedArticle(int depth)
{
    QByteArray page = R"(<html><body><header class="post-header"><h1 class="post-title">Deep post</h1></header>)"
                      "<p>Words before the nest.</p>";
    page.reserve(page.size() + depth * 20 + 200);
    for (int level = 0; level < depth; ++level)
        page += level % 2 ? "<span>" : "<div>";
    page += "Words at the bottom of the nest.";
    for (int level = depth - 1; level >= 0; --level)
        page += level % 2 ? "</span>" : "</div>";
    page += "<p>Words after the nest.</p></body></html>";
    return page;
}

TEST(DeepArticle, IsReadOffTheMainThreadWhileItsEventsGoOn)
{
    // Every worker of the pool is held until the main thread has handled an event queued after
    // the parse began: a parse on the main thread would have delivered its result before that.
    QThreadPool& pool = *QThreadPool::globalInstance();
    QSemaphore gate;
    const int workers = pool.maxThreadCount();
    const auto openGate = qScopeGuard([&] { gate.release(workers); });
    for (int worker = 0; worker < workers; ++worker)
        pool.start([&gate] { gate.acquire(); });

    HTMLArticleModel model(QStringLiteral("https://blog.example/deep"));
    bool parsed = false;
    model.parseHTML(QString::fromUtf8(deeplyNestedArticle(kDeepNesting)), [&](bool ok) { parsed = ok; });
    bool eventHandled = false;
    bool parsedBeforeTheEvent = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            eventHandled = true;
            parsedBeforeTheEvent = parsed;
            gate.release(workers);
        },
        Qt::QueuedConnection);

    ASSERT_TRUE(TestSupport::waitUntil([&] { return parsed; }));
    EXPECT_TRUE(eventHandled);
    EXPECT_FALSE(parsedBeforeTheEvent) << "the page was read on the main thread";
    EXPECT_EQ(model.postTitle(), QStringLiteral("Deep post"));
    pool.waitForDone();
}

TEST(DeepArticle, ReachesTheTextViewWhole)
{
    ContentScenes::registerScenes();
    LoopbackHttpServer server(LoopbackHttpServer::answering(200, deeplyNestedArticle(kDeepNesting),
                                                            {{"Content-Type", "text/html; charset=utf-8"}}));
    auto model = std::make_shared<HTMLArticleModel>(server.url(QStringLiteral("/posts/deep")).toString());
    bool parsed = false;
    model->parseDataWithCompletion([&](bool ok) { parsed = ok; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return parsed; }));
    EXPECT_EQ(model->postTitle(), QStringLiteral("Deep post"));

    auto* panel = new NewArticlePopupWebViewController();
    const auto dropPanel = qScopeGuard([panel] { delete panel; });
    panel->setArticleModel(model);
    bool loaded = false;
    panel->loadArticleWithCompletion([&](bool ok) { loaded = ok; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loaded; }));
    const QString shown = panel->webView()->toPlainText();
    for (const char* words : {"Deep post", "Words before the nest.", "Words at the bottom of the nest.", "Words after the nest."})
        EXPECT_TRUE(shown.contains(QLatin1String(words))) << words << " missing from the article as shown";
}

}  // namespace
