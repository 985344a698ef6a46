// The table view: sections, rows and headers from its data source, heights from its delegate,
// cells from registered factories and interface files, and row clicks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "platform/views/Nib.h"
#include "platform/views/TableView.h"

namespace {

// Serves as both data source and delegate. sections holds the row titles of each section, and
// chosen collects the index path of every row the table reports as selected.
class Fruits : public TableViewDataSource, public TableViewDelegate {
public:
    QList<QStringList> sections{{"apple", "pear"}, {"plum"}};
    QList<IndexPath> chosen;

    int numberOfSectionsInTableView(TableView*) override { return static_cast<int>(sections.size()); }
    // at() does not accept an out-of-range index, so the table must ask only for sections within
    // the count it was given.
    int numberOfRowsInSection(TableView*, int section) override { return static_cast<int>(sections.at(section).size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override
    {
        // The cell comes from whatever is registered under "fruit". A new title label, found later
        // by its object name, is added to its content view.
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier("fruit", indexPath);
        auto* label = new QLabel(sections.at(indexPath.section).at(indexPath.row), cell->contentView());
        label->setObjectName("title");
        return cell;
    }
    // Rows in section 0 are 30 high and rows in section 1 are 50 high; only section 1 has a
    // header, 20 high.
    double heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override { return indexPath.section == 0 ? 30 : 50; }
    double heightForHeaderInSection(TableView*, int section) override { return section == 1 ? 20 : 0; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) override { chosen.append(indexPath); }
};

// A table of fruits that builds plain cells.
class FruitTable : public testing::Test {
protected:
    void SetUp() override
    {
        table.resize(200, 300);
        table.registerCellFactory("fruit", [] { return new TableViewCell; });
        // The data source and delegate are set before reloadData, which reads the counts and
        // heights from them.
        table.setDataSource(&fruits);
        table.setDelegate(&fruits);
        table.reloadData();
    }
    // fruits is declared before table, so the table is destroyed first and never outlives the
    // object it points to.
    Fruits fruits;
    TableView table;
};

// Returns an empty string when the cell is null or has no label named title.
QString titleOf(TableViewCell* cell)
{
    auto* label = cell ? cell->findChild<QLabel*>("title") : nullptr;
    return label ? label->text() : QString();
}

TEST_F(FruitTable, LaysOutSectionsRowsAndHeadersFromItsDataSourceAndDelegate)
{
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 1);
    EXPECT_EQ(titleOf(table.cellForRowAtIndexPath({1, 0})), "plum");
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}), QRect(0, 30, 200, 30));
    // Section 0 takes 2 × 30 = 60, and section 1's header adds 20, so row (1, 0) starts at 80 and
    // is 50 high. 60 + 20 + 50 gives the content height of 130.
    EXPECT_EQ(table.rectForRowAtIndexPath({1, 0}), QRect(0, 80, 200, 50)) << "below the section's 20-point header";
    EXPECT_EQ(table.contentHeight(), 130);
}

TEST_F(FruitTable, AClickOnARowTellsTheDelegateItsPlace)
{
    // The table is shown so that the mouse clicks reach visible cells.
    table.show();
    QTest::mouseClick(table.cellForRowAtIndexPath({0, 1}), Qt::LeftButton);
    QTest::mouseClick(table.cellForRowAtIndexPath({1, 0}), Qt::LeftButton);
    EXPECT_EQ(fruits.chosen, (QList<IndexPath>{{0, 1}, {1, 0}}));
}

TEST(TableView, CellsComeFromInterfaceFilesAndFallBackToPlainCells)
{
    Nib::registerNib("FruitCell", [] {
        auto* cell = new TableViewCell;
        cell->setObjectName("fromNib");
        return cell;
    });
    Nib::registerNib("NotACell", [] { return new QLabel; });
    TableView table;
    // Each reuse identifier is mapped to an interface file; dequeueing that identifier builds a
    // cell from it.
    table.registerNib("FruitCell", "fruit");
    table.registerNib("NotACell", "broken");
    std::unique_ptr<TableViewCell> fromNib(table.dequeueReusableCellWithIdentifier("fruit", {}));
    // The "broken" file builds a QLabel, not a cell, and "unknown" has nothing registered. Both
    // are expected to still give a plain, non-null cell.
    std::unique_ptr<TableViewCell> broken(table.dequeueReusableCellWithIdentifier("broken", {}));
    std::unique_ptr<TableViewCell> unknown(table.dequeueReusableCellWithIdentifier("unknown", {}));
    EXPECT_EQ(fromNib->objectName(), "fromNib");
    EXPECT_EQ(fromNib->reuseIdentifier(), "fruit");
    ASSERT_TRUE(broken);
    ASSERT_TRUE(unknown);
}

TEST_F(FruitTable, ReloadingAsksTheDataSourceAgain)
{
    fruits.sections = {{"fig"}};
    table.reloadData();
    EXPECT_EQ(table.numberOfSections(), 1);
    EXPECT_EQ(titleOf(table.cellForRowAtIndexPath({0, 0})), "fig");
    // After the reload there is only one section, so asking for a row in section 1 gives no cell.
    EXPECT_EQ(table.cellForRowAtIndexPath({1, 0}), nullptr);
}

}  // namespace
