#pragma once
#include <QPointer>

#include <memory>

#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"
#include "records/RecordsExport.h"
#include "records/snmRecordsTableViewCell.h"

class Button;
class Label;
class QLabel;
class QProgressBar;
class snmRecordModel;
class snmRecordsDataManager;

/// The records list: one row per saved record, oldest first, each playable in place; a row
/// opens the record's detail screen; dragging a row to the left offers to delete it. The bar
/// offers the heat map of record places, the export of all records as one ZIP archive and,
/// when the remote switch allows, removing all records.
///
/// Rows act on their record, not on their row number: a list loaded again (a settings file that
/// reads again) reloads the rows, and a delete or rename finds its record by indexOfItem().
/// The export runs on a worker thread over a copy of the list taken on the main thread; the
/// archive is then handed to the share service, and the archive and its folder are deleted
/// once sharing ends. A failed export is reported and nothing is shared.
/// Main thread only.
class snmRecordsViewController : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public snmRecordsTableViewCellDelegate {
    Q_OBJECT
public:
    explicit snmRecordsViewController(QObject* parent = nullptr);
    ~snmRecordsViewController() override;

    static snmRecordsDataManager& recordsDataManager();

    TableView* tableView() const { return tableView_; }
    /// The empty-state view while the list is empty, else none.
    QWidget* emptyStateView() const { return emptyState_; }
    QWidget* helpOverlay() const { return helpOverlay_; }
    /// Above the rows while there are any: says which average the rows' AVG is.
    Label* averageNote() const { return averageNote_; }
    Button* heatMapButton() const { return heatMapButton_; }
    Button* shareButton() const { return shareButton_; }
    Button* removeAllButton() const { return removeAllButton_; }
    bool isExporting() const { return exporting_; }

    void updateTableBackgroundView();
    bool needToShowHelp() const;
    void showHelpAboutRows();
    void closeHelp();
    void shareAllRecords();
    void removeAll();
    void openHeatMap();
    void showDetailsForRecord(int row);
    /// Deletes `record` (a row's delete button); nothing when it is no longer listed.
    void deleteRecord(const snmRecordModel& record);
    /// Renames the record last opened (the detail screen's rename); nothing when it is no
    /// longer listed.
    void updateSelectedRecordWithNewName(const QString& name);

    // TableViewDataSource, TableViewDelegate
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // snmRecordsTableViewCellDelegate
    void startStopPlaying(snmRecordsTableViewCell* cell) override;

    int preferredStatusBarStyle() const override { return 1; }
    void setupSchemeDependentUI() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void prepareZipAndStartExport();
    void exportFinished(const RecordsExport::Result& result);
    void stopPlayback();
    /// Rows afresh from the list, with no row playing or enlarged.
    void reloadRows();
    /// The note (while shown), the rows below it, and what lies over them.
    void layoutListArea();

    TableView* tableView_ = nullptr;
    Label* averageNote_ = nullptr;
    QPointer<QWidget> emptyState_;
    QPointer<QWidget> helpOverlay_;
    QProgressBar* activity_ = nullptr;
    Button* heatMapButton_ = nullptr;
    Button* shareButton_ = nullptr;
    Button* removeAllButton_ = nullptr;
    QWidget* barButtons_ = nullptr;
    QPointer<snmRecordsTableViewCell> lastPlayed_;
    std::optional<int> currentSelectedRow_;
    std::shared_ptr<snmRecordModel> lastOpened_;
    bool exporting_ = false;
};
