#pragma once
#include <QPointer>
#include <QUrl>

#include "platform/views/ViewController.h"

class QLabel;
class QPushButton;
class SafariViewController;

/// Told when the user closes the in-app browser sheet. Main thread only.
class SafariViewControllerDelegate {
public:
    virtual ~SafariViewControllerDelegate() = default;
    virtual void safariViewControllerDidFinish(SafariViewController* controller) = 0;
};

/// The in-app browser sheet for one address. There is no web engine in this application: the
/// sheet shows the address with its site and, for a web address (http, https), opens it in the
/// desktop's browser on request, saying so when no browser took it. Other addresses (pages
/// inside the application) have no browser button, since a browser cannot open them. The sheet
/// takes the window's light or dark look (Window::isDarkInterface()), read again by
/// setupSchemeDependentUI(). Its Done button closes the sheet and tells the delegate.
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
    /// The "Open in Browser" action: hands the address to the desktop's browser (xdg-open) and
    /// returns at once; when xdg-open fails or exits with a non-zero status, the sheet says so
    /// under the address (which can be selected and copied).
    void openInBrowser();

    /// Null until the view is loaded; the browser button is hidden for addresses a browser
    /// cannot open.
    QPushButton* openButton() const { return openButton_; }
    /// The line shown when no browser took the address; hidden until then.
    QLabel* openFailedLabel() const { return openFailedLabel_; }

    void setupSchemeDependentUI() override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QUrl url_;
    SafariViewControllerDelegate* delegate_ = nullptr;
    QPushButton* openButton_ = nullptr;     // owned by the view
    QLabel* openFailedLabel_ = nullptr;     // owned by the view
};
