#pragma once
#include "platform/views/ViewController.h"

class Button;
class WebView;

/// The analyser's help screen (storyboard "HelpVC", initial scene), made once at launch and
/// kept by the application delegate; its page ("helppage") is downloaded once, when the view
/// loads. "Rate Us" asks for the store's rating prompt, "Feedback" does nothing yet, and the
/// menu button toggles the right-hand menu of the side-menu container it is shown in.
/// Main thread only.
class HelpVC : public ViewController {
    Q_OBJECT
public:
    explicit HelpVC(QObject* parent = nullptr);

    bool hamburgerButtonHidden() const { return hamburgerButtonHidden_; }
    /// Takes effect when the view loads.
    void setHamburgerButtonHidden(bool hidden) { hamburgerButtonHidden_ = hidden; }

    void btnRateUsTap();
    void btnFeedbackTap() {}
    void btnMenuTap();

    Button* btnRateUs() const { return btnRateUs_; }
    Button* btnFeedback() const { return btnFeedback_; }
    Button* btnMenu() const { return btnMenu_; }
    WebView* webView() const { return webView_; }
    /// The page's address: the localised "helppage" unless another was set.
    QString pageAddress() const;
    void setPageAddress(const QString& address) { pageAddress_ = address; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void setupSchemeDependentUI() override;

private:
    bool hamburgerButtonHidden_ = false;
    Button* btnRateUs_ = nullptr;
    Button* btnFeedback_ = nullptr;
    Button* btnMenu_ = nullptr;
    QWidget* menuContainer_ = nullptr;
    WebView* webView_ = nullptr;
    QString pageAddress_;
};
