/*
 * Builds feed items from a document's field map, taking each field only when its value has the
 * expected type. The factory picks the video or article subclass by whether "video_url" is
 * present. A video item derives a playable address when its address names a media file, and a
 * thumbnail address from the id found in that address.
 */
#include "content/FeedItem.h"

#include <QRegularExpression>

#include "platform/foundation/StoredValue.h"
#include "platform/foundation/UserDefaults.h"

FeedItem::FeedItem(const QString& apiId, const QVariantMap& dictionary)
    : apiId_(apiId),
      title_(textField(dictionary, "title")),
      shortText_(textField(dictionary, "short_text")),
      shareLinkString_(textField(dictionary, "share_link"))
{
    const QVariant order = dictionary.value(QStringLiteral("order_number"));
    if (StoredValue::isNumber(order))
        orderNumber_ = order.toDouble();
}

std::optional<QString> FeedItem::textField(const QVariantMap& dictionary, const char* key)
{
    const QVariant value = dictionary.value(QString::fromLatin1(key));
    // A value of any other type, such as a number stored under "title", leaves the field unset
    // rather than being converted.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

HTMLFeedItem::HTMLFeedItem(const QString& apiId, const QVariantMap& dictionary)
    : FeedItem(apiId, dictionary), previewImageUrl_(textField(dictionary, "preview_image_url")), html_(textField(dictionary, "html"))
{
}

VideoFeedItem::VideoFeedItem(const QString& apiId, const QVariantMap& dictionary)
    : FeedItem(apiId, dictionary), videoUrlString_(textField(dictionary, "video_url"))
{
    if (videoUrlString_)
        videoUrl_ = mediaFileAddress(*videoUrlString_);
}

QUrl VideoFeedItem::mediaFileAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An invalid address, one without a host, or one in any scheme but http or https gives an
    // empty URL.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    static const QRegularExpression kMediaFileSuffix(QStringLiteral("\\.(mp4|m4v|mov|webm)$"),
                                                     QRegularExpression::CaseInsensitiveOption);
    return kMediaFileSuffix.match(url.path()).hasMatch() ? url : QUrl();
}

std::optional<QString> VideoFeedItem::videoId() const
{
    if (!videoUrlString_)
        return std::nullopt;
    static const QRegularExpression kVideoId(QStringLiteral("((?<=(v|V)/)|(?<=be/)|(?<=(\\?|\\&)v=)|(?<=embed/))([\\w-]++)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kVideoId.match(*videoUrlString_);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0);
}

std::optional<QUrl> VideoFeedItem::thumbnailUrl() const
{
    const std::optional<QString> id = videoId();
    if (!id)
        return std::nullopt;
    QString host = UserDefaults::standard().stringForKey(QString::fromLatin1(kThumbnailHostKey));
    if (host.isEmpty())
        host = QStringLiteral("https://img.youtube.com");
    if (!host.endsWith(QLatin1Char('/')))
        host += QLatin1Char('/');
    return QUrl(host + QStringLiteral("vi/%1/%2.jpg").arg(*id, QStringLiteral("mqdefault")));
}

std::shared_ptr<FeedItem> FeedItemFactory::feedItemFromDocument(const QString& documentId, const QVariantMap& data)
{
    // Presence is enough: a "video_url" of any type, even null, makes a VideoFeedItem whose
    // address stays unset.
    if (data.contains(QStringLiteral("video_url")))
        return std::make_shared<VideoFeedItem>(documentId, data);
    return std::make_shared<HTMLFeedItem>(documentId, data);
}
