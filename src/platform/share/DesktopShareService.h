#pragma once
#include <QDir>

#include <functional>

#include "platform/share/ShareService.h"

class AlertController;

/// The desktop's sharing: an action sheet titled with the request's title (its message below)
/// offering
/// "Save a copy..." and "Open with" for files, "Copy link" and "Open in browser" for web links,
/// and "Cancel". Main thread only.
class DesktopShareService : public ShareService {
public:
    void share(const Request& request, ViewController* presenter, Completion completion) override;

    /// Copies `files` to `destination`: a file path for one file, a folder for several, where
    /// each copy takes its name from `names` (one per file; a missing one: the file's own name).
    /// Answers false (logged) when a copy failed. A file chosen in the save dialog (which asked)
    /// is replaced; in a folder, a name taken already gets " (2)", " (3)", ... before its suffix.
    static bool saveCopies(const QStringList& files, const QString& destination, const QStringList& names = {});
    /// Opens each file in the desktop's default application; false when one could not be opened.
    static bool openWithDefaultApplications(const QStringList& files);
    /// The http and https links of `links`; any other is dropped with a logged warning.
    static QList<QUrl> webLinks(const QList<QUrl>& links);
    /// Puts the links on the clipboard, one a line.
    static void copyLinks(const QList<QUrl>& links);
    /// Hands each link of `links` (not empty) to the desktop's browser (DesktopBrowser); `opened`
    /// runs later, once, on the main thread: false when a launcher could not start or exited with
    /// a failure status.
    static void openInBrowser(const QList<QUrl>& links, const std::function<void(bool opened)>& opened);

    /// Tells the user that no browser opened `links`, as the in-app browser sheet does
    /// ("browser.not_opened"): an alert over the screen in front, titled with the addresses,
    /// offering "Copy link" and "Close".
    static void tellNoBrowserOpened(const QList<QUrl>& links);

private:
    static void addFileActions(AlertController* sheet, const Request& request, const std::function<void(bool)>& finish);
    /// The name a file of `request` is offered under.
    static QString offeredName(const QStringList& files, const QStringList& names, int index);
    /// `name`, or "<base> (n).<suffix>" with the first n from 2 that is free in `folder`.
    static QString freeNameIn(const QDir& folder, const QString& name);
};
