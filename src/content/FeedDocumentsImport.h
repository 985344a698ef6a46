#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class CloudDocumentStore;

/// Fills the local document store the articles feed reads from a feed source the user
/// configures: the setting "FeedDocumentsSource", either the path of a JSON file (or a file://
/// address) or an http/https address that serves one. Nothing else is fetched; an answer or file
/// larger than kMaxBytes is refused.
///
/// The JSON is one object: collection name ("en", "zh-CN", ...) -> array of documents, each an
/// object with a text "id" and the document's fields ("title", "short_text", "order_number",
/// "html", "preview_image_url", "video_url", "share_link", ...). Each listed document replaces
/// the stored one of its id; documents not listed stay. Entries that are not such objects are
/// skipped and logged; a source that cannot be read or parsed is logged and the feed shows what
/// the store already holds.
/// Main thread only; the completion runs on the main thread.
namespace FeedDocumentsImport {

inline constexpr auto kSourceKey = "FeedDocumentsSource";
inline constexpr qint64 kMaxBytes = 4LL * 1024 * 1024;

struct Document {
    QString id;
    QVariantMap fields;
};
using Collections = QHash<QString, QList<Document>>;

/// The documents in `json`, by collection; none (with `error` set) when it is not an object.
std::optional<Collections> parse(const QByteArray& json, QString* error = nullptr);

/// Reads the configured source and writes its documents into `store`; `done(error)` runs once
/// every write has answered (at once when no source is configured). The error is empty on
/// success.
void importConfiguredSource(std::shared_ptr<CloudDocumentStore> store, std::function<void(const QString& error)> done);

}  // namespace FeedDocumentsImport
