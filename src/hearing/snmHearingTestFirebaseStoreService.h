#pragma once
#include <QString>

#include <functional>
#include <vector>

#include "hearing/HearingTestResultsModel.h"

class UserInfoModel;

/// Copies hearing-test results to the cloud document store: one document per signed-in user in
/// the collection "HearingTests_Updated", holding "user_gender", "year_of_birth" and the map
/// "test_results" of every test by its key (HearingTestResultsModel::apiId()).
///
/// Fire and forget: failures are reported to the analytics tracer and logged, never to the
/// user, and never change the local store. A successful history upload sets
/// "kHearingTestHistorySyncDefaultsKey".
/// Main thread; the completions of the cloud client come back on the main thread.
class snmHearingTestFirebaseStoreService {
public:
    static constexpr auto kCollection = "HearingTests_Updated";

    snmHearingTestFirebaseStoreService() = delete;

    /// The signed-in user's identifier, signing in anonymously when needed; empty when the
    /// sign-in failed.
    static void firebaseUserId(const std::function<void(const QString& userId)>& completion);
    /// Uploads one result (merged into the user's document), or only the user fields when
    /// `result` is none.
    static void sendResultsToFirebase(const HearingTestResult& result, const UserInfoModel& userInfo);
    /// Uploads the whole history once: entries already in the cloud keep the cloud version.
    static void sendResultsArrayToFirebase(const std::vector<HearingTestResult>& results, const UserInfoModel& userInfo);
    /// The cloud copy is never read back: the local store is the source of truth.
    static void getResults() {}
};
