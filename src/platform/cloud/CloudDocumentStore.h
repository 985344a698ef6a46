#pragma once
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

/// The failure of a cloud operation, coded as the document database codes them (0: none).
struct CloudError {
    static constexpr int kPermissionDenied = 7;
    static constexpr int kInternal = 13;
    static constexpr int kUnavailable = 14;

    int code = 0;
    QString description;
    bool isError() const { return code != 0; }
};

/// The cloud document database: documents of field maps (JSON values) by collection and
/// identifier. The application's store is the local SQLite stand-in (SqliteCloudDocumentStore);
/// tests may install another.
///
/// Threads: call from the main thread; completions run on the main thread.
class CloudDocumentStore {
public:
    /// `fields` is none for a document that does not exist.
    using ReadCompletion = std::function<void(const std::optional<QVariantMap>& fields, const CloudError& error)>;
    using WriteCompletion = std::function<void(const CloudError& error)>;

    virtual ~CloudDocumentStore() = default;
    virtual void getDocument(const QString& collection, const QString& documentId, ReadCompletion completion) = 0;
    /// Writes `fields` into the document. With `merge`, maps are merged into what is stored (at
    /// every depth); without, the document is replaced.
    virtual void setData(const QString& collection, const QString& documentId, const QVariantMap& fields, bool merge,
                         WriteCompletion completion) = 0;

    /// The store in service (the SQLite stand-in in the cloud folder unless a test set another).
    static CloudDocumentStore& shared();
    static void setSharedForTesting(std::shared_ptr<CloudDocumentStore> store);
};
