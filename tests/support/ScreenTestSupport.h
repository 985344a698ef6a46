#pragma once
#include <QCoreApplication>
#include <QDir>

#include "platform/views/NavigationController.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "support/TestSupport.h"

/// Helpers for tests of screens on the offscreen platform.
namespace ScreenTestSupport {

/// Where offscreen grabs go: a "grabs" folder beside the test program, inside the build tree.
inline QString grabPath(const QString& fileName)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/grabs");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + fileName;
}

/// True when no modal transition or push runs anywhere in `window`.
inline bool transitionsIdle(const Window& window)
{
    for (ViewController* c = window.rootViewController(); c; c = c->presentedViewController()) {
        if (c->isBeingPresented() || c->isBeingDismissed())
            return false;
        if (auto* stack = qobject_cast<NavigationController*>(c); stack && stack->isTransitioning())
            return false;
    }
    return true;
}

inline bool waitForTransitions(const Window& window)
{
    return TestSupport::waitUntil([&] { return transitionsIdle(window); });
}

/// Deletes what deleteLater() queued.
inline void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace ScreenTestSupport
