/*
 * Bridges Scene entries to the storyboard registry. registerScene files a factory under the
 * entry's names, and instantiate looks the same names up to build a screen. Both go through
 * storyboardName and identifier, so registration and lookup convert an entry alike.
 */
#include "shell/FeatureScreens.h"

#include <QLoggingCategory>

#include "platform/views/ViewController.h"
#include "platform/views/Storyboard.h"

Q_LOGGING_CATEGORY(lcFeatureScreens, "sonarium.main.features")

namespace FeatureScreens {

QString storyboardName(const Scene& scene)
{
    return QString::fromLatin1(scene.storyboard);
}

QString identifier(const Scene& scene)
{
    return QString::fromLatin1(scene.identifier);
}

void registerScene(const Scene& scene, std::function<ViewController*()> factory)
{
    Storyboard::registerScene(storyboardName(scene), identifier(scene), std::move(factory));
}

ViewController* instantiate(const Scene& scene)
{
    const QString sceneIdentifier = identifier(scene);
    const std::optional<Storyboard> storyboard = Storyboard::storyboardWithName(storyboardName(scene));
    ViewController* screen = nullptr;
    // An empty identifier builds the storyboard's initial scene. A missing storyboard and an
    // unregistered identifier both leave screen null and share the one warning.
    if (storyboard)
        screen = sceneIdentifier.isEmpty() ? storyboard->instantiateInitialViewController()
                                           : storyboard->instantiateViewControllerWithIdentifier(sceneIdentifier);
    if (!screen)
        qCWarning(lcFeatureScreens).noquote() << QStringLiteral("No screen to open: scene \"%1\" of \"%2\" is not registered")
                                                     .arg(sceneIdentifier.isEmpty() ? QStringLiteral("(initial)") : sceneIdentifier,
                                                          storyboardName(scene));
    return screen;
}

}  // namespace FeatureScreens
