#pragma once
#include <QPointer>

#include <memory>

#include "app/snmDeepLinkedViewController.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"

class FeedItem;
class FeedItemsDataFetcher;
class snmFeedItemDeepLinkParser;

/// The articles feed: one row per feed item (a web article with its preview, or a video with
/// its thumbnail), reloaded each time the screen appears. A web article opens in its own page
/// (segue "htmlDetails"); a video plays only when it has a playable address. A feed deep link
/// scrolls to its item and opens it, at once when the list holds it, else after the next load.
/// Scene "snmFeedTableViewController" of the storyboard "Feed".
/// Main thread only.
class snmFeedTableViewController : public ViewController,
                                   public snmDeepLinkedViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    explicit snmFeedTableViewController(QObject* parent = nullptr);
    ~snmFeedTableViewController() override;
    static void registerScenes();

    void setDeepLinkParser(std::shared_ptr<snmDeepLinkParser> parser) override;
    /// Scrolls to and opens the deep link's item; false when there is none or it is not listed.
    bool handleDeepLink();
    bool hasPendingDeepLink() const { return deepLinkParser_ != nullptr; }

    FeedItemsDataFetcher* dataFetcher() const { return dataFetcher_.get(); }
    TableView* tableView() const { return tableView_; }
    /// Loads finished since the screen was made.
    int completedLoads() const { return completedLoads_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void openItem(const std::shared_ptr<FeedItem>& item);

    std::unique_ptr<FeedItemsDataFetcher> dataFetcher_;
    std::shared_ptr<snmFeedItemDeepLinkParser> deepLinkParser_;
    std::shared_ptr<FeedItem> itemForSegue_;
    QPointer<TableView> tableView_;
    int completedLoads_ = 0;
};
