#pragma once
#include <QDateTime>
#include <QList>

#include <optional>

#include "records/snmRecordLocationModel.h"

/// The places recorded at saves, oldest first, stored in the user-defaults store (a file only
/// the user can read) under "locationsMain" as location item arrays. The list only grows.
/// Main thread only.
class snmRecordsLocationDataManager {
public:
    static constexpr auto kStoreKey = "locationsMain";

    /// The shared list, loaded on first use.
    static snmRecordsLocationDataManager& sharedInstance();

    int itemsCount() const { return int(records_.size()); }
    /// The place at `index`, or none outside the list.
    std::optional<snmRecordLocationModel> itemAtIndex(int index) const;
    /// Appends the place and stores the list.
    void addItem(const snmRecordLocationModel& location);
    bool removeItemAtIndex(int index);
    void saveRecords();
    void loadRecords();

    /// The place whose date lies nearest to `reference`, counting only differences strictly
    /// below `boundSeconds`; the first of equally near places wins. None when there is none.
    std::optional<snmRecordLocationModel> nearestLocation(const QDateTime& reference, double boundSeconds) const;

    /// The heat map's bound (1e8 s) and the detail screen's (1e10 s).
    static constexpr double kHeatMapBoundSeconds = 1e8;
    static constexpr double kDetailBoundSeconds = 1e10;

private:
    snmRecordsLocationDataManager() = default;

    QList<snmRecordLocationModel> records_;
};
