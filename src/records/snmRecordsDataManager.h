#pragma once
#include <QVariantList>

/// The saved-record list, kept in the user-defaults store under "records" as an array of record
/// item arrays (peak, max, avg, start date, length text, record name, save date, then the name
/// given by the user and min, or min). The records subsystem brings the record model, the list
/// screens and the record locations on top of it.
/// Main thread only.
class snmRecordsDataManager {
public:
    static constexpr auto kStoreKey = "records";

    static snmRecordsDataManager& sharedInstance();

    /// Appends one record's item array (8 or 9 entries) and stores the list; refuses other sizes.
    bool addItem(const QVariantList& item);
    int itemsCount() const;
    QVariantList itemAtIndex(int index) const;
    /// The file base name of the record at `index` (item 5).
    QString fileNameAtIndex(int index) const;

private:
    snmRecordsDataManager() = default;
};
