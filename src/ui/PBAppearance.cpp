/*
 * Holds the process-wide colour scheme and applies it. setSchemeWithId updates the interface
 * style, the window override and the current id, then posts the change notification. The static
 * helpers either persist a chosen id in UserDefaults before applying it, or read it back and apply
 * it at start-up, so after either path the stored id and the applied one match.
 */
#include "ui/PBAppearance.h"

#include <QMutex>

#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

PBAppearance& PBAppearance::appearance()
{
    // Lives for the process (the scheme is application state, like the window it styles); the
    // test harness resets it between tests through SharedInstances.
    static QMutex mutex;
    // The mutex guards both creation and the reset hook, so a reset cannot interleave with a first
    // use.
    static std::unique_ptr<PBAppearance> instance;
    QMutexLocker lock(&mutex);
    if (!instance) {
        instance.reset(new PBAppearance);
        // The hook is registered each time an instance is made; after a reset, the next call
        // creates a new instance and registers again.
        SharedInstances::registerReset([] {
            QMutexLocker resetLock(&mutex);
            instance.reset();
        });
    }
    return *instance;
}

void PBAppearance::setSchemeWithId(const QString& schemeId)
{
    const bool light = schemeId == QLatin1String(kWhiteSchemeId);
    style_ = light ? InterfaceStyle::Light : InterfaceStyle::Dark;
    // With no window set, or with one already destroyed, only the style and the id change.
    if (window_)
        window_->setOverrideUserInterfaceStyle(light ? UserInterfaceStyle::Light : UserInterfaceStyle::Dark);
    currentSchemeId_ = schemeId;
    // Posted even when the id did not change.
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kColorSchemeDidChanged));
}

void PBAppearance::setApplicationWindow(Window* window)
{
    window_ = window;
}

bool PBAppearance::isDefaultScheme() const
{
    return currentSchemeId_ == QLatin1String(kDefaultSchemeId);
}

PBAppearance::StatusBarStyle PBAppearance::preferredStatusBarStyle() const
{
    return isDefaultScheme() ? StatusBarStyleLightContent : StatusBarStyleDefault;
}

namespace {

void storeAndApply(const QString& schemeId)
{
    UserDefaults& defaults = UserDefaults::standard();
    // Stored and synchronised before applying, so observers of the notification already find the
    // new value in the store.
    defaults.setString(schemeId, QString::fromLatin1(PBAppearance::kColorSchemeKey));
    defaults.synchronize();
    PBAppearance::appearance().setSchemeWithId(schemeId);
}

}  // namespace

void PBAppearance::setupWhiteTheme()
{
    storeAndApply(QString::fromLatin1(kWhiteSchemeId));
}

void PBAppearance::setupDarkTheme()
{
    storeAndApply(QString::fromLatin1(kDefaultSchemeId));
}

void PBAppearance::applyStoredScheme()
{
    const QVariant stored = UserDefaults::standard().objectForKey(QString::fromLatin1(kColorSchemeKey));
    // A missing key, a non-string value or an empty string all fall back to "default".
    const bool usable = stored.typeId() == QMetaType::QString && !stored.toString().isEmpty();
    appearance().setSchemeWithId(usable ? stored.toString() : QString::fromLatin1(kDefaultSchemeId));
}
