#pragma once
#include <QPointer>

#include <memory>

#include "services/snmDeepLinkedViewController.h"
#include "content/snmVideoCompletionTracker.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"

class FeedItem;
class FeedItemsDataFetcher;
class VideoFeedItem;
class snmFeedItemDeepLinkParser;

/// The articles feed: one row per feed item (a web article with its preview, or a video with
/// its thumbnail), reloaded each time the screen appears. A web article opens in its own page
/// (segue "htmlDetails"). A video with a playable address (a media file) plays in the video
/// player, and watching it to the end is reported once; a video that is a page on the video
/// service opens in the browser sheet, since the service's pages cannot be played here. A feed
/// deep link scrolls to its item and opens it, at once when the list holds it, else after the
/// next load. The window-wide loading overlay shows while a load of this screen runs and goes
/// with the screen, also when the screen leaves before its load has answered.
/// Scene "snmFeedTableViewController" of the storyboard "Feed".
/// Main thread only.
class snmFeedTableViewController : public ViewController,
                                   public snmDeepLinkedViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public snmVideoCompletionTrackerDelegate {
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

    /// The tracker of the video being played, or none.
    snmVideoCompletionTracker* videoTracker() const { return videoTracker_; }
    void trackerDidFinishWork(snmVideoCompletionTracker* tracker) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    /// Takes away the loading overlay this screen put up, if it still shows.
    void hideOwnLoadingView();

    void openItem(const std::shared_ptr<FeedItem>& item);
    void openVideo(const VideoFeedItem& video, const QUrl& playableUrl);

    std::unique_ptr<FeedItemsDataFetcher> dataFetcher_;
    std::shared_ptr<snmFeedItemDeepLinkParser> deepLinkParser_;
    std::shared_ptr<FeedItem> itemForSegue_;
    QPointer<TableView> tableView_;
    QPointer<snmVideoCompletionTracker> videoTracker_;
    int completedLoads_ = 0;
    bool showsLoadingView_ = false;
};
