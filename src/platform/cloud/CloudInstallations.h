#pragma once
#include <QString>

#include <functional>

/// The installation identifier of the cloud backend stand-in: a random identifier created on the
/// first request and kept in the cloud folder ("installation-id") for the life of the
/// installation. Any thread; completions run on the main queue.
namespace CloudInstallations {

/// `completion(identifier, error)`: the identifier, or an empty identifier and the reason when it
/// could neither be read nor stored.
void installationID(std::function<void(const QString& identifier, const QString& error)> completion);

}  // namespace CloudInstallations
