#pragma once
#include "platform/share/ShareService.h"

/// The desktop's sharing: an action sheet titled with the request's title offering
/// "Save a copy...", "Open with" and "Cancel". Main thread only.
class DesktopShareService : public ShareService {
public:
    void share(const Request& request, ViewController* presenter, Completion completion) override;

    /// Copies `files` to `destination`: a file path for one file, a folder for several. Answers
    /// false (logged) when a copy failed; an existing destination file is replaced.
    static bool saveCopies(const QStringList& files, const QString& destination);
    /// Opens each file in the desktop's default application; false when one could not be opened.
    static bool openWithDefaultApplications(const QStringList& files);
};
