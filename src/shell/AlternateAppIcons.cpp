/*
 * Switches the application's icon between the primary picture and a fixed list of alternate names.
 * setAlternateIconName checks the name against alternateIconNames(), stores it under
 * kStoredNameKey, shows it, and then writes or removes the desktop entry. restoreStoredIcon reads
 * the same key and only shows the icon. iconNamed serves both paths, so an unknown name yields a
 * null icon everywhere.
 */
#include "shell/AlternateAppIcons.h"

#include <QApplication>
#include <QLoggingCategory>

#include "services/DesktopEntry.h"
#include "platform/application/Application.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/ImageAssets.h"

Q_LOGGING_CATEGORY(lcAlternateIcons, "sonarium.app.icons")

namespace AlternateAppIcons {

namespace {
constexpr auto kPrimaryIconImage = "appIcon";
constexpr int kIconSide = 256;

// The window shows `name` (empty: the primary icon) and the application answers it.
void showIcon(const QString& name)
{
    // The alternate icon name is set before the picture is looked up, so a name without a picture
    // still becomes the application's answer while the window icon stays unchanged.
    Application::shared().setAlternateIconName(name);
    const QIcon icon = iconNamed(name);
    if (icon.isNull()) {
        qCWarning(lcAlternateIcons).noquote() << QStringLiteral("No picture for the icon \"%1\"").arg(name);
        return;
    }
    QApplication::setWindowIcon(icon);
}

// Launchers and docks read the desktop entry, not the window: it names an icon of the user's
// own choice and is gone while the primary icon is in use.
void keepDesktopEntryInStep(const QString& name)
{
    if (name.isEmpty())
        DesktopEntry::remove();
    else
        DesktopEntry::update(name, iconNamed(name).pixmap(kIconSide, kIconSide));
}
}  // namespace

QStringList alternateIconNames()
{
    return {QStringLiteral("defaultImprovedIcon"), QStringLiteral("vibrancyIcon"), QStringLiteral("updatedWaveIcon"),
            QStringLiteral("newYearIcon")};
}

QIcon iconNamed(const QString& name)
{
    // The name is checked here too, so iconNamed alone refuses unknown names: "foo" gives a null
    // icon without any asset lookup.
    if (!name.isEmpty() && !alternateIconNames().contains(name))
        return {};
    const QPixmap picture =
        ImageAssets::imageNamed(name.isEmpty() ? QString::fromLatin1(kPrimaryIconImage) : name, QSizeF(kIconSide, kIconSide));
    return picture.isNull() ? QIcon() : QIcon(picture);
}

void setAlternateIconName(const QString& name, const std::function<void(const QString& error)>& completion)
{
    // An unknown name returns before anything is stored or shown, and completion still runs once,
    // with the error text.
    if (!name.isEmpty() && !alternateIconNames().contains(name)) {
        const QString error = QStringLiteral("The icon \"%1\" does not exist").arg(name);
        qCWarning(lcAlternateIcons).noquote() << error;
        if (completion)
            completion(error);
        return;
    }
    UserDefaults::standard().setString(name, QString::fromLatin1(kStoredNameKey));
    showIcon(name);
    keepDesktopEntryInStep(name);
    if (completion)
        completion({});
}

void restoreStoredIcon()
{
    const QString stored = UserDefaults::standard().stringForKey(QString::fromLatin1(kStoredNameKey));
    // The stored value is left as it is; only the window shows the primary icon.
    if (!stored.isEmpty() && !alternateIconNames().contains(stored)) {
        qCWarning(lcAlternateIcons).noquote() << QStringLiteral("Stored icon \"%1\" is unknown; keeping the primary icon").arg(stored);
        showIcon({});
        return;
    }
    showIcon(stored);
}

}  // namespace AlternateAppIcons
