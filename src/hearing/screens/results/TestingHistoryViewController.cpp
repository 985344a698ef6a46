/*
 * Shows the stored hearing tests in a table, serving as the table's data source and delegate and
 * reading each row from the shared tests data manager on demand. Each appearance reloads the rows
 * and each layout pass recomputes their heights. A row's remove request deletes that test and
 * reloads. A tap sends the tapped cell through the report segue, so prepareForSegue can map it
 * back to its result.
 */
#include "hearing/screens/results/TestingHistoryViewController.h"

#include <QBoxLayout>

#include "services/Localised.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/screens/results/HTResultAudiogramViewController.h"
#include "hearing/screens/results/HearingResultScenes.h"
#include "hearing/screens/results/HistoryTableViewCell.h"
#include "platform/views/Storyboard.h"
#include "ui/ColorPalette.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"
#include "ui/View.h"

TestingHistoryViewController::TestingHistoryViewController(QObject* parent) : HTBaseViewController(parent) {}

void TestingHistoryViewController::loadView()
{
    auto* root = new View();
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    tableView_ = new TableView(root);
    tableView_->setFrameShape(QFrame::NoFrame);
    // Registering the factory lets dequeueReusableCellWithIdentifier create history cells, which
    // the qobject_cast in cellForRowAtIndexPath depends on.
    tableView_->registerCellFactory(QString::fromLatin1(HistoryTableViewCell::kReuseIdentifier),
                                    [] { return new HistoryTableViewCell(); });
    column->addWidget(tableView_);
    setView(root);
}

void TestingHistoryViewController::viewDidLoad()
{
    HTBaseViewController::viewDidLoad();
    dataManager_ = &HearingTestsDataManager::sharedInstance();
    setTitle(localised(QStringLiteral("untrusted.dashboard.history.your_testing_history")));
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    setupSchemeDependentUI();
    ScreenSchemeRefresh::observeColorScheme(this);
}

void TestingHistoryViewController::setupSchemeDependentUI()
{
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(tableView_, ColorPalette::defaultBackground());
    // The view, the table and the table's inner widget all get the same default background.
    RefreshColorScheme::setBackgroundColor(tableView_->widget(), ColorPalette::defaultBackground());
}

void TestingHistoryViewController::viewWillAppear(bool animated)
{
    HTBaseViewController::viewWillAppear(animated);
    // Reloading on every appearance picks up tests added or removed while another screen was
    // shown.
    tableView_->reloadData();
}

void TestingHistoryViewController::viewDidLayoutSubviews()
{
    HTBaseViewController::viewDidLayoutSubviews();
    // Row heights depend on the width the summaries wrap at.
    tableView_->reloadRowHeights();
}

int TestingHistoryViewController::numberOfRowsInSection(TableView*, int)
{
    // The data manager is only assigned in viewDidLoad, so until then the table reports zero rows.
    return dataManager_ ? dataManager_->itemsCount() : 0;
}

TableViewCell* TestingHistoryViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(HistoryTableViewCell::kReuseIdentifier), indexPath);
    if (auto* history = qobject_cast<HistoryTableViewCell*>(cell)) {
        if (HearingTestResult result = dataManager_->itemAtIndex(indexPath.row))
            history->setupWithResult(*result);
        const int row = indexPath.row;
        // A remove request from this cell deletes the test at the row it was configured for.
        connect(history, &HistoryTableViewCell::removeRequested, this, [this, row] { removeRow(row); });
    }
    return cell;
}

double TestingHistoryViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const HearingTestResult result = dataManager_->itemAtIndex(indexPath.row);
    // An empty result falls back to the table's default row height. Otherwise the summary is
    // measured at the viewport width.
    return result ? HistoryTableViewCell::heightForResult(*result, tableView->viewport()->width()) : tableView->rowHeight();
}

void TestingHistoryViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The cell itself is the sender so prepareForSegue can find its row again.
    performSegueWithIdentifier(QString::fromLatin1(HearingResultScenes::kReportViewSegue), tableView->cellForRowAtIndexPath(indexPath));
}

void TestingHistoryViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender)
{
    HTBaseViewController::prepareForSegue(segue, sender);
    auto* receiver = dynamic_cast<HTResultsReceiver*>(segue.destinationViewController());
    const auto* cell = qobject_cast<const TableViewCell*>(sender);
    // Any other segue, a destination that cannot take results, or a sender that is not a table
    // cell leaves the destination untouched.
    if (segue.identifier() != QLatin1String(HearingResultScenes::kReportViewSegue) || !receiver || !cell)
        return;
    // A cell that is no longer in the table yields no index path, and nothing is passed.
    if (const auto indexPath = tableView_->indexPathForCell(cell))
        receiver->setResults(dataManager_->itemAtIndex(indexPath->row));
}

void TestingHistoryViewController::removeRow(int row)
{
    // The table reloads only when the store reports that the removal succeeded.
    if (dataManager_ && dataManager_->removeItemAtIndex(row))
        tableView_->reloadData();
}
