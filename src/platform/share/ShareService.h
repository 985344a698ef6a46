#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class ViewController;

/// Hands files to the user: the desktop's stand-in for the phone's share sheet. A request names
/// the files and a title; the service offers "Save a copy..." (a file dialog: one file is saved
/// under a chosen name, several into a chosen folder) and "Open with" (each file in the
/// desktop's default application). The completion runs once, on the main thread, when the
/// user is done: true when the files were handed on, false when cancelled or failed.
///
/// shared() is the desktop implementation unless start-up or a test registers another one
/// (tests register a recorder).
/// Main thread only.
class ShareService {
public:
    struct Request {
        QStringList files;
        QString title;
    };
    using Completion = std::function<void(bool handedOn)>;

    virtual ~ShareService() = default;
    /// Offers `request` over `presenter`.
    virtual void share(const Request& request, ViewController* presenter, Completion completion) = 0;

    static ShareService& shared();
};
