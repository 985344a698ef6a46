#pragma once
#include <QUrl>

#include <memory>

#include "services/snmDeepLinkedViewController.h"

/// A decoded destination carried by a notification or a link: the router identifier (see
/// RouterIdentifier: 1 and 8 hearing test, 2 and 6 dosimeter, 5 spectrum analyser, 7 article
/// popup, 10 camera overlay) and the address it was made from, if any.
/// Main thread only.
class snmDeepLinkParser {
public:
    virtual ~snmDeepLinkParser() = default;
    /// 0 when made from an address and not set afterwards.
    virtual int routerId() const = 0;
    virtual void setRouterId(int routerId) = 0;
    /// The address the parser was made from; empty when made from an identifier.
    virtual QUrl incomingUrl() const = 0;
};

/// The plain parser: an identifier, or an address.
class snmBaseDeepLinkParser : public snmDeepLinkParser {
public:
    explicit snmBaseDeepLinkParser(int routerId) : routerId_(routerId) {}
    explicit snmBaseDeepLinkParser(const QUrl& url) : incomingUrl_(url) {}

    int routerId() const override { return routerId_; }
    void setRouterId(int routerId) override { routerId_ = routerId; }
    QUrl incomingUrl() const override { return incomingUrl_; }

private:
    QUrl incomingUrl_;
    int routerId_ = 0;
};

/// A link to one item of the articles feed (host "feed"); the feed screen opens the item.
class snmFeedItemDeepLinkParser : public snmBaseDeepLinkParser {
public:
    explicit snmFeedItemDeepLinkParser(const QUrl& url) : snmBaseDeepLinkParser(url) {}
    /// The last component of the address's path.
    QString itemId() const { return incomingUrl().fileName(); }
};

/// Makes parsers from links and from notification payloads.
/// Main thread only.
class snmDeepLinkParserFabric {
public:
    snmDeepLinkParserFabric() = delete;

    /// A feed-item parser for an address whose host is "feed" (hosts are compared as the URL
    /// normalises them, in lower case); nothing for any other.
    static std::shared_ptr<snmDeepLinkParser> parserForURL(const QUrl& url);
    /// Never nothing. For 7 (article) with an http or https address under "url" in `userInfo`,
    /// a parser of that address with identifier 7; any other case a parser of the identifier
    /// alone. An article address of another scheme is refused and logged.
    static std::shared_ptr<snmDeepLinkParser> parserForRouterId(int routerId, const QVariantMap& userInfo);
};

/// A screen that holds a destination for the screen it will hand over to (the launch splash).
class DeepLinkParserMediator {
public:
    virtual ~DeepLinkParserMediator() = default;
    virtual std::shared_ptr<snmDeepLinkParser> deepLinkParser() const = 0;
};

/// Carries out one destination on the screen it was made for.
class snmDeepLinkRouter {
public:
    virtual ~snmDeepLinkRouter() = default;
    virtual void executeRoute() = 0;
};
