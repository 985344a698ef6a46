#pragma once
#include <QPointer>
#include <QUrl>

#include "platform/views/ViewController.h"

class SafariViewController;

/// Told when the user closes the in-app browser sheet. Main thread only.
class SafariViewControllerDelegate {
public:
    virtual ~SafariViewControllerDelegate() = default;
    virtual void safariViewControllerDidFinish(SafariViewController* controller) = 0;
};

/// The in-app browser sheet for one address. There is no web engine in this application: the
/// sheet shows the address with its site and opens it in the system's browser on request. Its
/// Done button closes the sheet and tells the delegate.
/// Main thread only.
class SafariViewController : public ViewController {
    Q_OBJECT
public:
    explicit SafariViewController(const QUrl& url, QObject* parent = nullptr);

    QUrl url() const { return url_; }
    /// Not owned; may be any object that outlives the sheet or none.
    void setDelegate(SafariViewControllerDelegate* delegate) { delegate_ = delegate; }
    SafariViewControllerDelegate* delegate() const { return delegate_; }

    /// The Done button's action.
    void done();

protected:
    void loadView() override;

private:
    QUrl url_;
    SafariViewControllerDelegate* delegate_ = nullptr;
};
