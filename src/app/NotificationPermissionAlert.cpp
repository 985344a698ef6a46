#include "app/NotificationPermissionAlert.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/Localised.h"
#include "app/ViewControllerLookup.h"
#include "platform/views/AlertController.h"

void NotificationPermissionAlert::askForAuthorization(std::function<void(bool granted)> answer)
{
    const QString title = localised(QStringLiteral("notifications.permission.title"));
    const QString message = localised(QStringLiteral("notifications.permission.message"));
    const QString refuse = localised(QStringLiteral("notifications.permission.dont_allow"));
    const QString allow = localised(QStringLiteral("notifications.permission.allow"));

    if (ViewController* front = ViewControllerLookup::currentViewController()) {
        auto* alert = new AlertController(title, message, AlertController::Style::Alert);
        alert->addAction({refuse, AlertAction::Style::Cancel, [answer](const AlertAction&) { answer(false); }});
        alert->addAction({allow, AlertAction::Style::Default, [answer](const AlertAction&) { answer(true); }});
        front->presentViewController(alert, true);
        if (alert->presentingViewController())
            return;
        // The screen in front refused it (it is still sliding in): a question never shown would
        // never be answered, and every later request would wait for it.
        delete alert;
    }
    // Before the window has a screen, or while it cannot present, a plain dialog asks the same question.
    auto* dialog = new QMessageBox(QMessageBox::Question, title, message);
    QPushButton* refuseButton = dialog->addButton(refuse, QMessageBox::RejectRole);
    dialog->addButton(allow, QMessageBox::AcceptRole);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QMessageBox::finished, [dialog, refuseButton, answer](int) {
        answer(dialog->clickedButton() && dialog->clickedButton() != refuseButton);
    });
    dialog->open();
}
