/*
 * Adds two rotate actions to a window. Each action reads the current device orientation, steps it
 * one place through kLeftwardTurns with turnedLeft or turnedRight, and sets the result as the new
 * device orientation.
 */
#include "shell/DeviceRotationMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <array>

namespace DeviceRotationMenu {

namespace {

// Turning the device anticlockwise by a quarter turn moves its bottom edge to the right, so
// portrait becomes landscape left (the orientation named after the home side's far edge).
constexpr std::array<UIDeviceOrientation, 4> kLeftwardTurns = {
    UIDeviceOrientation::Portrait,
    UIDeviceOrientation::LandscapeLeft,
    UIDeviceOrientation::PortraitUpsideDown,
    UIDeviceOrientation::LandscapeRight,
};

size_t turnIndex(UIDeviceOrientation orientation)
{
    for (size_t i = 0; i < kLeftwardTurns.size(); ++i) {
        if (kLeftwardTurns[i] == orientation)
            return i;
    }
    // An orientation not in the table, such as flat, counts as index 0, which is portrait.
    return 0;
}

void addEntry(QWidget* window, const QString& text, const QKeySequence& shortcut, UIDeviceOrientation (*turn)(UIDeviceOrientation))
{
    auto* action = new QAction(text, window);
    action->setShortcut(shortcut);
    // The shortcut works while the window is active, whichever of its children has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [turn] { DeviceOrientation::setCurrent(turn(DeviceOrientation::current())); });
    window->addAction(action);
}

}  // namespace

UIDeviceOrientation turnedLeft(UIDeviceOrientation orientation)
{
    // Wraps forward: LandscapeRight at index 3 gives (3 + 1) % 4 = 0, which is Portrait.
    return kLeftwardTurns[(turnIndex(orientation) + 1) % kLeftwardTurns.size()];
}

UIDeviceOrientation turnedRight(UIDeviceOrientation orientation)
{
    // Adding the size first keeps the unsigned index from going below zero: Portrait gives (0 + 4
    // - 1) % 4 = 3, which is LandscapeRight.
    return kLeftwardTurns[(turnIndex(orientation) + kLeftwardTurns.size() - 1) % kLeftwardTurns.size()];
}

void install(QWidget* window)
{
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
    addEntry(window, QStringLiteral("Rotate Left"), QKeySequence(Qt::CTRL | Qt::Key_Left), &turnedLeft);
    addEntry(window, QStringLiteral("Rotate Right"), QKeySequence(Qt::CTRL | Qt::Key_Right), &turnedRight);
}

}  // namespace DeviceRotationMenu
