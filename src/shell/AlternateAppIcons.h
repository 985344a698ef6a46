#pragma once
#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

/// The application's home-screen icon on the desktop: the primary icon or one of the alternate
/// icons ("defaultImprovedIcon", "vibrancyIcon", "updatedWaveIcon", "newYearIcon"). Choosing one
/// stores its name (user-defaults key "ApplicationAlternateIconName"), answers it as the
/// application's alternate icon name and makes it the window icon; start-up restores that. A
/// choice also keeps the user's desktop entry (DesktopEntry), which launchers show, in step: an
/// alternate icon writes it, the primary icon removes it. Start-up leaves the entry alone. An
/// unknown name is refused with an error and changes nothing.
/// Main thread only.
namespace AlternateAppIcons {

inline constexpr auto kStoredNameKey = "ApplicationAlternateIconName";

QStringList alternateIconNames();
/// The picture of the icon `name` (empty: the primary icon); a null icon for unknown names.
QIcon iconNamed(const QString& name);
/// Switches to `name` (empty: the primary icon); `completion(error)` runs at once, with an empty
/// error on success.
void setAlternateIconName(const QString& name, const std::function<void(const QString& error)>& completion);
/// Shows the stored choice (at start-up); writes no desktop entry.
void restoreStoredIcon();

}  // namespace AlternateAppIcons
