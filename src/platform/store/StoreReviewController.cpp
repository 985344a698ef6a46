/*
 * Answers the store requests with logging and, for those the user asks for, a one-button dialog
 * over the frontmost screen. Every request raises one counter shared by the process, which
 * requestCount() reads. The app's own rating request only counts and logs. The user's requests go
 * through showStoreDialog, which counts, finds the presenter and presents an alert whose single OK
 * action has no handler.
 */
#include "platform/store/StoreReviewController.h"

#include <QLoggingCategory>

#include "platform/foundation/Localization.h"
#include "platform/views/AlertController.h"
#include "platform/views/Window.h"

Q_LOGGING_CATEGORY(lcStoreReview, "sonarium.store")

namespace {

// A function-local static, zero on first use and shared by both kinds of request.
int& storeRequestCount()
{
    static int count = 0;
    return count;
}

// Walks from the key window's root down the chain of presented screens and stops before one that
// is leaving, so the dialog goes over the frontmost screen. Null without a key window or root.
ViewController* storeDialogPresenter()
{
    Window* window = Window::keyWindow();
    ViewController* screen = window ? window->rootViewController() : nullptr;
    while (screen && screen->presentedViewController() && !screen->presentedViewController()->isBeingDismissed())
        screen = screen->presentedViewController();
    return screen;
}

void showStoreDialog(const QString& message)
{
    // Counted before the checks, so a request that finds no usable presenter still counts.
    ++storeRequestCount();
    ViewController* presenter = storeDialogPresenter();
    // A presenter in mid-transition cannot present; the dialog is then dropped, not retried.
    if (!presenter || presenter->isBeingPresented() || presenter->isBeingDismissed())
        return;
    auto* alert = new AlertController(QString(), message, AlertController::Style::Alert);
    alert->addAction({Localization::localizedString(QStringLiteral("OK")), AlertAction::Style::Cancel, {}});
    presenter->presentViewController(alert, true);
}

}  // namespace

void StoreReviewController::requestReview()
{
    ++storeRequestCount();
    qCInfo(lcStoreReview) << "Store review prompt requested by the app: a desktop has no store prompt, nothing is shown";
}

void StoreReviewController::requestReviewByUser()
{
    qCInfo(lcStoreReview) << "Store review asked for by the user";
    showStoreDialog(Localization::localizedString(QStringLiteral("store.review.message")));
}

void StoreReviewController::showProductPage(qint64 appId)
{
    qCInfo(lcStoreReview) << "Store page requested for application" << appId;
    showStoreDialog(Localization::localizedString(QStringLiteral("store.productPage.message")).arg(appId));
}

int StoreReviewController::requestCount()
{
    return storeRequestCount();
}
