/*
 * Chooses the deep-link parser for an opened URL or a router identifier. URLs whose host is "feed"
 * get a feed-item parser and all others get none. Router identifiers always get a base parser,
 * which carries the payload's address only for an article whose address is an http or https one
 * with a host.
 */
#include <QLoggingCategory>
#include <QVariantMap>

#include "services/RouterIdentifier.h"
#include "services/snmDeepLinkParser.h"

Q_LOGGING_CATEGORY(lcDeepLinkParser, "sonarium.deeplink.parser")

std::shared_ptr<snmDeepLinkParser> snmDeepLinkParserFabric::parserForURL(const QUrl& url)
{
    if (url.host() == QLatin1String("feed"))
        return std::make_shared<snmFeedItemDeepLinkParser>(url);
    return nullptr;
}

std::shared_ptr<snmDeepLinkParser> snmDeepLinkParserFabric::parserForRouterId(int routerId, const QVariantMap& userInfo)
{
    const QVariant address = userInfo.value(QString::fromLatin1(RouterIdentifier::kUrlUserInfoKey));
    if (routerId == RouterIdentifier::article && address.typeId() == QMetaType::QString) {
        const QUrl url(address.toString(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // Strict parsing plus the host and scheme checks: an https address with a host passes,
        // while a file or mailto address, or one without a host, falls through to a parser built
        // from the identifier alone.
        if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
            auto parser = std::make_shared<snmBaseDeepLinkParser>(url);
            parser->setRouterId(routerId);
            return parser;
        }
        // Only web pages open in the article popup; anything else in a payload is not followed.
        qCWarning(lcDeepLinkParser).noquote() << "Article address refused (not an http or https address):"
                                              << url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery).left(200);
    }
    return std::make_shared<snmBaseDeepLinkParser>(routerId);
}
