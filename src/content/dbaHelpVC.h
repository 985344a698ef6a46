#pragma once
#include "platform/views/ViewController.h"

class WebView;

/// The analyser's decibel-chart help (storyboard "dbaHelpVC", initial scene): the page at the
/// localised "dbchartpage" address, shown as it is (no viewport header, no loading view), with
/// a close button. Main thread only.
class dbaHelpVC : public ViewController {
    Q_OBJECT
public:
    explicit dbaHelpVC(QObject* parent = nullptr);
    void closeView();
    WebView* webView() const { return webView_; }
    /// The page's address: the localised "dbchartpage" unless another was set.
    QString pageAddress() const;
    void setPageAddress(const QString& address) { pageAddress_ = address; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    WebView* webView_ = nullptr;
    QString pageAddress_;
};
