/*
 * Shows the feed list and acts as its own table data source and delegate. Rows come from a
 * FeedItemsDataFetcher created in viewDidLoad, each row's cell kind is the item's kind, and a
 * selected row goes to openItem. viewDidAppear reloads the items under the window-wide loading
 * overlay. showsLoadingView_ records whether this screen put the overlay up, so the load callback,
 * viewWillDisappear and the destructor take it down at most once. A pending feed deep link is
 * tried when it is set and after each load, and is dropped once it opens its item.
 */
#include "content/snmFeedTableViewController.h"

#include <QVBoxLayout>

#include "shell/InAppBrowser.h"
#include "services/snmDeepLinkParser.h"
#include "services/snmEventTracer.h"
#include "content/FeedCells.h"
#include "content/FeedItem.h"
#include "content/FeedItemsDataFetcher.h"
#include "content/FeedVideoPlayerViewController.h"
#include "content/HTMLPreviewViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "ui/ColorPalette.h"
#include "ui/NativeUniversalLoadingView.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

snmFeedTableViewController::snmFeedTableViewController(QObject* parent) : ViewController(parent) {}

snmFeedTableViewController::~snmFeedTableViewController()
{
    // The table is detached from this object before the members go. The QPointer check skips this
    // when the table is already destroyed.
    hideOwnLoadingView();
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void snmFeedTableViewController::registerScenes()
{
    const QString feed = QStringLiteral("Feed");
    Storyboard::registerScene(feed, QStringLiteral("snmFeedTableViewController"), [] { return new snmFeedTableViewController(); });
    // The storyboard "Feed" starts at this scene. Its "htmlDetails" segue pushes the HTML preview,
    // and prepareForSegue supplies that preview's item.
    Storyboard::setInitialScene(feed, QStringLiteral("snmFeedTableViewController"));
    Storyboard::registerScene(feed, QStringLiteral("HTMLPreviewViewController"), [] { return new HTMLPreviewViewController(); });
    Storyboard::registerSegue(feed, QStringLiteral("snmFeedTableViewController"), QStringLiteral("htmlDetails"),
                              QStringLiteral("HTMLPreviewViewController"), SegueKind::Push);
}

void snmFeedTableViewController::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    tableView_ = new TableView(root);
    RefreshColorScheme::setBackgroundColor(tableView_->viewport(), ColorPalette::defaultBackground());
    // The factories are keyed by the item kinds that cellForRowAtIndexPath dequeues with, so each
    // FeedItem kind needs its own factory here.
    tableView_->registerCellFactory(QStringLiteral("HTMLFeedItem"), [] { return new RegularItemCell(); });
    tableView_->registerCellFactory(QStringLiteral("VideoFeedItem"), [] { return new VideoItemCell(); });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    column->addWidget(tableView_);
    ScreenSchemeRefresh::observeColorScheme(this);
    setView(root);
}

void snmFeedTableViewController::viewDidLoad()
{
    setTitle(Localization::localizedString(QStringLiteral("News")));
    // The fetcher exists only from this point on. handleDeepLink and numberOfRowsInSection check
    // for it; the other table callbacks need it to be there.
    dataFetcher_ = std::make_unique<FeedItemsDataFetcher>();
}

void snmFeedTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* stack = navigationController())
        stack->setNavigationBarHidden(false);
}

void snmFeedTableViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    NativeUniversalLoadingView::showLoadingView();
    // The flag is set right after the overlay is shown, so hideOwnLoadingView takes down only this
    // screen's overlay, and only once.
    showsLoadingView_ = true;
    // The QPointer lets the callback tell whether the controller still exists when the fetcher
    // answers.
    QPointer<snmFeedTableViewController> self(this);
    dataFetcher_->loadItemsWithCompletion([self](const QString&) {
        if (!self)
            return;  // the screen took its overlay away when it went
        self->hideOwnLoadingView();
        ++self->completedLoads_;
        self->tableView_->reloadData();
        // A deep link whose item is not in this load stays pending until the next one.
        if (self->handleDeepLink())
            self->deepLinkParser_.reset();
    });
}

void snmFeedTableViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    hideOwnLoadingView();
}

void snmFeedTableViewController::hideOwnLoadingView()
{
    if (!showsLoadingView_)
        return;
    showsLoadingView_ = false;
    NativeUniversalLoadingView::hideLoadingView();
}

void snmFeedTableViewController::setDeepLinkParser(std::shared_ptr<snmDeepLinkParser> parser)
{
    // A parser of any other kind is ignored, and any earlier feed parser stays in place.
    auto feedParser = std::dynamic_pointer_cast<snmFeedItemDeepLinkParser>(parser);
    if (!feedParser)
        return;
    deepLinkParser_ = feedParser;
    // Before the view is loaded the parser only waits; the load in viewDidAppear will try it.
    if (isViewLoaded() && handleDeepLink())
        deepLinkParser_.reset();
}

bool snmFeedTableViewController::handleDeepLink()
{
    if (!deepLinkParser_ || !dataFetcher_)
        return false;
    const std::shared_ptr<FeedItem> item = dataFetcher_->itemWithId(deepLinkParser_->itemId());
    // The item is looked up by id, then by its row. An unknown id, or an item that is not in the
    // list, gives -1, and nothing happens.
    const int index = item ? dataFetcher_->indexOfItem(item) : -1;
    if (index < 0)
        return false;
    // Rows live in section 0, one per item, so the item's index is its row.
    tableView_->scrollToRowAtIndexPath({0, index});
    openItem(item);
    return true;
}

int snmFeedTableViewController::numberOfRowsInSection(TableView*, int)
{
    return dataFetcher_ ? dataFetcher_->itemsCount() : 0;
}

TableViewCell* snmFeedTableViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const std::shared_ptr<FeedItem> item = dataFetcher_->itemAtIndex(indexPath.row);
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(item ? item->kind() : QString(), indexPath);
    if (auto* feedCell = qobject_cast<FeedItemTableViewCell*>(cell))
        feedCell->setFeedItem(item);
    return cell;
}

double snmFeedTableViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Rows are as tall as their content: measure the row's cell at the table's width.
    const std::shared_ptr<FeedItem> item = dataFetcher_->itemAtIndex(indexPath.row);
    // A throwaway cell of the matching class measures the row and is freed on return, so every
    // height query builds one.
    std::unique_ptr<FeedItemTableViewCell> probe;
    if (std::dynamic_pointer_cast<VideoFeedItem>(item))
        probe = std::make_unique<VideoItemCell>();
    else
        probe = std::make_unique<RegularItemCell>();
    probe->setFeedItem(item);
    // Before layout the viewport can report a width of 0, and the screen's width is used instead.
    // For example, a viewport of 0 on a 375-wide view measures the row at 375.
    return probe->heightForWidth(tableView->viewport()->width() > 0 ? tableView->viewport()->width() : view()->width());
}

void snmFeedTableViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    openItem(dataFetcher_->itemAtIndex(indexPath.row));
}

void snmFeedTableViewController::openItem(const std::shared_ptr<FeedItem>& item)
{
    if (!item)
        return;
    // The event name carries the item's API id right after "FeedItemDidOpen".
    snmEventTracer::addEvent(QStringLiteral("FeedItemDidOpen%1").arg(item->apiId()));
    if (auto video = std::dynamic_pointer_cast<VideoFeedItem>(item)) {
        NativeUniversalLoadingView::showLoadingView();
        QPointer<snmFeedTableViewController> self(this);
        // The playable address is fetched asynchronously. The lambda holds the item by shared
        // pointer, so the item outlives the tap. It hides the overlay even if the screen has gone,
        // and opens the video only if the screen is still there.
        video->getVideoUrl([self, video](const QUrl& url) {
            NativeUniversalLoadingView::hideLoadingView();
            if (self)
                self->openVideo(*video, url);
        });
        return;
    }
    // prepareForSegue reads itemForSegue_ while the segue runs. It is cleared right afterwards so
    // that no later segue receives this item.
    itemForSegue_ = item;
    performSegueWithIdentifier(QStringLiteral("htmlDetails"));
    itemForSegue_.reset();
}

void snmFeedTableViewController::openVideo(const VideoFeedItem& video, const QUrl& playableUrl)
{
    if (playableUrl.isEmpty()) {
        // A page of the video service: its player cannot be embedded, so the page opens in the
        // browser sheet (a non-web address opens nothing and is logged there).
        InAppBrowser::openURLString(this, video.videoUrlString().value_or(QString()));
        return;
    }
    // Only one tracker is kept: the previous one is scheduled for deletion, and its connection to
    // the older player goes with it.
    if (videoTracker_)
        videoTracker_->deleteLater();
    // The tracker is a child of this controller, so it also goes away with the screen.
    videoTracker_ = new snmVideoCompletionTracker(video.apiId(), this);
    videoTracker_->setTrackerDelegate(this);
    auto* player = new FeedVideoPlayerViewController(playableUrl);
    connect(player, &FeedVideoPlayerViewController::playedToEnd, videoTracker_.data(),
            &snmVideoCompletionTracker::playerDidFinishPlaying);
    QPointer<FeedVideoPlayerViewController> presented(player);
    // Playback starts once the presentation has finished, and only if the player still exists by
    // then.
    presentViewController(player, true, [presented] {
        if (presented)
            presented->startPlayback();
    });
}

void snmFeedTableViewController::trackerDidFinishWork(snmVideoCompletionTracker* tracker)
{
    // A tracker that has already been replaced is ignored, so it cannot clear the current one.
    if (tracker != videoTracker_)
        return;
    // Deletion is deferred because the tracker calls this from inside its own
    // playerDidFinishPlaying. Once the tracker is gone, a later end of the same player reports
    // nothing more.
    videoTracker_->deleteLater();
    videoTracker_ = nullptr;
}

void snmFeedTableViewController::prepareForSegue(StoryboardSegue& segue, QObject*)
{
    if (auto* preview = qobject_cast<HTMLPreviewViewController*>(segue.destinationViewController()))
        preview->setFeedItem(itemForSegue_);
}
