/*
 * Shows and removes the enlarged card for a held bottom-bar button by following the gesture's
 * state. The card is built on Began and torn down on Ended, Cancelled or Failed, while Possible
 * and Changed leave it alone. The one QPointer field carries the card between calls and reads as
 * null once the deferred deletion has run.
 */
#include "shell/TabBarLongPressCard.h"

#include "platform/views/GestureRecognizer.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "ui/AccessibilityPopup.h"

namespace {

constexpr double kSideOfWindowWidth = 0.6;

}  // namespace

void TabBarLongPressCard::handleLongPress(const GestureRecognizer& recognizer, const QString& text, const QPixmap& image)
{
    switch (recognizer.state()) {
    case GestureRecognizer::State::Began: {
        if (accessibilityView_)
            accessibilityView_->deleteLater();
        accessibilityView_ = AccessibilityPopup::accessibilityPopupWithText(text, image);
        Window* window = Window::keyWindow();
        if (!accessibilityView_ || !window)
            return;
        // Example: a 375-point-wide window gives round(375 × 0.6) = 225, so the card is 225 by 225
        // with its left edge at (375 − 225) / 2 = 75.
        const int side = static_cast<int>(std::lround(window->width() * kSideOfWindowWidth));
        ViewTools::addSubview(window, accessibilityView_);
        accessibilityView_->setGeometry((window->width() - side) / 2, (window->height() - side) / 2, side, side);
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
    case GestureRecognizer::State::Failed:
        // A cancelled or failed press takes the card away too, not only a lifted finger.
        if (accessibilityView_) {
            accessibilityView_->hide();
            accessibilityView_->deleteLater();
        }
        break;
    case GestureRecognizer::State::Possible:
    case GestureRecognizer::State::Changed:
        break;
    }
}
