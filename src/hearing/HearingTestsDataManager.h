#pragma once
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "hearing/HearingTestResultsModel.h"

/// The list of finished hearing tests, oldest first, kept in the user-defaults store under
/// "hearTestResults" (one keyed archive of HearingTestResultsModel objects). Adding a result
/// also uploads it to the cloud document store; the whole history is uploaded once
/// ("kHearingTestHistorySyncDefaultsKey" says when that succeeded). The local list is the
/// source of truth: upload failures never change it.
///
/// A stored list that cannot be read gives an empty list (logged); nothing is written over it
/// until a result is added or removed.
/// Main thread only.
class HearingTestsDataManager {
public:
    static constexpr auto kResultsKey = "hearTestResults";
    static constexpr auto kHistorySyncKey = "kHearingTestHistorySyncDefaultsKey";

    /// The shared store; the first call loads the stored list.
    static HearingTestsDataManager& sharedInstance();
    /// Whether the shared store holds at least one result.
    static bool hasData();

    /// Replaces the list by the stored one (empty when none is stored or it is unreadable).
    void loadRecords();
    /// Archives the list under "hearTestResults" and synchronises the store.
    void saveItems();

    /// Ignored unless `object` is a HearingTestResultsModel; otherwise uploads it with the
    /// stored user info (asynchronously, its outcome changes nothing here), appends it and
    /// saves the list.
    void addItem(const std::shared_ptr<Archivable>& object);
    int itemsCount() const { return int(results_.size()); }
    const std::vector<HearingTestResult>& results() const { return results_; }
    /// None for an index out of range.
    HearingTestResult itemAtIndex(qint64 index) const;
    /// False for an index out of range; otherwise removes the result (not from the cloud),
    /// saves the list and answers true.
    bool removeItemAtIndex(qint64 index);

    /// The one-time upload of the whole history: an empty history marks it done; otherwise,
    /// unless it is done already, uploads every result with the stored user info.
    void syncRemoteStorage();

    /// Writes the audiogram of `result` to the health store (HearingTestAudiogramExport.cpp).
    /// When the save succeeds the result is marked exported and the list saved; `completion`
    /// (may be empty) then runs on the main thread with the outcome. A failed save leaves the
    /// result as it was. Answers false (nothing written, no completion) when the health store
    /// cannot take audiograms.
    bool prepareAndSendAudiogramToHealthKit(const HearingTestResult& result, std::function<void(bool saved)> completion);

private:
    HearingTestsDataManager();
    std::vector<HearingTestResult> results_;
};
