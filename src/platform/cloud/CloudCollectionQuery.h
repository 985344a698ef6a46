#pragma once
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

/// A one-time query of a collection of the cloud document database: the documents whose
/// `field` is greater than a number, ordered by that field ascending. The document store in
/// service registers itself at start-up (setShared); without one, every query fails.
/// Main thread; the completion runs on the main thread.
class CloudCollectionQuery {
public:
    struct Document {
        QString documentId;
        QVariantMap data;
    };
    /// `error` is empty on success.
    using Completion = std::function<void(const QList<Document>& documents, const QString& error)>;

    virtual ~CloudCollectionQuery() = default;
    virtual void fetchGreaterThanOrdered(const QString& collection, const QString& field, qint64 greaterThan,
                                         Completion completion) = 0;

    /// The registered query service, or none.
    static std::shared_ptr<CloudCollectionQuery> shared();
    static void setShared(std::shared_ptr<CloudCollectionQuery> query);
};
