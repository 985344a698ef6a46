#pragma once
#include <QString>

/// The one look of the "Done" button that closes a full-screen page (the in-app browser sheet,
/// the pages shipped with the application): plain text in the platform's action colour of the
/// window's light or dark look, 17 px, no frame, underlined only while it has the keyboard focus.
/// Main thread only.
namespace SheetDoneButton {

/// A style sheet for the QPushButton named `objectName`.
inline QString styleSheet(const QString& objectName, bool darkLook)
{
    const QString action = darkLook ? QStringLiteral("#0A84FF") : QStringLiteral("#007AFF");
    return QStringLiteral("#%1 { color: %2; border: none; font-size: 17px; } #%1:focus { text-decoration: underline; }")
        .arg(objectName, action);
}

}  // namespace SheetDoneButton
