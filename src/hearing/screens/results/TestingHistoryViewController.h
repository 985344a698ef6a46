#pragma once
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"

class HearingTestsDataManager;

/// Every stored test, oldest first (scene "TestingHistory" of "HearTest"): a tap opens the
/// test's audiogram (segue "reportView"), the remove button of a row dragged to the left
/// deletes that test from the store at once.
/// Main thread only.
class TestingHistoryViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit TestingHistoryViewController(QObject* parent = nullptr);

    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    TableView* tableView() const { return tableView_; }
    /// Removes the test of `row` from the store and shows the list again.
    void removeRow(int row);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    /// "reportView": the destination gets the result of the row whose cell is `sender`.
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupSchemeDependentUI() override;
    void viewDidLayoutSubviews() override;

private:
    HearingTestsDataManager* dataManager_ = nullptr;
    TableView* tableView_ = nullptr;
};
