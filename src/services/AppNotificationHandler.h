#pragma once
#include <QPixmap>
#include <QString>

#include <functional>

/// The description of one in-app notification card; every field is optional.
struct AppNotificationHandler {
    QString popupTitle;
    QString popupText;
    /// Shown above the title; none hides the logo area.
    QPixmap popupLogo;
    /// Empty means "CLOSE".
    QString closeButtonText;
    QString actionButtonText;
    /// What the action button does; without it (or without a title) there is no action button.
    std::function<void()> buttonAction;
    /// The two buttons side by side (0) or one above the other (1).
    int buttonsAxis = 0;
};
