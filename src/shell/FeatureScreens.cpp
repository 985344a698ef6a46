#include "shell/FeatureScreens.h"

#include <QLoggingCategory>

#include "platform/views/ViewController.h"
#include "platform/views/Storyboard.h"

Q_LOGGING_CATEGORY(lcFeatureScreens, "sonarium.main.features")

namespace FeatureScreens {

ViewController* instantiate(const Scene& scene)
{
    const QString storyboardName = QString::fromLatin1(scene.storyboard);
    const QString identifier = QString::fromLatin1(scene.identifier);
    const std::optional<Storyboard> storyboard = Storyboard::storyboardWithName(storyboardName);
    ViewController* screen = nullptr;
    if (storyboard)
        screen = identifier.isEmpty() ? storyboard->instantiateInitialViewController()
                                      : storyboard->instantiateViewControllerWithIdentifier(identifier);
    if (!screen)
        qCWarning(lcFeatureScreens).noquote() << QStringLiteral("No screen to open: scene \"%1\" of \"%2\" is not registered")
                                                     .arg(identifier.isEmpty() ? QStringLiteral("(initial)") : identifier, storyboardName);
    return screen;
}

}  // namespace FeatureScreens
