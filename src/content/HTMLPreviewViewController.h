#pragma once
#include <memory>

#include "platform/views/ViewController.h"

class Button;
class HTMLFeedItem;
class FeedItem;
class WebView;

/// A web article of the feed: its page in the web view (no file base, no scripts) and, when
/// its share link is a web address, a share button that hands the link to the share service.
/// Main thread only.
class HTMLPreviewViewController : public ViewController {
    Q_OBJECT
public:
    explicit HTMLPreviewViewController(QObject* parent = nullptr);
    /// Takes web articles only; anything else clears the item.
    void setFeedItem(const std::shared_ptr<FeedItem>& item);
    std::shared_ptr<HTMLFeedItem> feedItem() const { return feedItem_; }
    void shareButtonAction();
    WebView* webView() const { return webView_; }
    Button* bbiShare() const { return bbiShare_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void setupSchemeDependentUI() override;

private:
    void updateShareButton();

    std::shared_ptr<HTMLFeedItem> feedItem_;
    WebView* webView_ = nullptr;
    Button* bbiShare_ = nullptr;
};
