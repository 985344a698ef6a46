/*
 * Keeps named storyboards in a process-wide registry that starts afresh after every reset. Each
 * storyboard holds scene factories, an initial scene and segues keyed by source scene and
 * identifier. Instantiating a scene stamps the controller with its storyboard and scene names.
 * segueFrom later uses these names to find the segue and build its destination.
 */
#include "platform/views/Storyboard.h"

#include <QHash>
#include <QLoggingCategory>

#include "platform/views/NavigationController.h"
#include "platform/views/ProcessWide.h"
#include "platform/views/ViewController.h"

Q_DECLARE_LOGGING_CATEGORY(lcViewController)

namespace {

struct SegueDefinition {
    QString destination;
    SegueKind kind;
};

struct StoryboardDefinition {
    QHash<QString, Storyboard::SceneFactory> scenes;
    QString initialScene;
    QHash<QString, SegueDefinition> segues;  // key: source scene + '\n' + segue identifier
};

QHash<QString, StoryboardDefinition>& registry()
{
    static ProcessWide<QHash<QString, StoryboardDefinition>> storyboards;
    return storyboards.get();
}

// The newline separator keeps ("a", "bc") and ("ab", "c") as different keys.
QString segueKey(const QString& scene, const QString& segue)
{
    return scene + QLatin1Char('\n') + segue;
}

}  // namespace

StoryboardSegue::StoryboardSegue(QString identifier, ViewController* source, ViewController* destination, SegueKind kind)
    : identifier_(std::move(identifier)), source_(source), destination_(destination), kind_(kind)
{
}

void StoryboardSegue::perform()
{
    if (!source_ || !destination_)
        return;
    // The source can itself be the navigation controller, or can sit inside one.
    NavigationController* navigation = qobject_cast<NavigationController*>(source_.data());
    if (!navigation)
        navigation = source_->navigationController();
    // Without a navigation controller, and for any kind other than Push, the destination is
    // presented instead.
    if (kind_ == SegueKind::Push && navigation)
        navigation->pushViewController(destination_, true);
    else
        source_->presentViewController(destination_, true);
}

void Storyboard::registerScene(const QString& storyboard, const QString& identifier, SceneFactory factory)
{
    // operator[] creates the storyboard entry, so registering any scene, initial scene or segue
    // makes storyboardWithName find the name.
    registry()[storyboard].scenes.insert(identifier, std::move(factory));
}

void Storyboard::setInitialScene(const QString& storyboard, const QString& identifier)
{
    registry()[storyboard].initialScene = identifier;
}

void Storyboard::registerSegue(const QString& storyboard, const QString& sourceScene, const QString& segueIdentifier,
                               const QString& destinationScene, SegueKind kind)
{
    registry()[storyboard].segues.insert(segueKey(sourceScene, segueIdentifier), {destinationScene, kind});
}

std::optional<Storyboard> Storyboard::storyboardWithName(const QString& name)
{
    if (!registry().contains(name)) {
        qCWarning(lcViewController) << "No storyboard named" << name;
        return std::nullopt;
    }
    return Storyboard(name);
}

ViewController* Storyboard::instantiateViewControllerWithIdentifier(const QString& identifier) const
{
    const auto& scenes = registry().value(name_).scenes;
    const auto it = scenes.find(identifier);
    // An unknown identifier, an empty factory and a factory returning null all end in the same
    // warning and null.
    ViewController* controller = it != scenes.end() && *it ? (*it)() : nullptr;
    if (!controller) {
        qCWarning(lcViewController) << "Storyboard" << name_ << "has no scene" << identifier;
        return nullptr;
    }
    // These names let segueFrom find this controller's segues later.
    controller->storyboardName_ = name_;
    controller->sceneIdentifier_ = identifier;
    return controller;
}

ViewController* Storyboard::instantiateInitialViewController() const
{
    // With no initial scene set, the empty identifier is looked up, which normally warns and gives
    // null.
    return instantiateViewControllerWithIdentifier(registry().value(name_).initialScene);
}

std::unique_ptr<StoryboardSegue> Storyboard::segueFrom(ViewController* source, const QString& identifier)
{
    const auto storyboardIt = registry().find(source->storyboardName());
    if (storyboardIt == registry().end())
        return nullptr;
    const auto segueIt = storyboardIt->segues.find(segueKey(source->sceneIdentifier(), identifier));
    if (segueIt == storyboardIt->segues.end())
        return nullptr;
    // A new destination is built on every call, never reused.
    ViewController* destination = Storyboard(source->storyboardName()).instantiateViewControllerWithIdentifier(segueIt->destination);
    if (!destination)
        return nullptr;
    return std::make_unique<StoryboardSegue>(identifier, source, destination, segueIt->kind);
}
