#pragma once
#include <QPixmap>
#include <QString>

/// The user's desktop entry for the application ("sonarium.desktop" in the XDG applications
/// folder), which launchers, docks and the notification service read for the name and the
/// icon. Only the application's window shows QApplication's window icon; on a Wayland session
/// not even that, so the chosen icon reaches the desktop through this entry. The icon picture
/// is kept beside the other application data (AppDataLocation/icons/<name>.png) and the entry
/// names it by its full path. Both files are written atomically and only when they change.
/// Main thread only.
namespace DesktopEntry {

inline constexpr auto kFileName = "sonarium.desktop";

/// Where the entry lives.
QString entryPath();
/// Makes the entry show `picture`, stored under `iconName` (a file name without extension).
/// Answers whether the entry is up to date; a failure is logged and changes nothing.
bool update(const QString& iconName, const QPixmap& picture);

}  // namespace DesktopEntry
