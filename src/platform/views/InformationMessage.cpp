/*
 * Both entry points go through showOverlay(). It replaces any overlay on the key window with a
 * fresh one showing the indicator and text, then schedules its removal after the text's dismiss
 * time. Without a key window only a log line is written.
 */
#include "platform/views/InformationMessage.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include "platform/views/ProgressOverlay.h"
#include "platform/views/Window.h"

Q_LOGGING_CATEGORY(lcInformationMessage, "sonarium.views.information")

namespace {

void showOverlay(const QString& text, ProgressOverlay::Indicator indicator)
{
    Window* window = Window::keyWindow();
    if (!window) {
        // showSuccess() passes empty text, which is logged as "done".
        qCInfo(lcInformationMessage).noquote() << (text.isEmpty() ? QStringLiteral("done") : text);
        return;
    }
    // Any overlay already there goes first, without animation, so only one shows.
    ProgressOverlay::hideForView(window, false);
    ProgressOverlay* overlay = ProgressOverlay::showAddedTo(window, true);
    overlay->setIndicator(indicator);
    overlay->setLabelText(text);
    QPointer<ProgressOverlay> shown(overlay);
    // With the window as context, the timer is dropped if the window is destroyed before it fires.
    QTimer::singleShot(int(ProgressOverlay::dismissSecondsForText(text) * 1000), window, [window, shown] {
        if (shown && ProgressOverlay::overlayForView(window) == shown)  // not replaced meanwhile
            ProgressOverlay::hideForView(window, true);
    });
}

}  // namespace

void InformationMessage::show(const QString& text)
{
    showOverlay(text, ProgressOverlay::Indicator::InfoMark);
}

void InformationMessage::showSuccess()
{
    showOverlay(QString(), ProgressOverlay::Indicator::SuccessMark);
}
