/*
 * Shows one article from a shared HTMLArticleModel, either as a panel or full-screen, using this
 * one class for both. customPresentationForViewController presents the panel with the panel
 * transition and preloads a full-screen copy from the registered storyboard scene. Read shows that
 * copy, or a freshly loaded one, over the panel with FullScreenArticleTransition.
 * setupForFullscreen switches between the panel bar and the full-screen bar, and a pan on the
 * panel bar grows the panel upwards. Closing the copy goes through the panel, and each action
 * sends an event with the article link.
 */
#include "content/NewArticlePopupWebViewController.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/device/DeviceProfile.h"
#include "platform/views/KeyboardActivation.h"
#include "shell/InAppBrowser.h"
#include "platform/device/SafeArea.h"
#include "services/snmEventTracer.h"
#include "content/ContentWebStyle.h"
#include "content/FullScreenArticleTransition.h"
#include "content/HTMLArticleModel.h"
#include "platform/foundation/Localization.h"
#include "platform/share/ShareService.h"
#include "platform/views/PanGestureRecognizer.h"
#include "platform/views/Storyboard.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/web/WebContentPolicy.h"
#include "platform/web/WebView.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/PanelTransition.h"
#include "ui/RefreshColorScheme.h"

namespace {

// Filled buttons get a white title on the "brandRed" colour; plain ones keep the default
// background.
Button* articlePopupButton(QWidget* parent, const QString& title, bool filled)
{
    auto* button = new Button(parent);
    button->setTitle(title);
    button->setTitleFont(AppFonts::gothamMediumFontWithSize(15));
    button->setTitleColor(filled ? PaletteColor(Qt::white) : ColorPalette::defaultText());
    if (filled)
        button->setBackgroundColor(PaletteColor::named(QStringLiteral("brandRed")));
    button->setProperty("cornerRadius", 8);
    button->setMinimumHeight(44);
    return button;
}

}  // namespace

// The panel transition is made once and reused by every customPresentationForViewController call.
NewArticlePopupWebViewController::NewArticlePopupWebViewController(QObject* parent)
    : ViewController(parent), transition_(std::make_shared<PanelTransitionWithoutGesture>())
{
}

NewArticlePopupWebViewController::~NewArticlePopupWebViewController() = default;

void NewArticlePopupWebViewController::registerScene()
{
    // The factory returns a new controller on each call. makeFullscreenCopy looks the scene up by
    // these same two identifiers.
    Storyboard::registerScene(QString::fromLatin1(kStoryboard), QString::fromLatin1(kSceneIdentifier),
                              [] { return new NewArticlePopupWebViewController(); });
}

void NewArticlePopupWebViewController::setArticleModel(std::shared_ptr<HTMLArticleModel> model)
{
    articleModel_ = std::move(model);
}

void NewArticlePopupWebViewController::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    svMain_ = new QVBoxLayout(root);
    svMain_->setContentsMargins(0, 0, 0, 0);
    svMain_->setSpacing(0);

    fullscreenBar_ = new QWidget(root);
    RefreshColorScheme::setBackgroundColor(fullscreenBar_, PaletteColor::named(QStringLiteral("BackgroundColor_Highlighted")));
    auto* topBar = new QHBoxLayout(fullscreenBar_);
    topBar->setContentsMargins(12, int(SafeArea::top()) + 4, 12, 6);
    auto* closeFull = articlePopupButton(fullscreenBar_, Localization::localizedString(QStringLiteral("Close")), false);
    auto* browser = articlePopupButton(fullscreenBar_, Localization::localizedString(QStringLiteral("new_article_popup.open_in_browser")), false);
    auto* share = articlePopupButton(fullscreenBar_, Localization::localizedString(QStringLiteral("new_article_popup.share")), false);
    topBar->addWidget(closeFull);
    topBar->addStretch(1);
    topBar->addWidget(browser);
    topBar->addWidget(share);
    connect(closeFull, &QAbstractButton::clicked, this, &NewArticlePopupWebViewController::closeFullscreenButtonAction);
    connect(browser, &QAbstractButton::clicked, this, &NewArticlePopupWebViewController::readFullscreenButtonAction);
    connect(share, &QAbstractButton::clicked, this, &NewArticlePopupWebViewController::shareFullscreenButtonAction);

    wvArticle_ = new WebView(root);
    ContentWebStyle::apply(wvArticle_);
    // The panel never follows links; only in full-screen mode does a tap open the in-app browser.
    connect(wvArticle_, &WebView::linkActivated, this, [this](const QUrl& url) {
        if (fullscreen_)
            InAppBrowser::openURL(this, url);
    });

    panelBar_ = new QWidget(root);
    RefreshColorScheme::setBackgroundColor(panelBar_, PaletteColor::named(QStringLiteral("BackgroundColor_Highlighted")));
    auto* bottomBar = new QHBoxLayout(panelBar_);
    bottomBar->setContentsMargins(16, 10, 16, 10);
    bottomBar->setSpacing(12);
    btnClose_ = articlePopupButton(panelBar_, QString(), false);
    btnRead_ = articlePopupButton(panelBar_, QString(), true);
    bottomBar->addWidget(btnClose_, 1);
    bottomBar->addWidget(btnRead_, 2);
    connect(btnRead_, &QAbstractButton::clicked, this, &NewArticlePopupWebViewController::readButtonAction);
    connect(btnClose_, &QAbstractButton::clicked, this, &NewArticlePopupWebViewController::closeButtonAction);
    KeyboardActivation::closeOnEscape(btnClose_);

    svMain_->addWidget(fullscreenBar_);
    svMain_->addWidget(wvArticle_, 1);
    svMain_->addWidget(panelBar_);
    setView(root);

    panRecognizer_ = new PanGestureRecognizer(panelBar_);
    connect(panRecognizer_, &GestureRecognizer::action, this, [this] {
        // The drag moves the view itself, so the translation is measured in the parent whenever
        // there is one.
        const QWidget* reference = view()->parentWidget() ? view()->parentWidget() : view();
        handleWithRecognizer(int(panRecognizer_->state()), panRecognizer_->translationInView(reference).y());
    });
}

void NewArticlePopupWebViewController::viewDidLoad()
{
    btnClose_->setTitle(Localization::localizedString(QStringLiteral("Close")));
    btnRead_->setTitle(Localization::localizedString(QStringLiteral("new_article_popup.read_button.title")));
    // Every instance, a full-screen copy included, starts in panel mode.
    setupForFullscreen(false);
}

void NewArticlePopupWebViewController::setupForFullscreen(bool fullscreen)
{
    // Loads the view first, so this can be called before the controller is shown.
    loadViewIfNeeded();
    fullscreen_ = fullscreen;
    wvArticle_->setScrollEnabled(fullscreen);
    // The panel is a preview: its page neither selects text nor follows links (Read opens it).
    wvArticle_->setTextInteractionFlags(fullscreen ? Qt::TextBrowserInteraction : Qt::NoTextInteraction);
    wvArticle_->setFocusPolicy(fullscreen ? Qt::StrongFocus : Qt::NoFocus);
    fullscreenBar_->setHidden(!fullscreen);
    panelBar_->setHidden(fullscreen);
}

void NewArticlePopupWebViewController::loadArticleWithCompletion(std::function<void(bool)> completion)
{
    loadViewIfNeeded();
    // With no model or no downloaded page, nothing loads and the completion never runs.
    if (!articleModel_ || !articleModel_->articleHtml())
        return;
    if (completion) {
        // Drops the previous completion's connection, so only the newest call is answered.
        disconnect(navigationDelegate_);
        // Runs once: the connection is dropped before the completion is called.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(wvArticle_, &WebView::didFinishNavigation, this, [connection, completion](bool loaded) {
            QObject::disconnect(*connection);
            completion(loaded);
        });
        navigationDelegate_ = *connection;
    }
    // The article link is the base address, so relative links and pictures in the page resolve
    // against it.
    wvArticle_->loadHTMLString(*articleModel_->articleHtml(), QUrl(articleModel_->articleLink(), QUrl::StrictMode));
}

void NewArticlePopupWebViewController::customPresentationForViewController(ViewController* presenter)
{
    setTransitioningDelegate(transition_);
    setModalPresentationStyle(ModalPresentationStyle::Custom);
    presenter->presentViewController(this, true);
    // The copy is made after the panel is presented, so its page loads while the panel is on
    // screen.
    preloadFullscreenArticle();
}

void NewArticlePopupWebViewController::fullscreenCustomPresentationForViewController(ViewController* presenter)
{
    setTransitioningDelegate(std::make_shared<FullScreenArticleTransition>());
    setModalPresentationStyle(ModalPresentationStyle::Custom);
    presenter->presentViewController(this, true);
}

NewArticlePopupWebViewController* NewArticlePopupWebViewController::makeFullscreenCopy() const
{
    const std::optional<Storyboard> main = Storyboard::storyboardWithName(QString::fromLatin1(kStoryboard));
    auto* copy = main ? qobject_cast<NewArticlePopupWebViewController*>(
                            main->instantiateViewControllerWithIdentifier(QString::fromLatin1(kSceneIdentifier)))
                      : nullptr;
    if (!copy)
        return nullptr;
    // The panel and the copy share one model, so the copy shows the page the panel downloaded. The
    // FullScreen style set below lasts until fullscreenCustomPresentationForViewController sets
    // Custom.
    copy->setParent(const_cast<NewArticlePopupWebViewController*>(this));  // lives as long as the panel
    copy->setArticleModel(articleModel_);
    copy->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    return copy;
}

void NewArticlePopupWebViewController::preloadFullscreenArticle()
{
    NewArticlePopupWebViewController* copy = makeFullscreenCopy();
    if (!copy)
        return;
    QPointer<NewArticlePopupWebViewController> self(this), guard(copy);
    // fullscreenVC_ is set only once the copy's page has finished navigating, whatever the result.
    // Until then, Read builds and loads its own copy.
    copy->loadArticleWithCompletion([self, guard](bool) {
        if (self && guard)
            self->fullscreenVC_ = guard;
    });
}

void NewArticlePopupWebViewController::presentCopyOverThisPanel(NewArticlePopupWebViewController* copy)
{
    // Skips when something is already presented over the panel, so repeated Read taps cannot
    // present twice.
    if (copy && !presentedViewController())
        copy->fullscreenCustomPresentationForViewController(this);
}

void NewArticlePopupWebViewController::readButtonAction()
{
    const QString url = articleModel_ ? articleModel_->articleLink() : QString();
    // The event name records whether the preloaded copy was ready at tap time.
    if (fullscreenVC_) {
        sendEvent(QStringLiteral("fullscreen_article_popup_read_action"), url);
        presentCopyOverThisPanel(fullscreenVC_);
        return;
    }
    NewArticlePopupWebViewController* copy = makeFullscreenCopy();
    if (!copy)
        return;
    sendEvent(QStringLiteral("article_popup_read_action"), url);
    QPointer<NewArticlePopupWebViewController> self(this), guard(copy);
    // A second tap before this copy finishes loading makes another copy. Only the first to finish
    // is presented, and every copy stays parented to the panel.
    copy->loadArticleWithCompletion([self, guard](bool) {
        if (self && guard)
            self->presentCopyOverThisPanel(guard);
    });
}

void NewArticlePopupWebViewController::closeButtonAction()
{
    if (articleModel_)
        sendEvent(QStringLiteral("article_popup_close_action"), articleModel_->articleLink());
    dismissArticle();
}

void NewArticlePopupWebViewController::closeFullscreenButtonAction()
{
    if (articleModel_)
        sendEvent(QStringLiteral("full_screen_close_article"), articleModel_->articleLink());
    dismissArticle();
}

void NewArticlePopupWebViewController::readFullscreenButtonAction()
{
    if (!articleModel_)
        return;
    // The event logs the stored link, while the browser gets directWebLink without the source
    // suffix.
    sendEvent(QStringLiteral("full_screen_article_open_in_safari"), articleModel_->articleLink());
    InAppBrowser::openURLString(this, articleModel_->directWebLink());
}

void NewArticlePopupWebViewController::shareFullscreenButtonAction()
{
    if (!articleModel_)
        return;
    const QUrl url(articleModel_->directWebLink(), QUrl::StrictMode);
    if (!WebContentPolicy::isWebAddress(url))
        return;
    QPointer<NewArticlePopupWebViewController> self(this);
    // The event is sent only when sharing completes with shared true and this controller still
    // exists.
    ShareService::shared().share({{}, articleModel_->postTitle(), {url}}, this, [self, url](bool shared) {
        if (self && shared)
            self->sendEvent(QStringLiteral("full_screen_article_share"), url.toString());
    });
}

void NewArticlePopupWebViewController::dismissArticle()
{
    // In the copy, the presenter is the panel. A full-screen Close therefore sends
    // "full_screen_close_article" and then "article_popup_close_action", and the dismissal starts
    // from the panel's presenter.
    if (auto* panel = qobject_cast<NewArticlePopupWebViewController*>(presentingViewController())) {
        panel->closeButtonAction();  // the panel sends its close event, and both leave together
        return;
    }
    // A panel asks its presenter to dismiss it; a controller presented by no one dismisses itself.
    if (presentingViewController())
        presentingViewController()->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

void NewArticlePopupWebViewController::handleWithRecognizer(int state, double translationY)
{
    QWidget* panel = view();
    switch (GestureRecognizer::State(state)) {
    case GestureRecognizer::State::Began:
        // Began stores the frame that every later state measures from.
        swipeStartFrame_ = panel->geometry();
        break;
    case GestureRecognizer::State::Changed: {
        // Only an upward drag moves the panel: the top rises and the height grows by the same
        // amount, so the bottom stays put. From top 300 and height 500, a drag of -100 gives top
        // 200 and height 600, with the bottom still at 800. A downward drag leaves the frame as it
        // is.
        const int top = swipeStartFrame_.top() + int(translationY);
        if (top < swipeStartFrame_.top()) {
            const QRect frame(0, top, swipeStartFrame_.width(), swipeStartFrame_.height() - int(translationY));
            panel->setGeometry(frame);
            viewFrame_ = frame;
        }
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        // Compares the start top plus the drag with half of the panel's current bottom edge. With
        // start top 300 and the panel now at top 200, height 600, half of 800 is 400. A drag of
        // -100 gives 200, so the panel stays grown. A downward drag of 150 gives 450 and animates
        // back to the start frame.
        const bool backToStart = swipeStartFrame_.top() + translationY > (panel->height() + panel->y()) / 2.0;
        if (!backToStart)
            break;
        viewFrame_ = swipeStartFrame_;
        const QRect start = swipeStartFrame_;
        ViewPropertyAnimator::animate(0.33, 0, TimingCurve::easeInOut(),
                                      [&](ViewPropertyAnimator& animator) { animator.addFrameAnimation(panel, start); });
        break;
    }
    default:
        break;
    }
}

double NewArticlePopupWebViewController::panelHeight() const
{
    // Before any drag this is the main screen height divided by 1.5, so 900 gives 600; after a
    // drag it is the last frame the gesture set.
    return viewFrame_ ? viewFrame_->height() : DeviceProfile::current().mainScreenBounds().height() / 1.5;
}

int NewArticlePopupWebViewController::supportedInterfaceOrientations() const
{
    // Portrait only, for the panel and the full-screen copy alike.
    return InterfaceOrientationMask::Portrait;
}

void NewArticlePopupWebViewController::sendEvent(const QString& name, const QString& url) const
{
    // Each event carries a single "url" property holding the given link.
    snmEventTracer::addAmplitudeEvent(name, {{QStringLiteral("url"), url}});
}
