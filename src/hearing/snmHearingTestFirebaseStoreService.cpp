/*
 * Uploads hearing-test results to the cloud document store in three asynchronous steps: an
 * anonymous sign-in to get a user identifier, a read of that user's document, then a write of the
 * user info together with the results. When the read succeeds, the existing test_results map goes
 * into the write, which passes the flag true. A read refused for lack of permission falls back to
 * a write with no earlier results and the flag false. Every outcome ends in an analytics event or
 * a log line, and nothing is returned to the caller.
 */
#include "hearing/snmHearingTestFirebaseStoreService.h"

#include <QLoggingCategory>

#include "services/snmEventTracer.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/UserInfoModel.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "platform/foundation/UserDefaults.h"

namespace {

Q_LOGGING_CATEGORY(lcHearingUpload, "sonarium.hearing.upload")

const QString kSendFailedEvent = QStringLiteral("Send_hear_test_failed");

std::optional<QVariantMap> previousTestResults(const std::optional<QVariantMap>& document)
{
    // No document, or a document without "test_results", yields none. A value that is not a map
    // converts to an empty map.
    if (!document || !document->contains(QStringLiteral("test_results")))
        return std::nullopt;
    return document->value(QStringLiteral("test_results")).toMap();
}

// Every write ends in exactly one event that carries the action name. Failures also carry the
// error text and are logged.
void reportUploadWrite(const CloudError& error, const QString& action)
{
    if (error.isError()) {
        qCWarning(lcHearingUpload).noquote() << "Hearing-test upload failed:" << error.description;
        snmEventTracer::addEvent(kSendFailedEvent, {{QStringLiteral("error"), error.description},
                                                   {QStringLiteral("action"), action}});
    } else {
        snmEventTracer::addEvent(QStringLiteral("Send_hear_test_success"), {{QStringLiteral("action"), action}});
    }
}

/// Runs `upload` with the user's identifier, or reports that there is none.
void withHearingUploadUser(std::function<void(const QString& userId)> upload)
{
    // An empty identifier stops the upload with a failure event, so no document is read or
    // written.
    snmHearingTestFirebaseStoreService::firebaseUserId([upload = std::move(upload)](const QString& userId) {
        if (userId.isEmpty()) {
            snmEventTracer::addEvent(kSendFailedEvent, {{QStringLiteral("error"), QStringLiteral("no firebase id")}});
            return;
        }
        upload(userId);
    });
}

}  // namespace

void snmHearingTestFirebaseStoreService::firebaseUserId(const std::function<void(const QString&)>& completion)
{
    // The completion also runs on failure, with whatever identifier the sign-in returned. The
    // error is only logged and traced here.
    CloudAuth::signInAnonymously([completion](const QString& userId, const CloudError& error) {
        if (error.isError()) {
            qCWarning(lcHearingUpload).noquote() << "Anonymous sign-in failed:" << error.description;
            snmEventTracer::addEvent(QStringLiteral("Firebase_login_error"),
                                     {{QStringLiteral("error"), error.code},
                                      {QStringLiteral("error_description"), error.description}});
        }
        if (completion)
            completion(userId);
    });
}

void snmHearingTestFirebaseStoreService::sendResultsToFirebase(const HearingTestResult& result, const UserInfoModel& userInfo)
{
    withHearingUploadUser([result, userInfo](const QString& userId) {
        const QString collection = QString::fromLatin1(kCollection);
        CloudDocumentStore::shared().getDocument(
            collection, userId, [result, userInfo, userId, collection](const std::optional<QVariantMap>& document, const CloudError& readError) {
                CloudDocumentStore& store = CloudDocumentStore::shared();
                if (!readError.isError()) {
                    store.setData(collection, userId,
                                  userInfo.apiDescriptionWithTestResult(result.get(), previousTestResults(document)), true,
                                  [](const CloudError& error) { reportUploadWrite(error, QStringLiteral("update_wright")); });
                } else if (readError.code == CloudError::kPermissionDenied) {
                    store.setData(collection, userId, userInfo.apiDescriptionWithTestResult(result.get(), std::nullopt), false,
                                  [](const CloudError& error) { reportUploadWrite(error, QStringLiteral("initial_wright")); });
                } else {
                    qCWarning(lcHearingUpload).noquote() << "Reading the hearing-test document failed:" << readError.description;
                    snmEventTracer::addEvent(kSendFailedEvent, {{QStringLiteral("error"), readError.description},
                                                               {QStringLiteral("action"), QStringLiteral("read")}});
                }
            });
    });
}

void snmHearingTestFirebaseStoreService::sendResultsArrayToFirebase(const std::vector<HearingTestResult>& results,
                                                                    const UserInfoModel& userInfo)
{
    withHearingUploadUser([results, userInfo](const QString& userId) {
        const QString collection = QString::fromLatin1(kCollection);
        CloudDocumentStore::shared().getDocument(
            collection, userId, [results, userInfo, userId, collection](const std::optional<QVariantMap>& document, const CloudError& readError) {
                // The history counts as synced only after a successful write. On failure the sync
                // key stays unset and only a warning is logged, with no analytics event.
                const auto markSynced = [userId](const CloudError& error) {
                    if (error.isError()) {
                        qCWarning(lcHearingUpload).noquote() << "Hearing-test history upload failed:" << error.description;
                        return;
                    }
                    UserDefaults& defaults = UserDefaults::standard();
                    defaults.setBool(true, QString::fromLatin1(HearingTestsDataManager::kHistorySyncKey));
                    defaults.synchronize();
                    snmEventTracer::addEvent(QStringLiteral("Hear_Test_Sync"), {{QStringLiteral("user_device_id"), userId}});
                };
                CloudDocumentStore& store = CloudDocumentStore::shared();
                if (!readError.isError()) {
                    store.setData(collection, userId,
                                  userInfo.apiDescriptionWithTestResultArray(results, previousTestResults(document)), true,
                                  markSynced);
                    return;
                }
                qCWarning(lcHearingUpload).noquote() << "Firebase error:" << readError.description;
                // Unlike the single-result upload, every read error is logged here. Errors other
                // than permission denied end without a write or a failure event.
                if (readError.code == CloudError::kPermissionDenied)
                    store.setData(collection, userId, userInfo.apiDescriptionWithTestResultArray(results, std::nullopt), false,
                                  markSynced);
            });
    });
}
