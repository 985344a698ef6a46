#pragma once
#include <QUrl>

#include <functional>

class QObject;

/// Hands web addresses to the desktop's browser through "xdg-open" (found on PATH), without
/// waiting for it: `opened` is called later on the main thread with whether xdg-open started and
/// exited with status 0, the only sign that some program took the address. Nothing is called
/// once `context` is gone; xdg-open itself runs on (closing a screen must not stop a browser
/// from starting).
/// Main thread only.
namespace DesktopBrowser {

void open(const QUrl& url, QObject* context, std::function<void(bool opened)> opened);

/// How many xdg-open runs have not ended yet (status lines, tests).
int openersRunning();

}  // namespace DesktopBrowser
