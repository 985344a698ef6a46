/*
 * Shows a web feed item's stored page in a web view, with a share button only while the item's
 * share link is a web address. setFeedItem keeps the item and refreshes the button once the view
 * exists. loadView builds the widgets and viewDidLoad loads the page with no base address. Link
 * taps go to the in-app browser.
 */
#include "content/HTMLPreviewViewController.h"

#include <QVBoxLayout>

#include "shell/InAppBrowser.h"
#include "content/ContentWebStyle.h"
#include "content/FeedItem.h"
#include "platform/foundation/Localization.h"
#include "platform/share/ShareService.h"
#include "platform/web/WebContentPolicy.h"
#include "platform/web/WebView.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

HTMLPreviewViewController::HTMLPreviewViewController(QObject* parent) : ViewController(parent) {}

void HTMLPreviewViewController::setFeedItem(const std::shared_ptr<FeedItem>& item)
{
    // dynamic_pointer_cast gives null for any other item type, which clears feedItem_; the title
    // is then left as it was.
    feedItem_ = std::dynamic_pointer_cast<HTMLFeedItem>(item);
    if (feedItem_)
        setTitle(feedItem_->title().value_or(QString()));
    // Before loadView, bbiShare_ is still null, so the button waits for viewDidLoad. A new item
    // does not reload the page already shown.
    if (isViewLoaded())
        updateShareButton();
}

void HTMLPreviewViewController::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::blackBackground());
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    webView_ = new WebView(root);
    ContentWebStyle::apply(webView_);
    connect(webView_, &WebView::linkActivated, this, [this](const QUrl& url) { InAppBrowser::openURL(this, url); });
    column->addWidget(webView_);
    bbiShare_ = new Button(root);  // the navigation bar takes it when shown
    bbiShare_->setTitle(Localization::localizedString(QStringLiteral("new_article_popup.share")));
    bbiShare_->setTitleColor(ColorPalette::detailsText());
    bbiShare_->setFixedSize(72, 32);
    connect(bbiShare_, &QAbstractButton::clicked, this, &HTMLPreviewViewController::shareButtonAction);
    ScreenSchemeRefresh::observeColorScheme(this);
    setView(root);
}

void HTMLPreviewViewController::viewDidLoad()
{
    updateShareButton();
    // Pages from the document store are shown with no base address and without scripts.
    webView_->loadHTMLString(feedItem_ ? feedItem_->html().value_or(QString()) : QString(), QUrl());
}

void HTMLPreviewViewController::updateShareButton()
{
    const bool shareable = feedItem_ && WebContentPolicy::isWebAddress(QUrl(feedItem_->shareLinkString().value_or(QString()), QUrl::StrictMode));
    // A null widget takes the button off the navigation bar. Hiding it as well keeps it from
    // showing inside the root widget, its parent.
    navigationItem().setRightBarButtonWidget(shareable ? bbiShare_ : nullptr);
    bbiShare_->setVisible(shareable);
}

void HTMLPreviewViewController::shareButtonAction()
{
    // The link is checked again at tap time, since the item can change after the button was shown.
    const QUrl url(feedItem_ ? feedItem_->shareLinkString().value_or(QString()) : QString(), QUrl::StrictMode);
    if (!WebContentPolicy::isWebAddress(url))
        return;
    ShareService::shared().share({{}, feedItem_->title().value_or(QString()), {url}}, this, {});
}

void HTMLPreviewViewController::setupSchemeDependentUI()
{
    ContentWebStyle::apply(webView_);
}
