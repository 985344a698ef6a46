#pragma once
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

#include "platform/views/ViewController.h"
#include "ui/PanelTransitionViewControllerProtocol.h"

class Button;
class HTMLArticleModel;
class PanGestureRecognizer;
class PanelTransitionWithoutGesture;
class QVBoxLayout;
class WebView;

/// One downloaded article in a web view, as a bottom panel (two thirds of the screen, the top of
/// the article without scrolling, read and close buttons; dragging the bar up makes it taller)
/// or full screen (scrollable, with close, open-in-browser and share). A panel opens the full
/// article by presenting a second popup for the same article over itself; that copy is prepared
/// while the panel shows. Scene "newArticlePopupWebView" of the storyboard "Main".
/// Main thread only.
class NewArticlePopupWebViewController : public ViewController, public PanelTransitionViewControllerProtocol {
    Q_OBJECT
public:
    static constexpr auto kStoryboard = "Main";
    static constexpr auto kSceneIdentifier = "newArticlePopupWebView";

    explicit NewArticlePopupWebViewController(QObject* parent = nullptr);
    ~NewArticlePopupWebViewController() override;
    /// Registers the scene.
    static void registerScene();

    std::shared_ptr<HTMLArticleModel> articleModel() const { return articleModel_; }
    void setArticleModel(std::shared_ptr<HTMLArticleModel> model);

    /// Loads the model's page into the web view. Without a model or a downloaded page nothing
    /// happens and `completion` is not called; otherwise it runs once with the load's outcome.
    void loadArticleWithCompletion(std::function<void(bool loaded)> completion = {});
    void setupForFullscreen(bool fullscreen);
    bool isFullscreenLayout() const { return fullscreen_; }

    /// Presents this popup as a panel over `presenter` and prepares the full-screen copy.
    void customPresentationForViewController(ViewController* presenter);
    /// Presents this popup full screen over `presenter` (with the slide-up transition when the
    /// presenter is a panel popup).
    void fullscreenCustomPresentationForViewController(ViewController* presenter);

    // Buttons.
    void readButtonAction();
    void closeButtonAction();
    void closeFullscreenButtonAction();
    void readFullscreenButtonAction();
    void shareFullscreenButtonAction();

    /// The drag of the panel bar: Began, Changed with the vertical translation, Ended/Cancelled.
    void handleWithRecognizer(int state, double translationY);

    double panelHeight() const override;
    /// The prepared full-screen copy, once it has loaded.
    NewArticlePopupWebViewController* fullscreenVC() const { return fullscreenVC_; }
    std::optional<QRect> viewFrame() const { return viewFrame_; }
    WebView* webView() const { return wvArticle_; }
    Button* btnRead() const { return btnRead_; }
    Button* btnClose() const { return btnClose_; }
    QWidget* fullscreenBar() const { return fullscreenBar_; }
    QWidget* panelBar() const { return panelBar_; }

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    NewArticlePopupWebViewController* makeFullscreenCopy() const;
    void preloadFullscreenArticle();
    void presentCopyOverThisPanel(NewArticlePopupWebViewController* copy);
    void dismissArticle();
    void sendEvent(const QString& name, const QString& url) const;

    Button* btnRead_ = nullptr;
    Button* btnClose_ = nullptr;
    WebView* wvArticle_ = nullptr;
    QVBoxLayout* svMain_ = nullptr;
    QWidget* fullscreenBar_ = nullptr;
    QWidget* panelBar_ = nullptr;
    std::shared_ptr<HTMLArticleModel> articleModel_;
    std::shared_ptr<PanelTransitionWithoutGesture> transition_;
    PanGestureRecognizer* panRecognizer_ = nullptr;
    QRect swipeStartFrame_;
    std::optional<QRect> viewFrame_;
    QMetaObject::Connection navigationDelegate_;
    QPointer<NewArticlePopupWebViewController> fullscreenVC_;
    bool fullscreen_ = false;
};
