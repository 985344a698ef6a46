#pragma once
#include <QString>

#include <functional>

/// What the main screen and start-up use of the hearing test until it is built: the result
/// store (results are kept under "hearTestResults"), its reminder notifications and its cloud
/// store. Without the hearing test no result is ever stored, no reminder is due and nothing is
/// uploaded or fetched.
/// Main thread only.
class HearingTestsDataManager {
public:
    static constexpr auto kResultsKey = "hearTestResults";

    static HearingTestsDataManager& sharedInstance();
    /// Whether any result is stored.
    static bool hasData();
    int itemsCount() const;
    /// Uploads the stored history once; nothing to upload while no result can be stored.
    void syncRemoteStorage() {}

private:
    HearingTestsDataManager() = default;
};

class HearingTestNotificationManager {
public:
    HearingTestNotificationManager() = delete;
    /// Re-adds the question reminder when no result is stored; the reminders come with the
    /// hearing test.
    static void addQuestionNotificationsIfNeeded() {}
};

class snmHearingTestFirebaseStoreService {
public:
    snmHearingTestFirebaseStoreService() = delete;
    /// Fetches the anonymous user's stored results; there is no cloud copy to fetch yet.
    static void getResults() {}
    /// The anonymous user's identifier, signing in when needed: answers an empty identifier
    /// (on the calling thread) until the cloud document store exists.
    static void firebaseUserId(const std::function<void(const QString& userId)>& completion)
    {
        if (completion)
            completion(QString());
    }
};
