#pragma once
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ViewController;

/// How a segue shows its destination: pushed on the source's navigation stack (presented when
/// there is none) or presented modally.
enum class SegueKind { Push, Modal };

/// One followed segue: source, destination (already built) and kind. The source prepares the
/// destination in prepareForSegue(), then perform() shows it.
/// Main thread only.
class StoryboardSegue {
public:
    StoryboardSegue(QString identifier, ViewController* source, ViewController* destination, SegueKind kind);

    QString identifier() const { return identifier_; }
    ViewController* sourceViewController() const { return source_; }
    ViewController* destinationViewController() const { return destination_; }
    SegueKind kind() const { return kind_; }
    void perform();

private:
    QString identifier_;
    QPointer<ViewController> source_;
    QPointer<ViewController> destination_;
    SegueKind kind_;
};

/// The scene registry: storyboards are names under which features register factories for
/// their screens ("scenes", each with an identifier), an initial scene, and named segues from
/// one scene to another. Screens are then built by storyboard name and identifier, as the
/// platform instantiates them from interface files. Several components may register scenes of
/// the same storyboard.
///
/// Features register at start-up; the registry is a shared instance cleared between tests.
/// Main thread only.
class Storyboard {
public:
    using SceneFactory = std::function<ViewController*()>;

    /// Registers (or replaces) the scene `identifier` of `storyboard`.
    static void registerScene(const QString& storyboard, const QString& identifier, SceneFactory factory);
    static void setInitialScene(const QString& storyboard, const QString& identifier);
    static void registerSegue(const QString& storyboard, const QString& sourceScene, const QString& segueIdentifier,
                              const QString& destinationScene, SegueKind kind);

    /// The storyboard, when any scene is registered under `name`; otherwise none (logged).
    static std::optional<Storyboard> storyboardWithName(const QString& name);

    QString name() const { return name_; }
    /// A new screen of the scene, stamped with its storyboard and identifier and without an
    /// owner; none (logged) for an unknown identifier or a factory that builds nothing.
    ViewController* instantiateViewControllerWithIdentifier(const QString& identifier) const;
    ViewController* instantiateInitialViewController() const;

    /// The segue `identifier` from `source`'s scene with its destination built; none when the
    /// scene has no such segue.
    static std::unique_ptr<StoryboardSegue> segueFrom(ViewController* source, const QString& identifier);

private:
    explicit Storyboard(QString name) : name_(std::move(name)) {}
    QString name_;
};
