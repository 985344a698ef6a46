#pragma once
#include <QPixmap>
#include <QSizeF>
#include <QPointer>
#include <QString>
#include <QWidget>

class GestureRecognizer;

/// The enlarged card of a bottom-bar button held down with an accessibility text size: made
/// when the press begins (replacing an earlier one), a square 0.6 times the key window's width
/// in the window's middle, and removed when the press ends, is cancelled or fails.
/// Main thread only.
class TabBarLongPressCard {
public:
    /// Points: the size to draw images for the card at, so they stay sharp.
    static constexpr QSizeF kImageSize{160, 160};

    /// Follows `recognizer`'s state; `text` and `image` fill the card when the press begins.
    void handleLongPress(const GestureRecognizer& recognizer, const QString& text, const QPixmap& image);
    /// The card on screen, or none.
    QWidget* accessibilityView() const { return accessibilityView_; }

private:
    QPointer<QWidget> accessibilityView_;
};
