#pragma once
#include "platform/views/ViewController.h"

class WebView;

/// The help page of the settings list ("helppage"), pushed on the settings stack and downloaded
/// each time it appears. The page is made for the dark scheme: while it shows, a white scheme
/// is switched to "default", and back to "whiteScheme" when the screen leaves.
/// Main thread only.
class snmHelpController : public ViewController {
    Q_OBJECT
public:
    explicit snmHelpController(QObject* parent = nullptr);
    bool resetSchemeOnExit() const { return resetSchemeOnExit_; }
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
    bool resetSchemeOnExit_ = false;
    WebView* webView_ = nullptr;
    QString pageAddress_;
};
