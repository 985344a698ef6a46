#pragma once
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

/// One entry of the articles feed, read from a feed document. A field is taken only when it has
/// the expected type (texts, a number for "order_number"); otherwise it stays unset.
class FeedItem {
public:
    FeedItem(const QString& apiId, const QVariantMap& dictionary);
    virtual ~FeedItem() = default;
    /// The class name, which is also the feed row's reuse identifier.
    virtual QString kind() const = 0;

    QString apiId() const { return apiId_; }
    std::optional<QString> title() const { return title_; }
    std::optional<QString> shortText() const { return shortText_; }
    std::optional<double> orderNumber() const { return orderNumber_; }
    std::optional<QString> shareLinkString() const { return shareLinkString_; }

protected:
    static std::optional<QString> textField(const QVariantMap& dictionary, const char* key);

private:
    QString apiId_;
    std::optional<QString> title_;
    std::optional<QString> shortText_;
    std::optional<double> orderNumber_;
    std::optional<QString> shareLinkString_;
};

/// A web article: its preview picture and its whole page.
class HTMLFeedItem : public FeedItem {
public:
    HTMLFeedItem(const QString& apiId, const QVariantMap& dictionary);
    QString kind() const override { return QStringLiteral("HTMLFeedItem"); }
    std::optional<QString> previewImageUrl() const { return previewImageUrl_; }
    std::optional<QString> html() const { return html_; }

private:
    std::optional<QString> previewImageUrl_;
    std::optional<QString> html_;
};

/// A video: its address, either a page on the video service or a media file, and the playable
/// address, which only a media file has.
class VideoFeedItem : public FeedItem {
public:
    VideoFeedItem(const QString& apiId, const QVariantMap& dictionary);
    QString kind() const override { return QStringLiteral("VideoFeedItem"); }
    std::optional<QString> videoUrlString() const { return videoUrlString_; }
    /// The playable address: the video's address when it is an http or https media file
    /// (.mp4, .m4v, .mov or .webm); unset for a page on the video service.
    QUrl videoUrl() const { return videoUrl_; }
    /// `address` as a playable media file address, or an empty URL when it is none.
    static QUrl mediaFileAddress(const QString& address);
    /// The first run of letters, digits, "_" and "-" right after be/, v/, ?v=, &v= or embed/.
    std::optional<QString> videoId() const;
    /// "<host>/vi/<id>/mqdefault.jpg" on the thumbnail host (the setting
    /// "FeedVideoThumbnailHost", https://img.youtube.com unless set); unset without a video id.
    std::optional<QUrl> thumbnailUrl() const;
    static constexpr auto kThumbnailHostKey = "FeedVideoThumbnailHost";
    /// Calls `completion` at once with videoUrl().
    void getVideoUrl(const std::function<void(const QUrl&)>& completion) const { completion(videoUrl_); }

private:
    std::optional<QString> videoUrlString_;
    QUrl videoUrl_;
};

/// Builds feed items: a document with any "video_url" value is a video, any other an article.
namespace FeedItemFactory {
std::shared_ptr<FeedItem> feedItemFromDocument(const QString& documentId, const QVariantMap& data);
}
