#pragma once
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "engine/inputs/DeviceInputDescription.h"

class AlertController;
class ViewController;

/// The alert that asks for the name of a new profile for an input: title "popup.add_profile_for"
/// with the input's name, one name field (preset to the input's name for Bluetooth and USB
/// inputs), "popup.save" and "popup.cancel". Main thread only.
namespace NewProfileNamingAlert {

/// Builds the alert; `onSave` gets the name to use (the typed text, else the input's name and
/// today's short date), `onCancel` runs when cancelled.
AlertController* make(const std::shared_ptr<DeviceInputDescription>& input, std::function<void(const QString&)> onSave,
                      std::function<void()> onCancel);

/// The name for an empty field: the input's display name, a blank and today's short date.
QString defaultName(const DeviceInputDescription& input);

}  // namespace NewProfileNamingAlert
