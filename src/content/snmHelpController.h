#pragma once
#include "platform/views/ViewController.h"

class WebView;

/// The help page of the settings list ("helppage"), pushed on the settings stack and downloaded
/// each time it appears. It shows in the current colour scheme and follows a change while up.
/// Main thread only.
class snmHelpController : public ViewController {
    Q_OBJECT
public:
    explicit snmHelpController(QObject* parent = nullptr);
    WebView* webView() const { return webView_; }
    /// The page's address: the localised "helppage" unless another was set.
    QString pageAddress() const;
    void setPageAddress(const QString& address) { pageAddress_ = address; }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void setupSchemeDependentUI() override;

private:
    WebView* webView_ = nullptr;
    QString pageAddress_;
};
