#include "app/NotificationPermissionAlert.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/Localised.h"
#include "app/ViewControllerLookup.h"
#include "platform/views/AlertController.h"

namespace {

// A screen that is sliding in or already shows an alert refuses to present: the question is
// offered again until it can be shown, for a while, then asked in a plain dialog. A question
// never shown would never be answered, and every later request would wait for it.
constexpr int kRetryIntervalMs = 250;
constexpr int kPresentAttempts = 40;

void ask(std::function<void(bool granted)> answer, int attemptsLeft)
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
        delete alert;
        if (attemptsLeft > 0) {
            QTimer::singleShot(kRetryIntervalMs, QCoreApplication::instance(),
                               [answer, attemptsLeft] { ask(answer, attemptsLeft - 1); });
            return;
        }
    }
    // Before the window has a screen, or when it never could present, a plain dialog asks.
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
    ask(std::move(answer), kPresentAttempts);
}
