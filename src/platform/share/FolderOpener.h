#pragma once
#include <QObject>
#include <QString>

#include <functional>

/// Shows a folder in the desktop's file manager through xdg-open (looked up on PATH when
/// called). Whether a file manager opened is only known once xdg-open has exited, so the
/// answer comes later, on the main thread, and nothing waits for it: `failed` runs when xdg-open
/// cannot be started or exits with a failure status (no file manager or launcher found), and is
/// dropped once `context` is gone.
/// Main thread only.
namespace FolderOpener {

void open(const QString& folder, QObject* context, std::function<void()> failed);

}  // namespace FolderOpener
