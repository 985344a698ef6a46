#include "shell/NotificationPermissionAlert.h"

#include <QMessageBox>
#include <QPushButton>

#include "services/Localised.h"
#include "platform/views/ViewControllerLookup.h"
#include "platform/views/AlertController.h"
#include "platform/views/AlertPresentation.h"

namespace {

// How long the question waits for the screen in front to take it (it may be sliding in, or show
// another alert the user has not answered yet) before a plain dialog asks instead. A question
// never shown would never be answered, and every later request would wait for it.
constexpr int kPresentPatienceMs = 10000;

void askInPlainDialog(const QString& title, const QString& message, const QString& refuse, const QString& allow,
                      const std::function<void(bool granted)>& answer)
{
    auto* dialog = new QMessageBox(QMessageBox::Question, title, message);
    QPushButton* refuseButton = dialog->addButton(refuse, QMessageBox::RejectRole);
    dialog->addButton(allow, QMessageBox::AcceptRole);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QMessageBox::finished, [dialog, refuseButton, answer](int) {
        answer(dialog->clickedButton() && dialog->clickedButton() != refuseButton);
    });
    dialog->open();
}

}  // namespace

void NotificationPermissionAlert::askForAuthorization(std::function<void(bool granted)> answer)
{
    const QString title = localised(QStringLiteral("notifications.permission.title"));
    const QString message = localised(QStringLiteral("notifications.permission.message"));
    const QString refuse = localised(QStringLiteral("notifications.permission.dont_allow"));
    const QString allow = localised(QStringLiteral("notifications.permission.allow"));

    // Before the window has a screen, a plain dialog asks the same question.
    if (!ViewControllerLookup::currentViewController()) {
        askInPlainDialog(title, message, refuse, allow, answer);
        return;
    }
    auto* alert = new AlertController(title, message, AlertController::Style::Alert);
    alert->addAction({refuse, AlertAction::Style::Cancel, [answer](const AlertAction&) { answer(false); }});
    alert->addAction({allow, AlertAction::Style::Default, [answer](const AlertAction&) { answer(true); }});
    AlertPresentation::presentWhenPossible(alert, &ViewControllerLookup::currentViewController, kPresentPatienceMs,
                                           [=] { askInPlainDialog(title, message, refuse, allow, answer); });
}
