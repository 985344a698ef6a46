#pragma once
#include <QUrl>

#include "platform/views/ViewController.h"

class QPushButton;
class WebView;

/// A page shipped inside the application (a "qrc:/legal/..." address: the terms of use, the
/// privacy policy, the disclaimer; or a "qrc:/guides/..." address) shown full screen through the web-view layer, so it reads without a network.
/// A Done button closes it; a web link in the page opens in the in-app browser sheet. A page
/// that is not in the resources is logged and the screen says so.
/// Main thread only.
class LocalPageViewController : public ViewController {
    Q_OBJECT
public:
    /// True for the addresses this screen shows: "qrc:" addresses under "/legal/" or "/guides/".
    static bool isLocalPage(const QUrl& url);

    explicit LocalPageViewController(const QUrl& url, QObject* parent = nullptr);

    QUrl url() const { return url_; }
    WebView* webView() const { return webView_; }
    QPushButton* doneButton() const { return doneButton_; }

    void setupSchemeDependentUI() override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QUrl url_;
    WebView* webView_ = nullptr;        // owned by the view
    QPushButton* doneButton_ = nullptr;  // owned by the view
};
