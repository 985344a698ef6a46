#pragma once
#include <QHash>
#include <QList>
#include <QScrollArea>

#include <functional>
#include <optional>

#include "platform/views/TableViewCell.h"

class TableView;

/// A row's place: section and row within it.
struct IndexPath {
    int section = 0;
    int row = 0;
    bool operator==(const IndexPath&) const = default;
};

/// Supplies a table's sections, rows and cells. Main thread only.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView* tableView)
    {
        (void)tableView;
        return 1;
    }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    /// A cell for the row, normally from tableView->dequeueReusableCellWithIdentifier().
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;
};

/// Row heights, section headers and the row choice of a table; every operation is optional.
/// Main thread only.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    /// Points; the table's rowHeight() by default.
    virtual double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
    {
        (void)tableView, (void)indexPath;
    }
    /// A header view above the section (owned by the table once answered); none by default.
    virtual QWidget* viewForHeaderInSection(TableView* tableView, int section)
    {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual double heightForHeaderInSection(TableView* tableView, int section)
    {
        (void)tableView, (void)section;
        return 0;
    }
};

/// A vertical list of rows in sections, scrolling when taller than itself. Heights may be
/// fractional: rows are placed at their rounded running totals, so they add up exactly. reloadData() asks
/// the data source for every row and builds its cells (cells are not recycled: tables here are
/// short); a click on a row tells the delegate. The data source and delegate are not owned and
/// must outlive the table or be unset.
/// Main thread only.
class TableView : public QScrollArea {
    Q_OBJECT
public:
    using CellFactory = std::function<TableViewCell*()>;

    explicit TableView(QWidget* parent = nullptr);

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    TableViewDelegate* delegate() const { return delegate_; }

    /// Cells of `reuseIdentifier` are built by `factory`.
    void registerCellFactory(const QString& reuseIdentifier, CellFactory factory);
    /// Cells of `reuseIdentifier` are built from the interface file `nibName` (see Nib); a
    /// file that does not build a cell gives plain cells, with a logged error.
    void registerNib(const QString& nibName, const QString& reuseIdentifier);
    /// A new cell of the registered kind (a plain cell, logged, for an unregistered identifier).
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& reuseIdentifier, const IndexPath& indexPath);

    /// Asks the data source and delegate again and rebuilds every row.
    void reloadData();
    /// Asks the delegate for every row's height again and lays the rows out; the cells stay.
    void reloadRowHeights();
    int numberOfSections() const { return static_cast<int>(rowCounts_.size()); }
    int numberOfRowsInSection(int section) const;
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    /// The row of `cell`, when it is one of this table's cells.
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    /// In the coordinates of the scrolling content.
    QRect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    /// Height of every row and header together.
    int contentHeight() const;
    void scrollToRowAtIndexPath(const IndexPath& indexPath);

    /// Default row height in points (44).
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        IndexPath indexPath;
        TableViewCell* cell;
        double height;
        QRect frame;
    };
    struct Header {
        int section;
        QWidget* view;
        double height;
    };
    void clearRows();
    void layoutRows();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    QHash<QString, CellFactory> factories_;
    QWidget* content_;
    QList<int> rowCounts_;
    QList<Row> rows_;
    QList<Header> headers_;
    double rowHeight_ = 44;
};
