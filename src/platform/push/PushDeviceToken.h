#pragma once
#include <QByteArray>

/// The device token of this installation for the push service: a random UUID (16 bytes), made
/// the first time it is asked for and kept in the user-defaults store under kStoreKey. It says
/// nothing about the user, the account or the computer; only the push service learns it.
/// Main thread only.
namespace PushDeviceToken {

inline constexpr auto kStoreKey = "PushDeviceToken";

/// The stored token; a new one (stored) when none is stored or the stored one is no UUID.
QByteArray installationToken();

}  // namespace PushDeviceToken
