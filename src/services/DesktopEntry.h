#pragma once
#include <QPixmap>
#include <QString>

/// The user's desktop entry for the application ("sonarium.desktop" in the XDG applications
/// folder), which launchers, docks and the notification service read for the name and the
/// icon. It exists only while the user has chosen an icon of their own on the icon chooser:
/// the window shows the chosen icon itself, but on a Wayland session the desktop learns it only
/// from this entry. The icon picture is kept beside the other application data
/// (AppDataLocation/icons/<name>.png) and the entry names it by its full path; its Exec line
/// names the program that made the choice. Both files are written atomically and only when
/// they change.
/// Main thread only.
namespace DesktopEntry {

inline constexpr auto kFileName = "sonarium.desktop";

/// Where the entry lives.
QString entryPath();
/// Makes the entry show `picture`, stored under `iconName` (a file name without extension).
/// Answers whether the entry is up to date; a failure is logged and changes nothing.
bool update(const QString& iconName, const QPixmap& picture);
/// Removes the entry and the icon pictures it may name. Answers whether none is left; a
/// failure is logged.
bool remove();
/// `program` as the Exec value's one argument: quoted when it holds a character the entry
/// format reserves, `"`, `` ` ``, `$` and `\` escaped within the quotes, `%` doubled, and the
/// whole escaped as the entry format's string values are.
QString execValue(const QString& program);

}  // namespace DesktopEntry
