#pragma once
#include <QString>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

class ViewController;

/// Hands files and web links to the user: the desktop's stand-in for the phone's share sheet. A
/// request names the files or links and a title. For files the service offers "Save a copy..."
/// (a file dialog: one file is saved under a chosen name, several into a chosen folder; each
/// file is offered under its name in the request, or its own file name) and
/// "Open with" (each file in the desktop's default application); for links "Copy link" (to the
/// clipboard) and "Open in browser" (the desktop's browser; when none took them, the user is
/// told so). Only http and https links are offered. The completion runs once, on the main thread, when the user is done: true when the
/// items were handed on, false when cancelled or failed.
///
/// shared() is the desktop implementation unless start-up or a test registers another one
/// (tests register a recorder).
/// Main thread only.
class ShareService {
public:
    struct Request {
        QStringList files;
        QString title;
        QList<QUrl> links = {};
        /// The names "Save a copy..." offers the files under, one per file in order (a file
        /// stored under an identifier is offered under the name the user knows it by); a file
        /// without one keeps its own name.
        QStringList fileNames = {};
        /// Shown under the title (where the files are, say); none when empty.
        QString message = {};
    };
    using Completion = std::function<void(bool handedOn)>;

    virtual ~ShareService() = default;
    /// Offers `request` over `presenter`.
    virtual void share(const Request& request, ViewController* presenter, Completion completion) = 0;

    static ShareService& shared();
};
