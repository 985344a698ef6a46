/*
 * Builds the record name alert with a text field that copies every edit into a shared string read
 * by the Save action. Each edit also enables or disables the actions through
 * alertActionTextChanged().
 */
#include "records/RecordNameAlert.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

#include <memory>

#include "platform/foundation/Localization.h"
#include "platform/views/AlertController.h"

AlertController* RecordNameAlert::make(const QString& initialName, std::function<void(const QString& name)> onSave,
                                       std::function<void()> onCancel)
{
    auto* alert = new AlertController(Localization::localizedString(QStringLiteral("Record name")), QString(),
                                      AlertController::Style::Alert);
    // The guard lets edits that arrive after the alert is destroyed update the string without
    // touching the alert.
    QPointer<AlertController> guard(alert);
    // The field's text as last edited: the action runs after the alert has left the screen.
    auto typed = std::make_shared<QString>(initialName);
    alert->addAction({Localization::localizedString(QStringLiteral("Save")), AlertAction::Style::Default,
                      [typed, onSave = std::move(onSave)](const AlertAction&) { onSave(*typed); }});
    alert->addAction({Localization::localizedString(QStringLiteral("Cancel")), AlertAction::Style::Cancel,
                      [onCancel = std::move(onCancel)](const AlertAction&) {
                          // An empty cancel callback is allowed and does nothing.
                          if (onCancel)
                              onCancel();
                      }});
    alert->addTextFieldWithConfigurationHandler([guard, typed, initialName](QLineEdit* field) {
        field->setText(initialName);
        field->setClearButtonEnabled(true);
        QObject::connect(field, &QLineEdit::textChanged, field, [guard, typed, field] {
            *typed = field->text();
            if (guard)
                alertActionTextChanged(guard, field);
        });
    });
    return alert;
}

void RecordNameAlert::alertActionTextChanged(AlertController* alert, const QLineEdit* field)
{
    const bool hasText = !field->text().isEmpty();
    // With three actions the first two are toggled, otherwise only the first. In this alert's two
    // actions, Save at index 0 follows the field and Cancel stays as it is.
    const int enabledCount = alert->actions().size() == 3 ? 2 : 1;
    for (int i = 0; i < enabledCount; ++i)
        if (QAbstractButton* button = alert->buttonForAction(i))
            button->setEnabled(hasText);
}
