/*
 * Checks the factory that turns incoming links and notification payloads into parsers. A link is
 * matched by its host: only the feed host yields a parser, here a feed-item parser with router id
 * 0 that keeps the item id and the whole incoming URL, while a link with no host or a foreign
 * scheme yields none. Every router id in the table yields a parser. For id 7 the payload's url
 * becomes the incoming URL only when it is an http or https address; other schemes and text that
 * is not an address are refused and logged, and a non-string value is dropped without a log.
 */
#include <gtest/gtest.h>

#include "services/snmDeepLinkParser.h"
#include "support/LogCapture.h"

TEST(DeepLinkParserFabric, MakesFeedParsersOnlyForTheFeedHost)
{
    const auto feed = snmDeepLinkParserFabric::parserForURL(QUrl(QStringLiteral("sonarium://feed/items/abc")));
    ASSERT_NE(feed, nullptr);
    // The cast succeeds only for the feed-item parser, so a parser of another kind for this host
    // fails here before the item id is read.
    auto* item = dynamic_cast<snmFeedItemDeepLinkParser*>(feed.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemId(), QStringLiteral("abc"));
    EXPECT_EQ(feed->routerId(), 0);
    EXPECT_EQ(feed->incomingUrl(), QUrl(QStringLiteral("sonarium://feed/items/abc")));

    EXPECT_EQ(snmDeepLinkParserFabric::parserForURL(QUrl(QStringLiteral("sonarium:feed"))), nullptr) << "no host";
    EXPECT_EQ(snmDeepLinkParserFabric::parserForURL(QUrl(QStringLiteral("https://example.org/feed"))), nullptr);
}

TEST(DeepLinkParserFabric, ParsersForRouterIdentifiers)
{
    struct Case {
        int routerId;
        QVariantMap userInfo;
        QUrl expectedUrl;
        bool refusedAddress;
    };
    const QString url = QStringLiteral("url");
    // Id 5 ignores a valid url in its payload, and an unknown id such as 42 still gets a parser
    // whose incoming URL is empty.
    const Case cases[] = {
        {7, {{url, QStringLiteral("https://example.org/a?b=1")}}, QUrl(QStringLiteral("https://example.org/a?b=1")), false},
        {7, {{url, QStringLiteral("http://example.org/")}}, QUrl(QStringLiteral("http://example.org/")), false},
        {7, {}, QUrl(), false},
        {7, {{url, QStringLiteral("javascript:alert(1)")}}, QUrl(), true},
        {7, {{url, QStringLiteral("file:///etc/passwd")}}, QUrl(), true},
        {7, {{url, QStringLiteral("not an address")}}, QUrl(), true},
        {7, {{url, 5}}, QUrl(), false},
        {5, {{url, QStringLiteral("https://example.org/")}}, QUrl(), false},
        {42, {}, QUrl(), false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the refusal message is looked for only in what this
        // case logged.
        TestSupport::LogCapture log;
        const auto parser = snmDeepLinkParserFabric::parserForRouterId(c.routerId, c.userInfo);
        ASSERT_NE(parser, nullptr);
        EXPECT_EQ(parser->routerId(), c.routerId);
        EXPECT_EQ(parser->incomingUrl(), c.expectedUrl) << c.userInfo.value(url).toString().toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("Article address refused")), c.refusedAddress)
            << c.userInfo.value(url).toString().toStdString();
    }
}
