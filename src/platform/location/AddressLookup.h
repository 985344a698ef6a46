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

/// Turns a position into the place's address (reverse geocoding). Unless start-up or a test
/// registers another, the shared lookup is OnlineAddressLookup.
/// Main thread only; the completion runs on the main thread, later, exactly once.
class AddressLookup {
public:
    using Completion = std::function<void(const std::optional<PlaceAddress>& place, const QString& error)>;

    virtual ~AddressLookup() = default;
    /// Whether an answer can carry a place at all; callers without one need not wait for a
    /// position.
    virtual bool isAvailable() const = 0;
    virtual void reverseGeocode(double latitude, double longitude, Completion completion) = 0;

    /// The registered lookup, or an OnlineAddressLookup.
    static AddressLookup& shared();
};
