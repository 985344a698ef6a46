/*
 * Wires a screen to colour-scheme notifications. observeColorScheme() subscribes with a guarded
 * callback, and colorSchemeDidChanged() runs the refresh steps in order.
 */
#include "ui/ScreenSchemeRefresh.h"

#include <QPointer>

#include "platform/foundation/NotificationCenter.h"
#include "platform/views/ViewController.h"
#include "ui/PBAppearance.h"
#include "ui/RefreshColorScheme.h"

namespace ScreenSchemeRefresh {

void colorSchemeDidChanged(ViewController* screen)
{
    screen->setNeedsStatusBarAppearanceUpdate();
    screen->setupSchemeDependentUI();
    // The tree walk runs last, after the screen's own scheme set-up.
    RefreshColorScheme::refreshViewTree(screen->view());
}

void observeColorScheme(ViewController* screen)
{
    // The callback checks this QPointer and does nothing once the screen has been destroyed.
    QPointer<ViewController> guard(screen);
    NotificationCenter::defaultCenter().addObserver(screen, QString::fromLatin1(PBAppearance::kColorSchemeDidChanged),
                                                    [guard](const Notification&) {
                                                        if (guard)
                                                            colorSchemeDidChanged(guard);
                                                    });
}

}  // namespace ScreenSchemeRefresh
