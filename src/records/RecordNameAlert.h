#pragma once
#include <QString>

#include <functional>

class AlertController;
class QLineEdit;

/// The "Record name" prompt of saving with a name and of renaming: a text field preset to
/// `initialName` with a clear button, the actions "Save" and "Cancel" (localised). "Save" is
/// enabled only while the field holds text; choosing it hands the text to `onSave`.
/// Main thread only.
namespace RecordNameAlert {

AlertController* make(const QString& initialName, std::function<void(const QString& name)> onSave,
                      std::function<void()> onCancel = {});

/// Enables the first action (the first two of an alert with three) while `field` is not empty.
void alertActionTextChanged(AlertController* alert, const QLineEdit* field);

}  // namespace RecordNameAlert
