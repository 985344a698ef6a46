#pragma once
#include <QDateTime>
#include <QVariantList>

#include <optional>

/// One recorded place: where a fix put the device and when. Stored as the location item array
/// [latitude, longitude, fix date] (numbers, numbers, date).
/// A value type; any thread.
class snmRecordLocationModel {
public:
    /// Positions 0 and 1 are taken when they are numbers, 2 when it is a date.
    static snmRecordLocationModel initWithArray(const QVariantList& array);
    /// The present fields in the order latitude, longitude, date.
    QVariantList itemArrayDescription() const;

    /// The place to single precision, as pins and heat points use it.
    double placeLatitude() const { return float(latitude.value_or(0)); }
    double placeLongitude() const { return float(longitude.value_or(0)); }

    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QDateTime> locationDate;
};
