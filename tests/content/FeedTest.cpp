// The articles feed over a collection query answering from memory as the document store does
// (the query's filter and order are checked), with preview pictures and a video file (made with
// the ffmpeg tool) served from 127.0.0.1.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMediaPlayer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "services/snmDeepLinkParser.h"
#include "content/ContentScenes.h"
#include "content/FeedCells.h"
#include "content/FeedDocumentsImport.h"
#include "content/FeedItem.h"
#include "content/FeedItemsDataFetcher.h"
#include "content/FeedVideoPlayerViewController.h"
#include "content/HTMLPreviewViewController.h"
#include "content/snmFeedTableViewController.h"
#include "ui/VideoLayerView.h"
#include "platform/audio/AudioSession.h"
#include "platform/cloud/CloudCollectionQuery.h"
#include "platform/cloud/SqliteCloudDocumentStore.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "platform/views/SafariViewController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "platform/web/WebView.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenTestSupport.h"
#include "support/TestVideo.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NativeUniversalLoadingView.h"
#include "ui/PBStyledButton.h"
#include "ui/PBAppearance.h"

namespace {

/// Collections of documents kept in memory; answers a "greater than, ascending" query the way
/// the document store does, on a later turn of the main loop.
class MemoryCollections : public CloudCollectionQuery {
public:
    // Documents per collection name; names in failing answer with an error instead; asked records
    // each queried collection in call order, so a test can check the language fallback.
    QHash<QString, QList<Document>> collections;
    QSet<QString> failing;
    QStringList asked;

    // Records the name, then answers on a later main-loop turn through MainQueue::async, never
    // inside the call: an error for a failing collection, else the filtered and sorted documents.
    void fetchGreaterThanOrdered(const QString& collection, const QString& field, qint64 greaterThan, Completion completion) override
    {
        asked.append(collection);
        if (failing.contains(collection)) {
            MainQueue::async([completion] { completion({}, QStringLiteral("unavailable")); });
            return;
        }
        QList<Document> kept;
        // A collection that was never filled reads as an empty list, so it answers with no
        // documents and no error.
        for (const Document& document : collections.value(collection)) {
            const QVariant value = document.data.value(field);
            // A document stays only when its field is numeric, not text, and strictly above the
            // bound: with a bound of 0, orders 1, 2 and 3 stay while 0, −2 and the text "3" go.
            if (value.canConvert<double>() && value.typeId() != QMetaType::QString && value.toDouble() > double(greaterThan))
                kept.append(document);
        }
        // Ascending by value; stable, so documents with equal orders keep their stored order.
        std::stable_sort(kept.begin(), kept.end(),
                         [&](const Document& a, const Document& b) { return a.data.value(field).toDouble() < b.data.value(field).toDouble(); });
        // kept is captured by value, so later edits to collections do not change an answer already
        // queued.
        MainQueue::async([completion, kept] { completion(kept, QString()); });
    }
};

// The html field carries a script and a relative image so article tests can check both are gone
// when shown; preview_image_url is set only when given, so an article without one has no such key.
CloudCollectionQuery::Document article(const QString& id, double order, const QString& title, const QString& preview = {})
{
    QVariantMap data{{QStringLiteral("title"), title},
                     {QStringLiteral("short_text"), QStringLiteral("What %1 means for your ears.").arg(title.toLower())},
                     {QStringLiteral("order_number"), order},
                     {QStringLiteral("share_link"), QStringLiteral("https://sonarium.app/blog/%1").arg(id)},
                     {QStringLiteral("html"), QStringLiteral("<h1>%1</h1><p>Body of %1.</p><script>alert(1)</script><img src='local.png'>").arg(title)}};
    if (!preview.isEmpty())
        data.insert(QStringLiteral("preview_image_url"), preview);
    return {id, data};
}

// Ids in the fetcher's own order, from index 0 to itemsCount() − 1.
QStringList loadedIds(FeedItemsDataFetcher& fetcher)
{
    QStringList ids;
    for (int i = 0; i < fetcher.itemsCount(); ++i)
        ids.append(fetcher.itemAtIndex(i)->apiId());
    return ids;
}

// Starts a load and waits for its completion, answering false when the wait times out; an empty
// error string means success, and errorOut receives it when given.
bool load(FeedItemsDataFetcher& fetcher, QString* errorOut = nullptr)
{
    bool done = false;
    fetcher.loadItemsWithCompletion([&](const QString& error) {
        done = true;
        if (errorOut)
            *errorOut = error;
    });
    return TestSupport::waitUntil([&] { return done; });
}

TEST(FeedItems, FieldsAreTakenOnlyWithTheirTypesAndVideosAreRecognised)
{
    // No video_url makes an HTML item; a number as title and a text as order are both dropped
    // rather than converted.
    const auto html = FeedItemFactory::feedItemFromDocument(QStringLiteral("a"), {{QStringLiteral("title"), 5},
                                                                                  {QStringLiteral("short_text"), QStringLiteral("t")},
                                                                                  {QStringLiteral("order_number"), QStringLiteral("3")}});
    EXPECT_EQ(html->kind(), QStringLiteral("HTMLFeedItem"));
    EXPECT_FALSE(html->title().has_value());
    EXPECT_EQ(html->shortText(), QStringLiteral("t"));
    EXPECT_FALSE(html->orderNumber().has_value());

    // A video_url key makes a video item even when its value is a number, but then the address, id
    // and thumbnail are all empty.
    const auto numberVideo = std::dynamic_pointer_cast<VideoFeedItem>(
        FeedItemFactory::feedItemFromDocument(QStringLiteral("v"), {{QStringLiteral("video_url"), 42}}));
    ASSERT_TRUE(numberVideo);
    EXPECT_FALSE(numberVideo->videoUrlString().has_value());
    EXPECT_FALSE(numberVideo->videoId().has_value());
    EXPECT_FALSE(numberVideo->thumbnailUrl().has_value());
    // Starts non-empty so that the empty check proves the callback ran, at once and with an empty
    // address.
    QUrl played(QStringLiteral("x:"));
    numberVideo->getVideoUrl([&](const QUrl& url) { played = url; });
    EXPECT_TRUE(played.isEmpty());
}

TEST(FeedItems, OnlyWebMediaFilesHaveAPlayableAddress)
{
    // Playable only over http or https with a path ending in a media extension, in any letter case
    // and with a query allowed; a video-service page, an extension followed by .html, and the
    // file, ftp and javascript schemes all give an empty address.
    struct Case {
        const char* address;
        bool playable;
    } const cases[] = {
        {"https://media.example/clips/concert.mp4", true},
        {"http://media.example/clips/concert.MOV?token=1", true},
        {"https://media.example/clips/a.webm", true},
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", false},
        {"https://media.example/clips/concert.mp4.html", false},
        {"file:///tmp/concert.mp4", false},
        {"ftp://media.example/concert.mp4", false},
        {"javascript:alert(1)//x.mp4", false},
    };
    for (const Case& c : cases) {
        const VideoFeedItem item(QStringLiteral("v"), {{QStringLiteral("video_url"), QString::fromLatin1(c.address)}});
        QUrl played;
        item.getVideoUrl([&](const QUrl& url) { played = url; });
        EXPECT_EQ(!played.isEmpty(), c.playable) << c.address;
        // A playable address is handed back unchanged.
        if (c.playable)
            EXPECT_EQ(played.toString(), QString::fromLatin1(c.address));
    }
}

TEST(FeedItems, VideoIdsComeFromEveryUsualAddressForm)
{
    struct Case {
        const char* address;
        const char* id;
    };
    // The id follows watch?v= (extra parameters ignored), /embed/, the short host or /V/ in
    // capitals, or a v parameter on any host; without one the id is empty.
    for (const Case& c : QList<Case>{{"https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=1", "dQw4w9WgXcQ"},
                                     {"https://www.youtube.com/embed/ID7", "ID7"},
                                     {"https://youtu.be/abc-DEF_1", "abc-DEF_1"},
                                     {"https://www.youtube.com/V/xyz", "xyz"},
                                     {"https://example.com/page?a=1&v=Q9", "Q9"},
                                     {"https://example.com/watch", ""}}) {
        VideoFeedItem item(QStringLiteral("v"), {{QStringLiteral("video_url"), QString::fromLatin1(c.address)}});
        EXPECT_EQ(item.videoId().value_or(QString()), QString::fromLatin1(c.id)) << c.address;
        // Only a found id has a thumbnail to check, at /vi/<id>/mqdefault.jpg.
        if (*c.id)
            EXPECT_EQ(item.thumbnailUrl()->path(), QStringLiteral("/vi/%1/mqdefault.jpg").arg(QString::fromLatin1(c.id)));
    }
}

TEST(FeedFetcher, ListsPositiveOrderNumbersAscendingAndFallsBackToEnglish)
{
    auto collections = std::make_shared<MemoryCollections>();
    CloudCollectionQuery::setShared(collections);
    // Orders 3, 0, 1, −2, 2 in that stored order: only the positive ones load, ascending, as a, b,
    // c.
    collections->collections[QStringLiteral("en")] = {article(QStringLiteral("c"), 3, QStringLiteral("Third")),
                                                       article(QStringLiteral("x"), 0, QStringLiteral("Hidden")),
                                                       article(QStringLiteral("a"), 1, QStringLiteral("First")),
                                                       article(QStringLiteral("n"), -2, QStringLiteral("Negative")),
                                                       article(QStringLiteral("b"), 2, QStringLiteral("Second"))};
    FeedItemsDataFetcher english;
    EXPECT_EQ(english.currentLocale(), QStringLiteral("en"));
    ASSERT_TRUE(load(english));
    EXPECT_EQ(loadedIds(english), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // An index past the last item answers nullptr.
    EXPECT_EQ(english.itemAtIndex(3), nullptr);
    EXPECT_EQ(english.itemWithId(QStringLiteral("A")), nullptr) << "ids compare exactly";
    // indexOfItem maps c, the third loaded, back to index 2.
    EXPECT_EQ(english.indexOfItem(english.itemWithId(QStringLiteral("c"))), 2);

    // A language with its own (empty, then failing) collection falls back to "en" once.
    Localization::setLanguageOverride(QStringLiteral("zh-CN"));
    FeedItemsDataFetcher chinese;
    // When the override resolves to en already, there is no own collection and the fallback part
    // is skipped.
    const QString collection = chinese.currentLocale();
    if (collection != QLatin1String("en")) {
        ASSERT_TRUE(load(chinese));
        EXPECT_EQ(chinese.currentLocale(), QStringLiteral("en"));
        EXPECT_EQ(loadedIds(chinese).size(), 3);
        // asked[0] is the english load above; after it come the own collection, which answers
        // empty, and a single en query.
        EXPECT_EQ(collections->asked.mid(1), (QStringList{collection, QStringLiteral("en")}));
    }
    Localization::setLanguageOverride(QString());

    // The load still completes, handing back a non-empty error.
    collections->failing.insert(QStringLiteral("en"));
    QString error;
    ASSERT_TRUE(load(english, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(english.itemsCount(), 3) << "a failed load keeps the list";
}

TEST(FeedImport, ReadsCollectionsOfDocumentsWithTextIds)
{
    QString error;
    // Only text ids count: the entry without an id, the bare 7 and the numeric id are dropped, and
    // "broken" goes because it holds an object, not a list.
    const auto collections = FeedDocumentsImport::parse(
        R"({"en": [{"id": "loud", "title": "Loud", "order_number": 1}, {"title": "no id"}, 7, {"id": 5}],
            "zh-CN": [{"id": "quiet", "order_number": 2}], "broken": {"id": "x"}})",
        &error);
    ASSERT_TRUE(collections.has_value()) << error.toStdString();
    ASSERT_EQ(collections->value(QStringLiteral("en")).size(), 1);
    EXPECT_EQ(collections->value(QStringLiteral("en")).first().id, QStringLiteral("loud"));
    // The id is taken out of the fields; the rest are kept as read.
    EXPECT_EQ(collections->value(QStringLiteral("en")).first().fields,
              (QVariantMap{{QStringLiteral("title"), QStringLiteral("Loud")}, {QStringLiteral("order_number"), 1}}));
    EXPECT_EQ(collections->value(QStringLiteral("zh-CN")).size(), 1);
    EXPECT_FALSE(collections->contains(QStringLiteral("broken")));
    // A top-level list, text that is not JSON and empty input each give no result and a reason.
    for (const QByteArray& bad : {QByteArray("[1, 2]"), QByteArray("{not json"), QByteArray()}) {
        QString why;
        EXPECT_FALSE(FeedDocumentsImport::parse(bad, &why).has_value()) << bad.constData();
        EXPECT_FALSE(why.isEmpty());
    }
}

/// The application's own document store, filled from the configured feed source.
class FeedImportIntoStore : public ::testing::Test {
protected:
    // Each test gets a new database file in its own temporary folder, so the store starts empty
    // and goes with the folder.
    void SetUp() override
    {
        CloudCollectionQuery::setShared(std::make_shared<SqliteCloudDocumentStore>(folder.filePath(QStringLiteral("documents.sqlite"))));
    }
    void setSource(const QString& source)
    {
        // Value first, key second; the next feed load imports from the stored source into the
        // store before listing.
        UserDefaults::standard().setString(source, QString::fromLatin1(FeedDocumentsImport::kSourceKey));
    }
    // A new fetcher per call, so each call runs its own import and load.
    QStringList loadFeed()
    {
        FeedItemsDataFetcher fetcher;
        EXPECT_TRUE(load(fetcher));
        return loadedIds(fetcher);
    }
    QTemporaryDir folder;
};

const QByteArray kFeedJson = R"({"en": [{"id": "loud", "title": "How loud is too loud?", "order_number": 2},
                                        {"id": "quiet", "title": "Quiet rooms", "order_number": 1}]})";

TEST_F(FeedImportIntoStore, AFeedFileOrAWebAddressFillsTheFeed)
{
    EXPECT_TRUE(loadFeed().isEmpty()) << "nothing configured: the store is empty";

    const QString path = folder.filePath(QStringLiteral("feed.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kFeedJson);
    file.close();
    for (const QString& source : {path, QUrl::fromLocalFile(path).toString()}) {
        setSource(source);
        EXPECT_EQ(loadFeed(), (QStringList{QStringLiteral("quiet"), QStringLiteral("loud")})) << source.toStdString();
    }

    // A second import over HTTP: loud is replaced with order 3 and a new title, new is added with
    // order 4, and quiet, not listed, stays with order 1.
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response{200, R"({"en": [{"id": "loud", "title": "Changed", "order_number": 3},
                                                          {"id": "new", "title": "New", "order_number": 4}]})", {}};
    });
    setSource(server.url(QStringLiteral("/feed.json")).toString());
    FeedItemsDataFetcher fetcher;
    ASSERT_TRUE(load(fetcher));
    EXPECT_EQ(loadedIds(fetcher), (QStringList{QStringLiteral("quiet"), QStringLiteral("loud"), QStringLiteral("new")}))
        << "listed documents are replaced, others stay";
    EXPECT_EQ(fetcher.itemWithId(QStringLiteral("loud"))->title(), QStringLiteral("Changed"));
}

TEST_F(FeedImportIntoStore, SourcesThatAreTooLargeOrNotAllowedLeaveTheStoredFeed)
{
    const QString path = folder.filePath(QStringLiteral("feed.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kFeedJson);
    file.close();
    setSource(path);
    ASSERT_EQ(loadFeed().size(), 2);

    // The wrapper adds 10 bytes to kMaxBytes spaces, so the body is 10 bytes over the limit.
    const QByteArray huge = "{\"en\": [" + QByteArray(FeedDocumentsImport::kMaxBytes, ' ') + "]}";
    LoopbackHttpServer server([huge](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, huge, {}}; });
    // An oversized body, an ftp address, a relative path and a missing file are each rejected, and
    // the two stored documents stay.
    for (const QString& source : {server.url(QStringLiteral("/huge.json")).toString(), QStringLiteral("ftp://127.0.0.1/feed.json"),
                                  QStringLiteral("relative/feed.json"), folder.filePath(QStringLiteral("missing.json"))}) {
        setSource(source);
        EXPECT_EQ(loadFeed().size(), 2) << source.toStdString();
    }
}

// Fixture: the feed screen from its storyboard over three en documents, an article with a preview
// picture (order 1), a video-service page (order 2) and an article without a preview (order 3),
// with a loopback server for pictures and video.
class FeedScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ContentScenes::registerScenes();
        collections = std::make_shared<MemoryCollections>();
        CloudCollectionQuery::setShared(collections);
        // A solid 320×160 picture encoded once as PNG; the server answers every path not ending in
        // .mp4 with it.
        QImage picture(320, 160, QImage::Format_RGB32);
        picture.fill(QColor(0x3A, 0x6E, 0xA5));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        server = std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request& request) {
            if (request.path.endsWith(".mp4")) {
                // .mp4 paths get 404 unless a video was made and the path starts with /clip, so
                // /missing.mp4 always fails.
                if (video.isEmpty() || !request.path.startsWith("/clip"))
                    return LoopbackHttpServer::Response{404, {}, {}};
                return LoopbackHttpServer::Response{200, video, {{"Content-Type", "video/mp4"}}};
            }
            return LoopbackHttpServer::Response{200, png, {{"Content-Type", "image/png"}}};
        });
        // Thumbnails of the video service come from the test server too.
        UserDefaults::standard().setString(server->url(QStringLiteral("/")).toString(), QString::fromLatin1(VideoFeedItem::kThumbnailHostKey));
        collections->collections[QStringLiteral("en")] = {
            article(QStringLiteral("loud"), 1, QStringLiteral("How loud is too loud?"), server->url(QStringLiteral("/cover.png")).toString()),
            {QStringLiteral("video1"),
             {{QStringLiteral("title"), QStringLiteral("Measuring a concert")},
              {QStringLiteral("short_text"), QStringLiteral("A two-minute walk through.")},
              {QStringLiteral("order_number"), 2},
              {QStringLiteral("video_url"), QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=1")}}},
            article(QStringLiteral("quiet"), 3, QStringLiteral("Quiet rooms"))};
        // qobject_cast gives nullptr when the storyboard's initial controller is not a feed
        // screen, which the ASSERT below catches.
        feed = qobject_cast<snmFeedTableViewController*>(
            Storyboard::storyboardWithName(QStringLiteral("Feed"))->instantiateInitialViewController());
        ASSERT_NE(feed, nullptr);
        stack = new NavigationController();
        window.resize(390, 844);
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
    }

    // nullptr unless the top of the stack is an article preview.
    HTMLPreviewViewController* openedArticle() const
    {
        return qobject_cast<HTMLPreviewViewController*>(stack->topViewController());
    }

    /// A feed whose fourth row is a video at `path` on the test server.
    void addVideoDocument(const QString& path)
    {
        // Order 4 sorts it after the three fixture documents, into row index 3.
        collections->collections[QStringLiteral("en")].append(
            {QStringLiteral("clip"),
             {{QStringLiteral("title"), QStringLiteral("A street at night")},
              {QStringLiteral("short_text"), QStringLiteral("Two seconds of city sound.")},
              {QStringLiteral("order_number"), 4},
              {QStringLiteral("video_url"), server->url(path).toString()}}});
    }

    // The player presented over the feed, or nullptr when something else or nothing is presented.
    FeedVideoPlayerViewController* presentedPlayer() const
    {
        return qobject_cast<FeedVideoPlayerViewController*>(feed->presentedViewController());
    }

    QByteArray png;
    QByteArray video;
    std::unique_ptr<LoopbackHttpServer> server;
    std::shared_ptr<MemoryCollections> collections;
    Window window;
    NavigationController* stack = nullptr;
    snmFeedTableViewController* feed = nullptr;
};

// A feed link set before the load waits; the feed opens its item once the list arrives, with the
// script, base URL and relative image left out of the shown article.
TEST_F(FeedScreen, ShowsTheRowsAndADeepLinkGivenBeforeTheLoadOpensItsItemOnce)
{
    feed->loadViewIfNeeded();
    feed->setDeepLinkParser(std::make_shared<snmFeedItemDeepLinkParser>(QUrl(QStringLiteral("sonarium://feed/quiet"))));
    EXPECT_TRUE(feed->hasPendingDeepLink()) << "not loaded yet: kept";
    feed->setDeepLinkParser(std::make_shared<snmBaseDeepLinkParser>(QUrl(QStringLiteral("sonarium://other/1"))));
    EXPECT_TRUE(feed->hasPendingDeepLink()) << "other parsers are ignored";
    stack->setViewControllers({feed}, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return openedArticle() != nullptr; }));
    EXPECT_FALSE(feed->hasPendingDeepLink());
    EXPECT_EQ(openedArticle()->feedItem()->apiId(), QStringLiteral("quiet"));
    EXPECT_FALSE(openedArticle()->webView()->loadedHtml().contains(QStringLiteral("alert")));
    EXPECT_TRUE(openedArticle()->webView()->baseUrl().isEmpty());
    EXPECT_FALSE(openedArticle()->webView()->loadedHtml().contains(QStringLiteral("local.png")));
    // The share button sits on the right of the article's navigation bar.
    EXPECT_EQ(openedArticle()->navigationItem().rightBarButtonWidget(), static_cast<QWidget*>(openedArticle()->bbiShare()));
    for (const char* scheme : {"default", "whiteScheme"}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        QTest::qWait(50);
        window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("feed-article-%1.png").arg(QString::fromLatin1(scheme))));
    }
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return feed->completedLoads() >= 2; })) << "each appearance loads again";
    EXPECT_EQ(stack->topViewController(), feed) << "the handled link does not open again";

    ASSERT_EQ(feed->tableView()->numberOfRowsInSection(0), 3);
    // Rows follow the order numbers: the article with a preview, the video, the article without
    // one.
    auto* regular = qobject_cast<RegularItemCell*>(feed->tableView()->cellForRowAtIndexPath({0, 0}));
    auto* video = qobject_cast<VideoItemCell*>(feed->tableView()->cellForRowAtIndexPath({0, 1}));
    auto* noPreview = qobject_cast<RegularItemCell*>(feed->tableView()->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(regular && video && noPreview);
    EXPECT_FALSE(regular->vPreviewContainer()->isHidden());
    EXPECT_TRUE(noPreview->vPreviewContainer()->isHidden());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !regular->ivPreview()->image().isNull(); })) << "the preview comes from 127.0.0.1";
    for (const char* scheme : {"default", "whiteScheme"}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        QTest::qWait(100);
        window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("feed-%1.png").arg(QString::fromLatin1(scheme))));
    }
}

// Counts requests by path prefix; after the first load the preview and the video thumbnail are
// each fetched once.
TEST_F(FeedScreen, EachShownRowFetchesItsPictureOnceWhateverTheLayoutPasses)
{
    stack->setViewControllers({feed}, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return feed->completedLoads() == 1; }));
    const auto requestsFor = [&](const QByteArray& path) {
        int count = 0;
        for (const LoopbackHttpServer::Request& request : server->requests())
            count += request.path.startsWith(path) ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestsFor("/cover.png") == 1 && requestsFor("/vi/dQw4w9WgXcQ/") == 1; }))
        << "the preview and the thumbnail come from 127.0.0.1";
    // Three window sizes, each with a full reload and event turns between, re-lay out and
    // re-measure every row.
    for (const QSize size : {QSize(360, 700), QSize(414, 896), QSize(390, 844)}) {
        window.resize(size);
        QCoreApplication::processEvents();
        feed->tableView()->reloadData();
        QCoreApplication::processEvents();
    }
    // A 200 ms spin gives any late fetch time to reach the server before the counts.
    TestSupport::spin(200);
    EXPECT_EQ(requestsFor("/cover.png"), 1) << "row-height measuring and reloads fetch nothing";
    EXPECT_EQ(requestsFor("/vi/"), 1);
}

/// A document store that never answers.
class SilentCollections : public CloudCollectionQuery {
public:
    // Drops the completion, so a load over it never finishes.
    void fetchGreaterThanOrdered(const QString&, const QString&, qint64, Completion) override {}
};

TEST_F(FeedScreen, TheLoadingOverlayGoesWithAScreenWhoseLoadNeverAnswered)
{
    CloudCollectionQuery::setShared(std::make_shared<SilentCollections>());
    stack->setViewControllers({feed}, false);
    // The overlay appears while the load is pending; replacing the stack's screen must take it
    // away though no answer came.
    ASSERT_TRUE(TestSupport::waitUntil([] { return NativeUniversalLoadingView::currentLoadingView() != nullptr; }));
    stack->setViewControllers({new ViewController()}, false);
    ASSERT_TRUE(TestSupport::waitUntil([] { return NativeUniversalLoadingView::currentLoadingView() == nullptr; }))
        << "the overlay stayed over the next screen";
}

TEST_F(FeedScreen, ADeepLinkAfterTheLoadOpensAtOnceAndAVideoPageOpensInTheBrowserSheet)
{
    stack->setViewControllers({feed}, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return feed->completedLoads() == 1; }));
    // Row 1 is the video-service page: it opens in the browser sheet with its address unchanged,
    // and no player or tracker is made.
    feed->didSelectRowAtIndexPath(feed->tableView(), {0, 1});
    auto* sheet = qobject_cast<SafariViewController*>(feed->presentedViewController());
    ASSERT_NE(sheet, nullptr) << "a page of the video service opens in the browser sheet";
    EXPECT_EQ(sheet->url(), QUrl(QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=1")));
    EXPECT_EQ(feed->videoTracker(), nullptr) << "nothing plays, so nothing is tracked";
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    sheet->done();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !feed->presentedViewController() && ScreenTestSupport::transitionsIdle(window); }));
    EXPECT_EQ(stack->topViewController(), feed);
    // After the load a feed link opens at once: nothing stays pending right after it is set.
    feed->setDeepLinkParser(std::make_shared<snmFeedItemDeepLinkParser>(QUrl(QStringLiteral("sonarium://feed/loud"))));
    EXPECT_FALSE(feed->hasPendingDeepLink());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return openedArticle() != nullptr; }));
    EXPECT_EQ(openedArticle()->feedItem()->apiId(), QStringLiteral("loud"));

    feed->setDeepLinkParser(std::make_shared<snmFeedItemDeepLinkParser>(QUrl(QStringLiteral("sonarium://feed/missing"))));
    EXPECT_TRUE(feed->hasPendingDeepLink()) << "an item not in the list waits for later loads";
}

TEST_F(FeedScreen, AVideoFilePlaysToItsEndInThePlayerAndItsTrackerIsReleased)
{
    AudioSession::sharedInstance().setActive(true);  // as the app's start-up does
    video = TestSupport::makeTestVideo(QStringLiteral("feed-clip.mp4"), true);
    if (video.isEmpty())
        GTEST_SKIP() << "the ffmpeg tool could not make a test video";
    addVideoDocument(QStringLiteral("/clip.mp4"));
    stack->setViewControllers({feed}, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return feed->completedLoads() == 1; }));
    ASSERT_EQ(feed->tableView()->numberOfRowsInSection(0), 4);

    // Row 3 is the clip; selecting it presents the player with the server's address and a tracker
    // for the clip's id.
    feed->didSelectRowAtIndexPath(feed->tableView(), {0, 3});
    ASSERT_NE(presentedPlayer(), nullptr);
    FeedVideoPlayerViewController* player = presentedPlayer();
    EXPECT_EQ(player->videoUrl(), server->url(QStringLiteral("/clip.mp4")));
    ASSERT_NE(feed->videoTracker(), nullptr);
    EXPECT_EQ(feed->videoTracker()->itemId(), QStringLiteral("clip"));

    // Up to 30 s, as the first frame waits on the HTTP load.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !player->videoLayer()->currentFrame().isNull(); }, 30000))
        << "playback starts once the player is on screen";
    EXPECT_TRUE(player->isSoundPlaying()) << "feed videos play with their sound";
    // The player on a tall phone and on a small one without a notch, in both schemes.
    const struct {
        const char* name;
        QSize size;
        QMargins safeArea;
    } devices[] = {{"iPhone_12", {390, 844}, {0, 47, 0, 34}}, {"iPhone_SE", {320, 568}, {0, 20, 0, 0}}};
    // Resizes the window under the playing video to each phone size with its safe area, grabbing
    // each in both schemes.
    for (const auto& device : devices) {
        window.resize(device.size);
        window.setSafeAreaInsets(device.safeArea);
        for (const char* scheme : {"default", "whiteScheme"}) {
            PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
            QTest::qWait(50);
            const QString name = QStringLiteral("feed-video-%1-%2.png").arg(QString::fromLatin1(device.name), QString::fromLatin1(scheme));
            EXPECT_TRUE(window.grab().toImage().save(ScreenTestSupport::grabPath(name)));
        }
    }
    PBAppearance::appearance().setSchemeWithId(QStringLiteral("default"));

    // Up to 30 s again, so the clip can play through after the grabs.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return feed->videoTracker() == nullptr; }, 30000))
        << "watching to the end is reported once and releases the tracker";
    EXPECT_FALSE(player->hasFailed());
    player->closeButtonAction();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !feed->presentedViewController() && ScreenTestSupport::transitionsIdle(window); }));
}

TEST_F(FeedScreen, AVideoServerThatNeverAnswersLeavesTheWindowResponsive)
{
    QTcpServer silent;  // accepts (the kernel does) and never answers
    // The listening socket's port goes into the video address, so the player connects and then
    // waits.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    collections->collections[QStringLiteral("en")].append(
        {QStringLiteral("stalled"),
         {{QStringLiteral("title"), QStringLiteral("Stalled")},
          {QStringLiteral("order_number"), 4},
          {QStringLiteral("video_url"), QStringLiteral("http://127.0.0.1:%1/stalled.mp4").arg(silent.serverPort())}}});
    stack->setViewControllers({feed}, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return feed->completedLoads() == 1; }));
    // The stalled item has order 4, so it is row index 3.
    feed->didSelectRowAtIndexPath(feed->tableView(), {0, 3});
    ASSERT_NE(presentedPlayer(), nullptr);
    FeedVideoPlayerViewController* player = presentedPlayer();
    // The event loop keeps running while the video does not come: the close button works.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    EXPECT_TRUE(player->lblError()->isVisible()) << "the player says it is loading";
    QTest::mouseClick(player->btnClose(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !feed->presentedViewController() && ScreenTestSupport::transitionsIdle(window); }));
}

TEST_F(FeedScreen, AVideoFileThatCannotBePlayedSaysSoAndStaysUntilClosed)
{
    // The server answers 404 for this path.
    addVideoDocument(QStringLiteral("/missing.mp4"));
    stack->setViewControllers({feed}, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return feed->completedLoads() == 1; }));
    feed->didSelectRowAtIndexPath(feed->tableView(), {0, 3});
    ASSERT_NE(presentedPlayer(), nullptr);
    FeedVideoPlayerViewController* player = presentedPlayer();
    // Failure is awaited for up to 30 s; then the error label shows, play/pause hides and the
    // tracker stays.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player->hasFailed(); }, 30000));
    EXPECT_TRUE(player->lblError()->isVisible());
    EXPECT_FALSE(player->btnPlayPause()->isVisible());
    EXPECT_NE(feed->videoTracker(), nullptr) << "not watched to the end";
    window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("feed-video-failed.png")));
    QTest::mouseClick(player->btnClose(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !feed->presentedViewController() && ScreenTestSupport::transitionsIdle(window); }));
}

}  // namespace
