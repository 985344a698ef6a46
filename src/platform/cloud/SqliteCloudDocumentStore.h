#pragma once
#include "platform/cloud/CloudCollectionQuery.h"
#include "platform/cloud/CloudDocumentStore.h"

/// The document database kept in a local SQLite file (default: "documents.sqlite" in the cloud
/// folder, owner-only): one row per document, its fields as JSON; merged writes use JSON1's
/// json_patch inside a transaction, so two racing writers never lose each other's entries.
/// Each operation runs on the global thread pool with its own connection; completions come back
/// on the main thread. A file that cannot be opened or written answers an error (permission
/// problems as permission denied, others as unavailable or internal) and is left as it is.
/// It also answers collection queries (the articles feed reads through CloudCollectionQuery).
class SqliteCloudDocumentStore final : public CloudDocumentStore, public CloudCollectionQuery {
public:
    static QString defaultPath();
    explicit SqliteCloudDocumentStore(QString path = defaultPath()) : path_(std::move(path)) {}

    void getDocument(const QString& collection, const QString& documentId, ReadCompletion completion) override;
    void setData(const QString& collection, const QString& documentId, const QVariantMap& fields, bool merge,
                 WriteCompletion completion) override;
    /// Documents whose numeric `field` is greater than `greaterThan`, ascending by it; documents
    /// without the field are left out.
    void fetchGreaterThanOrdered(const QString& collection, const QString& field, qint64 greaterThan,
                                 CloudCollectionQuery::Completion completion) override;

    QString path() const { return path_; }

private:
    QString path_;
};
