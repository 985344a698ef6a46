/*
 * Shows a titleless message alert with one OK button, gated on a screen having been submitted. The
 * submitted widget sits in a function-local QPointer, which reads as null once the widget is
 * destroyed. The alert itself goes over whatever ViewControllerLookup puts in front, not over the
 * submitted widget.
 */
#include "shell/InformationDialog.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

#include "platform/foundation/SharedInstances.h"
#include "platform/views/AlertController.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/Localised.h"

namespace {

Q_LOGGING_CATEGORY(lcInformationDialog, "sonarium.app.informationDialog")

QPointer<QWidget>& lastKnownController()
{
    // A QPointer nulls itself when its widget is destroyed, so a deleted screen closes the gate.
    static QPointer<QWidget> screen;
    return screen;
}

}  // namespace

void InformationDialog::submitLastKnownController(QWidget* screen)
{
    // The reset hook is registered while the slot is empty, before the new screen is stored.
    if (!lastKnownController())  // forgotten with the other shared instances on a reset
        SharedInstances::registerReset([] { lastKnownController().clear(); });
    lastKnownController() = screen;
}

void InformationDialog::showDialogWithoutTitileWithMessage(const QString& message)
{
    // The submitted screen only acts as a gate; the alert is shown over the screen in front.
    if (!lastKnownController())
        return;
    ViewController* front = ViewControllerLookup::currentViewController();
    if (!front) {
        qCWarning(lcInformationDialog).noquote() << "No screen to show the message on:" << message;
        return;
    }
    auto* alert = new AlertController(QString(), message, AlertController::Style::Alert);
    alert->addAction({localised(QStringLiteral("OK")), AlertAction::Style::Default, {}});
    front->presentViewController(alert, true);
}
