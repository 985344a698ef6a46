#pragma once
#include <QString>

#include <functional>
#include <optional>

/// The parts of a place in words; empty parts are unknown.
struct PlaceAddress {
    QString subThoroughfare;  ///< street number
    QString thoroughfare;     ///< street
    QString locality;         ///< town
    QString country;
};

/// Turns a position into the place's address (reverse geocoding). The desktop has no such
/// service of its own: without a registered lookup every answer is "no place".
/// Main thread only; the completion runs on the main thread.
class AddressLookup {
public:
    using Completion = std::function<void(const std::optional<PlaceAddress>& place, const QString& error)>;

    virtual ~AddressLookup() = default;
    virtual void reverseGeocode(double latitude, double longitude, Completion completion) = 0;

    /// The registered lookup, or one that answers no place.
    static AddressLookup& shared();
};

/// Answers no place for every position.
class NoAddressLookup : public AddressLookup {
public:
    void reverseGeocode(double latitude, double longitude, Completion completion) override;
};
