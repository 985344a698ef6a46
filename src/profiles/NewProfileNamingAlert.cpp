/*
 * Builds the name prompt for a new input profile and the name used when none is typed. The text
 * lives in a shared string that the field's textChanged handler writes and the Save action reads,
 * so Save still has it after the field is gone.
 */
#include "profiles/NewProfileNamingAlert.h"

#include <QDateTime>

#include "services/Localised.h"
#include "platform/audio/routes/AudioSessionPortDescription.h"
#include "platform/dates/DateStyleFormatter.h"
#include "platform/views/AlertController.h"

namespace {

// Inputs whose port name names the device itself (a headset, a USB microphone).
bool hasDeviceName(const DeviceInputDescription& input)
{
    // Any Bluetooth type and USB audio count here; a built-in microphone's port name is not a
    // device name, so its field starts empty.
    const QString type = input.portType();
    return AudioSessionPortType::isBluetooth(type) || type == AudioSessionPortType::USBAudio;
}

}  // namespace

QString NewProfileNamingAlert::defaultName(const DeviceInputDescription& input)
{
    // For an input shown as "AirPods Pro" this gives "AirPods Pro", a blank, then the current date
    // in the short date style, with no time part.
    return input.displayName() + QLatin1Char(' ')
         + DateStyleFormatter::format(QDateTime::currentDateTime(), DateStyleFormatter::Style::Short,
                                      DateStyleFormatter::Style::None);
}

AlertController* NewProfileNamingAlert::make(const std::shared_ptr<DeviceInputDescription>& input,
                                             std::function<void(const QString&)> onSave, std::function<void()> onCancel)
{
    auto* alert = new AlertController(localised(QStringLiteral("popup.add_profile_for")).arg(input->displayName()),
                                      QString(), AlertController::Style::Alert);
    // The text is kept as it is typed: the field goes away with the alert before the action runs.
    auto typed = std::make_shared<QString>(hasDeviceName(*input) ? input->displayName() : QString());
    alert->addTextFieldWithConfigurationHandler([typed](QLineEdit* field) {
        field->setPlaceholderText(localised(QStringLiteral("popup.profile_name")));
        field->setClearButtonEnabled(true);
        field->setText(*typed);
        // The field is the connection's context, so the handler goes with the field, while the
        // captured string lives on with the actions.
        QObject::connect(field, &QLineEdit::textChanged, field, [typed](const QString& text) { *typed = text; });
    });
    alert->addAction({localised(QStringLiteral("popup.save")), AlertAction::Style::Default,
                      [typed, input, onSave = std::move(onSave)](const AlertAction&) {
                          // A field never filled or emptied with the clear button gets the
                          // generated name.
                          onSave(typed->isEmpty() ? defaultName(*input) : *typed);
                      }});
    alert->addAction({localised(QStringLiteral("popup.cancel")), AlertAction::Style::Cancel,
                      [onCancel = std::move(onCancel)](const AlertAction&) { onCancel(); }});
    return alert;
}
