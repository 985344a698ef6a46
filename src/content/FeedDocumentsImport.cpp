/*
 * Loads the configured feed source and writes its documents into a CloudDocumentStore.
 * importConfiguredSource reads the source setting from UserDefaults and passes it to
 * fetchFeedSource. That function answers through a callback, either from a WebPageDownload or, one
 * event-loop turn later, from readFeedFile. The bytes then go through parse, which turns the JSON
 * object into Collections, and each Document is written with setData. A shared counter and first
 * error, captured by every write's answer, make done run when the last write has answered.
 */
#include "content/FeedDocumentsImport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

#include "platform/cloud/CloudDocumentStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/web/WebPageDownload.h"

Q_LOGGING_CATEGORY(lcFeedImport, "sonarium.content.feedimport")

namespace {

using Answer = std::function<void(const QByteArray& json, const QString& error)>;

void readFeedFile(const QString& path, const Answer& answer)
{
    QFile file(path);
    // The size is checked before the file is opened, so an oversized file is refused without being
    // read. A path that does not exist reports size 0 here and fails at open instead.
    if (QFileInfo(path).size() > FeedDocumentsImport::kMaxBytes) {
        answer({}, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(FeedDocumentsImport::kMaxBytes));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        answer({}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return;
    }
    answer(file.read(FeedDocumentsImport::kMaxBytes + 1), QString());
}

/// Fetches the source's bytes: a web address through WebPageDownload, a path or file:// address
/// from the disk; any other scheme is refused.
void fetchFeedSource(const QString& source, const Answer& answer)
{
    const QUrl url(source, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        WebPageDownload::Options options;
        options.maxBytes = FeedDocumentsImport::kMaxBytes;
        WebPageDownload::get(url, options, nullptr, [answer](const WebPageDownload::Result& result) {
            answer(result.ok ? result.body : QByteArray(), result.ok ? QString() : result.error);
        });
        return;
    }
    QString path;
    if (scheme == QLatin1String("file"))
        path = url.toLocalFile();
    else if (QFileInfo(source).isAbsolute())
        path = source;
    // Answer on the event loop, as a download does.
    QTimer::singleShot(0, [source, path, answer] {
        if (path.isEmpty())
            answer({}, QStringLiteral("not a file path or an http/https address: %1").arg(source));
        else
            readFeedFile(path, answer);
    });
}

}  // namespace

// Returns nullopt only when the bytes are not a JSON object. Bad collections and entries are
// logged and skipped, so a partly bad source still yields its good documents.
std::optional<FeedDocumentsImport::Collections> FeedDocumentsImport::parse(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString() : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    Collections collections;
    const QJsonObject root = document.object();
    for (auto collection = root.begin(); collection != root.end(); ++collection) {
        // A non-array value is skipped before operator[], so it adds no collection. An array whose
        // entries are all skipped still adds an empty list.
        if (!collection.value().isArray()) {
            qCWarning(lcFeedImport).noquote() << "Feed collection" << collection.key() << "is not an array; skipped";
            continue;
        }
        QList<Document>& documents = collections[collection.key()];
        for (const QJsonValue& entry : collection.value().toArray()) {
            // toObject() on a non-object gives an empty object, so its id reads as empty. A
            // numeric id such as 7 also reads as empty, because toString() converts only strings.
            QJsonObject fields = entry.toObject();
            const QString id = fields.value(QStringLiteral("id")).toString();
            if (!entry.isObject() || id.isEmpty()) {
                qCWarning(lcFeedImport).noquote() << "A document of feed collection" << collection.key() << "has no text \"id\"; skipped";
                continue;
            }
            // The id becomes Document::id and is kept out of fields, so fields carry only the
            // document's other keys.
            fields.remove(QStringLiteral("id"));
            documents.append({id, fields.toVariantMap()});
        }
    }
    return collections;
}

void FeedDocumentsImport::importConfiguredSource(std::shared_ptr<CloudDocumentStore> store, std::function<void(const QString&)> done)
{
    // A blank or whitespace-only setting means no import. done still runs on the event loop with
    // an empty error, as it would after a fetch.
    const QString source = UserDefaults::standard().stringForKey(QString::fromLatin1(kSourceKey)).trimmed();
    if (source.isEmpty()) {
        QTimer::singleShot(0, [done] { done(QString()); });
        return;
    }
    fetchFeedSource(source, [store, source, done](const QByteArray& json, const QString& fetchError) {
        QString error = fetchError;
        // A fetch error skips parsing; otherwise parse fills error when the bytes are not an
        // object.
        const std::optional<Collections> collections = error.isEmpty() ? parse(json, &error) : std::nullopt;
        if (!collections) {
            qCWarning(lcFeedImport).noquote() << "The feed source" << source << "was not read:" << error;
            done(error);
            return;
        }
        // One answer per write; the last one finishes the import.
        auto writesLeft = std::make_shared<int>(1);
        auto firstError = std::make_shared<QString>();
        const auto answered = [writesLeft, firstError, done](const CloudError& writeError) {
            // Only the first failing write's description is kept; later failures still count down.
            if (writeError.isError() && firstError->isEmpty())
                *firstError = writeError.description;
            if (--*writesLeft == 0)
                done(*firstError);
        };
        for (auto collection = collections->begin(); collection != collections->end(); ++collection) {
            for (const Document& document : collection.value()) {
                ++*writesLeft;
                store->setData(collection.key(), document.id, document.fields, false, answered);
            }
        }
        // Releases the initial count. With no documents at all, this call alone brings the counter
        // to zero and runs done.
        answered(CloudError{});
    });
}
