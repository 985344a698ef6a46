/*
 * Retries an alert's presentation on a 250 ms timer until a screen takes it or the tries run out,
 * then deletes the alert. Each attempt asks `front` again, so the screen may change between tries.
 * A QPointer lets the chain stop quietly if the alert is deleted elsewhere.
 */
#include "platform/views/AlertPresentation.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include "platform/views/AlertController.h"
#include "platform/views/ModalPresentation.h"
#include "platform/views/ViewController.h"

Q_LOGGING_CATEGORY(lcAlertPresentation, "sonarium.views.alerts")

namespace AlertPresentation {
namespace {

constexpr int kRetryIntervalMs = 250;

void attempt(QPointer<AlertController> alert, std::function<ViewController*()> front, int attemptsLeft,
             std::function<void()> gaveUp)
{
    if (!alert)
        return;
    ViewController* screen = front();
    if (ModalPresentation::canPresentOn(screen)) {
        screen->presentViewController(alert, true);
        // presentViewController may still refuse; a presenting controller that is now set shows
        // the alert was taken.
        if (alert->presentingViewController())
            return;
    }
    if (attemptsLeft > 0) {
        // The alert is the timer's context object, so deleting it also cancels the pending retry.
        QTimer::singleShot(kRetryIntervalMs, alert, [alert, front, attemptsLeft, gaveUp] {
            attempt(alert, front, attemptsLeft - 1, gaveUp);
        });
        return;
    }
    if (!gaveUp)
        qCWarning(lcAlertPresentation) << "No screen could show the alert" << alert->title() << alert->message()
                                       << "; it is dropped";
    delete alert.data();
    if (gaveUp)
        gaveUp();
}

}  // namespace

void presentWhenPossible(AlertController* alert, std::function<ViewController*()> front, int patienceMs,
                         std::function<void()> gaveUp)
{
    // Example: 1000 ms of patience gives 4 retries, 5 attempts in all; less than 250 ms gives a
    // single attempt.
    attempt(alert, std::move(front), patienceMs / kRetryIntervalMs, std::move(gaveUp));
}

}  // namespace AlertPresentation
