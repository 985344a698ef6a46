#pragma once
// Small builders for hearing-test results.
#include <QCoreApplication>
#include <QThreadPool>

#include <memory>
#include <vector>

#include "hearing/HearingTestResultsModel.h"
#include "platform/cloud/CloudDocumentStore.h"

namespace HearingTestSupport {

/// Counts the reads and writes the store starts; answers every read "no document".
class CountingDocumentStore : public CloudDocumentStore {
public:
    void getDocument(const QString&, const QString&, ReadCompletion completion) override
    {
        ++reads;
        completion(std::nullopt, {});
    }
    void setData(const QString&, const QString&, const QVariantMap& fields, bool, WriteCompletion completion) override
    {
        written.append(fields);
        completion({});
    }
    int reads = 0;
    QList<QVariantMap> written;
};

/// A store that takes every request and never answers: uploads stay pending.
class NoUploads : public CloudDocumentStore {
public:
    void getDocument(const QString&, const QString&, ReadCompletion) override {}
    void setData(const QString&, const QString&, const QVariantMap&, bool, WriteCompletion) override {}
};

/// A result whose ears have, at every audiogram frequency, one sample of the given gain.
inline HearingTestResult resultWithGains(int leftGain, int rightGain, int headphoneType = HTHeadphonesDescription::Other)
{
    auto result = std::make_shared<HearingTestResultsModel>();
    std::vector<ResultItemModel> left;
    std::vector<ResultItemModel> right;
    for (int frequency : HearingTestResultsModel::kAudiogramFrequencies) {
        left.emplace_back(1700000000, leftGain, frequency);
        right.emplace_back(1700000000, rightGain, frequency);
    }
    result->setLeftEarResults(left);
    result->setRightEarResults(right);
    result->setHeadphonesDescription(std::make_shared<HTHeadphonesDescription>(headphoneType));
    return result;
}

/// Lets uploads and health-store saves started by a test run to their end (they hop between the
/// thread pool and the main thread), so none reaches into the next test's store.
inline void finishBackgroundWork()
{
    for (int round = 0; round < 8; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace HearingTestSupport
