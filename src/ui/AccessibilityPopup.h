#pragma once
#include <QPixmap>
#include <QString>

class QWidget;

/// The large-content card shown while a bar item is held down with an accessibility text size:
/// the item's image (tinted #BABAC3) above its title (bold 30, white) on a dark, blurred card
/// with corner radius 12. The caller sizes and places it; the image takes the height the title
/// leaves (30 points above it, 20 between, 20 below the title).
/// Main thread only.
namespace AccessibilityPopup {

/// The card, or none when the preferred text size is not an accessibility size.
QWidget* accessibilityPopupWithText(const QString& text, const QPixmap& image);

}  // namespace AccessibilityPopup
