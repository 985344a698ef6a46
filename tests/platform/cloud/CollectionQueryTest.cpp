// The SQLite document store answering collection queries (the articles feed's source) from a
// real database file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/cloud/SqliteCloudDocumentStore.h"
#include "support/TestSupport.h"

namespace {

// Holds one callback's answer. done tells the wait that the callback has run.
struct QueryAnswer {
    bool done = false;
    QStringList documentIds;
    QList<QVariantMap> documents;
    QString error;
};

// The query answers asynchronously. Document IDs and data are copied out in the order given, which
// the ascending-order checks rely on.
QueryAnswer fetchOrdered(SqliteCloudDocumentStore& store, const QString& collection, const QString& field, qint64 above)
{
    QueryAnswer answer;
    store.fetchGreaterThanOrdered(collection, field, above,
                                  [&](const QList<CloudCollectionQuery::Document>& documents, const QString& error) {
                                      for (const auto& document : documents) {
                                          answer.documentIds.append(document.documentId);
                                          answer.documents.append(document.data);
                                      }
                                      answer.error = error;
                                      answer.done = true;
                                  });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return answer.done; }));
    return answer;
}

// Writes one document and waits for its completion callback. An ASSERT inside a helper leaves only
// the helper, so a failed write ends this function, not the test.
void store(SqliteCloudDocumentStore& documents, const QString& collection, const QString& id, const QVariantMap& fields)
{
    bool written = false;
    documents.setData(collection, id, fields, false, [&](const CloudError& error) {
        EXPECT_FALSE(error.isError()) << error.description.toStdString();
        written = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return written; }));
}

}  // namespace

TEST(CloudCollectionQuery, AnswersOnlyNumbersAboveTheBoundOfItsCollectionInAscendingOrder)
{
    SqliteCloudDocumentStore documents(TestSupport::tempPath(QStringLiteral("documents.sqlite")));
    // Documents are written out of order, so ascending results must come from the query and not
    // from insertion order.
    store(documents, QStringLiteral("en"), QStringLiteral("third"), {{"order_number", 30}, {"title", "C"}});
    store(documents, QStringLiteral("en"), QStringLiteral("first"), {{"order_number", 1}, {"title", "A"}});
    // A fractional number is compared by value, so 2.5 sorts between 1 and 30.
    store(documents, QStringLiteral("en"), QStringLiteral("second"), {{"order_number", 2.5}, {"title", "B"}});
    // 0 is not above the bound 0. The missing field and the string "7" are excluded even though
    // "7" reads as a number above it, and the "de" document lies in another collection.
    store(documents, QStringLiteral("en"), QStringLiteral("hidden"), {{"order_number", 0}});
    store(documents, QStringLiteral("en"), QStringLiteral("unordered"), {{"title", "no order number"}});
    store(documents, QStringLiteral("en"), QStringLiteral("text"), {{"order_number", "7"}});
    store(documents, QStringLiteral("de"), QStringLiteral("other"), {{"order_number", 5}});

    const QueryAnswer answer = fetchOrdered(documents, QStringLiteral("en"), QStringLiteral("order_number"), 0);
    EXPECT_TRUE(answer.error.isEmpty());
    EXPECT_EQ(answer.documentIds, (QStringList{"first", "second", "third"}));
    ASSERT_EQ(answer.documents.size(), 3);
    EXPECT_EQ(answer.documents.first().value("title").toString(), QStringLiteral("A"));

    // Bound 2 drops "first" (1) but keeps "second" (2.5) and "third" (30).
    EXPECT_EQ(fetchOrdered(documents, QStringLiteral("en"), QStringLiteral("order_number"), 2).documentIds,
              (QStringList{"second", "third"}));
    // A collection with no documents answers an empty list.
    EXPECT_TRUE(fetchOrdered(documents, QStringLiteral("fr"), QStringLiteral("order_number"), 0).documentIds.isEmpty());
}

TEST(CloudCollectionQuery, AFieldNameIsOneStepOfTheJsonPathOrIsRefused)
{
    SqliteCloudDocumentStore documents(TestSupport::tempPath(QStringLiteral("documents.sqlite")));
    // The first document holds both a literal "a.b" key and a nested a holding b. The second holds
    // a key containing double quotes.
    store(documents, QStringLiteral("en"), QStringLiteral("dotted"), {{"a.b", 3}, {"a", QVariantMap{{"b", 9}}}});
    store(documents, QStringLiteral("en"), QStringLiteral("quoted"), {{"say \"hi\"", 4}});

    // A dotted name is accepted and matches, not refused.
    EXPECT_EQ(fetchOrdered(documents, QStringLiteral("en"), QStringLiteral("a.b"), 0).documentIds, QStringList{"dotted"});
    // A name with double quotes cannot be one path step, so the store answers an error and no
    // documents.
    const QueryAnswer quoted = fetchOrdered(documents, QStringLiteral("en"), QStringLiteral("say \"hi\""), 0);
    EXPECT_TRUE(quoted.documentIds.isEmpty());
    EXPECT_FALSE(quoted.error.isEmpty()) << "a name the path cannot hold is refused, not misread";
    // A field name shaped like an SQL fragment matches nothing rather than every document.
    EXPECT_TRUE(fetchOrdered(documents, QStringLiteral("en"), QStringLiteral("') OR 1=1 --"), 0).documentIds.isEmpty());
}

TEST(CloudCollectionQuery, AnUnreadableDatabaseAnswersAnErrorAndIsLeftAsItIs)
{
    const QString path = TestSupport::tempPath(QStringLiteral("documents.sqlite"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 'x' bytes are no SQLite database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    SqliteCloudDocumentStore documents(path);

    const QueryAnswer answer = fetchOrdered(documents, QStringLiteral("en"), QStringLiteral("order_number"), 0);
    EXPECT_FALSE(answer.error.isEmpty());
    EXPECT_TRUE(answer.documentIds.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The store left the file byte for byte as it was, neither rewriting nor replacing it.
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}
