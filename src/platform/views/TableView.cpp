/*
 * Builds a scroll area of widget rows. reloadData() discards the old cells and headers, asks the
 * data source for section and row counts and a cell per row, and asks the delegate for headers and
 * heights. layoutRows() then stacks everything in the content widget. rows_ keeps rows in
 * section-then-row order and rowCounts_ keeps the count per section, so layout walks both with one
 * running index. Each cell's tapped() is mapped back to its index path before it reaches the
 * delegate.
 */
#include "platform/views/TableView.h"

#include <QLoggingCategory>
#include <QScrollBar>

#include "platform/views/Nib.h"

Q_DECLARE_LOGGING_CATEGORY(lcViewController)

double TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath&)
{
    return tableView->rowHeight();
}

TableView::TableView(QWidget* parent) : QScrollArea(parent), content_(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus);  // Tab goes from row to row; a focused row scrolls into sight
    content_->setObjectName(QStringLiteral("tableContent"));
    setWidget(content_);
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
}

void TableView::registerCellFactory(const QString& reuseIdentifier, CellFactory factory)
{
    // Registering the same identifier again replaces the earlier factory.
    factories_.insert(reuseIdentifier, std::move(factory));
}

void TableView::registerNib(const QString& nibName, const QString& reuseIdentifier)
{
    // The factory keeps its own copy of nibName and builds a fresh interface file on each call. A
    // result that is not a cell is deleted and yields nullptr, which dequeue turns into a plain
    // cell.
    registerCellFactory(reuseIdentifier, [nibName]() -> TableViewCell* {
        QWidget* view = Nib::instantiate(nibName);
        if (auto* cell = qobject_cast<TableViewCell*>(view))
            return cell;
        if (view) {
            qCWarning(lcViewController) << "Interface file" << nibName << "does not hold a table cell";
            delete view;
        }
        return nullptr;
    });
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& reuseIdentifier, const IndexPath&)
{
    // An unknown identifier yields an empty std::function, which the next line treats as no cell.
    const auto factory = factories_.value(reuseIdentifier);
    TableViewCell* cell = factory ? factory() : nullptr;
    if (!cell) {
        qCWarning(lcViewController) << "No cell registered for" << reuseIdentifier << "; using a plain cell";
        cell = new TableViewCell;
    }
    cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

void TableView::clearRows()
{
    // Later, not now: a row's own click may be what reloads the table.
    for (const Row& row : rows_) {
        // Hidden at once so that old rows vanish even though deletion waits for the event loop.
        row.cell->hide();
        row.cell->deleteLater();
    }
    for (const Header& header : headers_)
        if (header.view) {
            header.view->hide();
            header.view->deleteLater();
        }
    rows_.clear();
    headers_.clear();
    rowCounts_.clear();
}

void TableView::reloadData()
{
    clearRows();
    if (!dataSource_) {
        layoutRows();
        return;
    }
    // Negative counts from the data source are clamped to zero.
    const int sections = std::max(0, dataSource_->numberOfSectionsInTableView(this));
    for (int section = 0; section < sections; ++section) {
        const int rows = std::max(0, dataSource_->numberOfRowsInSection(this, section));
        rowCounts_.append(rows);
        if (delegate_) {
            QWidget* header = delegate_->viewForHeaderInSection(this, section);
            const double height = delegate_->heightForHeaderInSection(this, section);
            // A section gets a header entry when it has a view or a positive height; a height
            // without a view leaves a blank gap.
            if (header || height > 0) {
                if (header) {
                    header->setParent(content_);
                    header->show();
                }
                headers_.append({section, header, height});
            }
        }
        for (int row = 0; row < rows; ++row) {
            const IndexPath indexPath{section, row};
            TableViewCell* cell = dataSource_->cellForRowAtIndexPath(this, indexPath);
            if (!cell)
                cell = new TableViewCell;
            // Parenting the cell to content_ makes the table its owner; clearRows() deletes it on
            // the next reload.
            cell->setParent(content_);
            cell->show();
            // The lambda captures the cell, not its index path, and looks it up at click time.
            // Once clearRows() has emptied rows_, a late click finds nothing and is dropped.
            connect(cell, &TableViewCell::tapped, this, [this, cell] {
                if (const auto indexPath = indexPathForCell(cell); indexPath && delegate_)
                    delegate_->didSelectRowAtIndexPath(this, *indexPath);
            });
            // Without a delegate, the current rowHeight_ is used directly.
            const double height = delegate_ ? delegate_->heightForRowAtIndexPath(this, indexPath) : rowHeight_;
            rows_.append({indexPath, cell, height, {}});
        }
    }
    layoutRows();
}

void TableView::reloadRowHeights()
{
    for (Row& row : rows_)
        row.height = delegate_ ? delegate_->heightForRowAtIndexPath(this, row.indexPath) : rowHeight_;
    layoutRows();
}

void TableView::layoutRows()
{
    // A table not yet shown has not sized its viewport; it will be as wide as it can be.
    const int width = isVisible() ? viewport()->width() : maximumViewportSize().width();
    double y = 0;
    // Each item starts at the rounded running total. Heights 10.4, 10.4, 10.4 give tops 0, 10, 21
    // and heights 10, 11, 10, so rows touch and total 31.
    auto span = [&y](double height) {
        const int top = static_cast<int>(std::lround(y));
        y += height;
        return std::pair{top, static_cast<int>(std::lround(y)) - top};
    };
    int nextRow = 0;
    for (int section = 0; section < numberOfSections(); ++section) {
        // All headers are scanned for each section, and a section's header is placed above its
        // rows.
        for (const Header& header : headers_) {
            if (header.section != section)
                continue;
            const auto [top, height] = span(header.height);
            if (header.view)
                header.view->setGeometry(0, top, width, height);
        }
        // nextRow runs on across sections, matching the order in which reloadData() appended
        // rows_.
        for (int row = 0; row < rowCounts_.at(section); ++row, ++nextRow) {
            Row& entry = rows_[nextRow];
            const auto [top, height] = span(entry.height);
            entry.frame = QRect(0, top, width, height);
            entry.cell->setGeometry(entry.frame);
        }
    }
    // The content height is the rounded final total, which contentHeight() reports.
    content_->resize(width, static_cast<int>(std::lround(y)));
}

int TableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < rowCounts_.size() ? rowCounts_.at(section) : 0;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    for (const Row& row : rows_)
        if (row.indexPath == indexPath)
            return row.cell;
    return nullptr;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (const Row& row : rows_)
        if (row.cell == cell)
            return row.indexPath;
    return std::nullopt;
}

QRect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    for (const Row& row : rows_)
        if (row.indexPath == indexPath)
            return row.frame;
    return {};
}

int TableView::contentHeight() const
{
    return content_->height();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath)
{
    const QRect frame = rectForRowAtIndexPath(indexPath);
    // An unknown index path gives a null QRect, and a zero-height row an invalid one; both are
    // skipped.
    if (frame.isValid())
        ensureVisible(frame.center().x(), frame.center().y(), 0, frame.height() / 2);
}

void TableView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Rows are re-laid to the new viewport width.
    layoutRows();
}
