// The anchored option list: where it opens and how high, closing by a second show, by a press
// beside it or on a pass-through view, picking options and help, and its look in both schemes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ScreensTestSupport.h"
#include "platform/views/Nib.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/PopupTableTapAnywhereView.h"
#include "ui/PopupTableView.h"
#include "ui/PopupTableViewCell.h"

namespace {

// A three-option source. When help is set the list gains a second section whose single row is the
// help row. A lockedIndex of -1 matches no row, so every option can be picked.
class Weightings : public PopupDataManager {
public:
    QStringList titles{"dB-A", "dB-C", "dB-Z"};
    bool help = false;
    int lockedIndex = -1;

    QString cellNibName() const override { return PopupTableViewCell::kNibName; }
    int itemsCount() const override { return static_cast<int>(titles.size()); }
    // QList::at needs index to lie within titles, which is the range itemsCount reports.
    QVariant itemAtIndex(int index) const override { return titles.at(index); }
    QString titleAtIndex(int index) const override { return titles.at(index); }
    bool hasHelp() const override { return help; }
    bool userCanSelectItemAtIndex(int index) const override { return index != lockedIndex; }
    void setupCell(TableViewCell* cell, const IndexPath& indexPath) override
    {
        auto* row = static_cast<PopupTableViewCell*>(cell);
        // Section 1 holds only the help row. Every other cell takes its title by row.
        row->lblTitle()->setText(indexPath.section == 1 ? QStringLiteral("What do these mean?") : titles.at(indexPath.row));
    }
};

// Records each item handed to the delegate, in order, and counts the calls for help.
class Picks : public PopupTableViewDelegate {
public:
    QVariantList picked;
    int helpCalls = 0;
    void popupTableView(PopupTableView*, const QVariant& item) override { picked.append(item); }
    void popupTableViewCallHelp(PopupTableView*) override { ++helpCalls; }
};

// A 375 x 667 screen with an anchor button.
struct PopupTableViewStage {
    Window window;
    ViewController* screen = new ViewController;
    PBStyledButton* anchor;
    QPushButton* beneath;
    std::shared_ptr<Weightings> weightings = std::make_shared<Weightings>();
    Picks picks;

    // Interface files are registered before any show. A test can still replace the list's nib
    // afterwards, as the missing-file test does. The beneath button sits at 250..350 x 100..140,
    // away from the list, so presses beside the list can be checked against it.
    explicit PopupTableViewStage(QRect anchorFrame = QRect(20, 460, 200, 40))
    {
        PopupTableView::registerInterfaceFiles();
        window.resize(375, 667);
        window.setRootViewController(screen);
        RefreshColorScheme::setBackgroundColor(screen->view(), ColorPalette::defaultBackground());
        beneath = new QPushButton("beneath", screen->view());
        beneath->setGeometry(250, 100, 100, 40);
        anchor = new PBStyledButton(screen->view());
        anchor->setTitle("dB-A");
        anchor->setTitleColor(ColorPalette::weightingModeMain());
        anchor->setBorderColor(ColorPalette::lightBorder());
        anchor->setBorderWidth(1);
        anchor->setCornerRadius(5);
        anchor->setGeometry(anchorFrame);
        window.makeKeyAndVisible();
    }

    // showInViewController answers null when a list is already open or the interface file gives
    // nothing. The delegate and the wait for the opening animation apply only to a real list.
    PopupTableView* show(bool above = false, double widthMultiplier = 1.0, PopupInsets insets = {},
                         QList<QWidget*> passThrough = {})
    {
        PopupTableView* list = PopupTableView::showInViewController(screen, anchor, widthMultiplier, insets, above,
                                                                    weightings, passThrough);
        if (list) {
            list->setDelegate(&picks);
            settle(list);
        }
        return list;
    }

    // Waits until the height constraint has animated to openedHeight, within 1e-9, so geometry
    // checks see the opened list and not the opening one.
    static void settle(PopupTableView* list)
    {
        const double target = list->openedHeight();
        TestSupport::waitUntil([&] { return std::abs(list->heightConstant() - target) < 1e-9; });
    }

    // Deferred deletions are flushed first so that widgets scheduled for removal no longer count.
    // Both the list and its tap catcher must be gone.
    bool listGone() const
    {
        flushDeferredDeletes();
        return screen->view()->findChildren<PopupTableView*>().isEmpty()
               && screen->view()->findChildren<PopupTableTapAnywhereView*>().isEmpty();
    }
};

struct GeometryCase {
    const char* name;
    QRect anchor;
    bool above;
    double widthMultiplier;
    PopupInsets insets;
    double rowHeight;
    double openedHeight;
    QRect frame;
};

class PopupGeometry : public testing::TestWithParam<GeometryCase> {};

// Row height, opened height and frame are read after the opening animation settles. Row {0, 0} is
// section 0, row 0.
TEST_P(PopupGeometry, OpensWhereTheAnchorAndScreenLeaveRoom)
{
    const GeometryCase& c = GetParam();
    PopupTableViewStage stage(c.anchor);
    PopupTableView* list = stage.show(c.above, c.widthMultiplier, c.insets);
    ASSERT_NE(list, nullptr);
    EXPECT_DOUBLE_EQ(list->heightForRowAtIndexPath(list->tableView(), {0, 0}), c.rowHeight);
    EXPECT_DOUBLE_EQ(list->openedHeight(), c.openedHeight);
    EXPECT_EQ(list->geometry(), c.frame);
}

// Every frame sits a point inside the anchor: x is 20 + 1 = 21 and the width is 200 - 2 = 198, or
// 99 at half width. Below the anchor, the top is 460 + 40 + 8 = 508. Above it, the top is 460 -
// 195 = 265. A height of 113.25 becomes 113 in the integer frame.
INSTANTIATE_TEST_SUITE_P(
    PopupTableView, PopupGeometry,
    testing::Values(
        // (667 - 500 - 16) / 4 = 37.75 per row, 3 rows = 113.25, below the limit 667 - 508 = 159.
        GeometryCase{"BelowWithRoom", QRect(20, 460, 200, 40), false, 1.0, {}, 37.75, 113.25, QRect(21, 508, 198, 113)},
        // Rows are capped at 65: 195 high.
        GeometryCase{"BelowCapped", QRect(20, 60, 200, 40), false, 1.0, {}, 65, 195, QRect(21, 108, 198, 195)},
        // Above with insets.bottom 8: the bottom edge lies on the anchor's top (y 460);
        // rows (460 - 16) / 4 = 111 are capped at 65.
        GeometryCase{"AboveOnTheAnchorsTop", QRect(20, 460, 200, 40), true, 1.0, {0, 0, 8, 0}, 65, 195, QRect(21, 265, 198, 195)},
        // Half the width, the leading edge a point inside the anchor's.
        GeometryCase{"HalfWidth", QRect(20, 460, 200, 40), false, 0.5, {}, 37.75, 113.25, QRect(21, 508, 99, 113)}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

// The second show closes the open list and answers null. Only once the list is gone does a third
// show open a new one.
TEST(PopupTableView, ASecondShowClosesTheOpenListAndAnswersNothing)
{
    PopupTableViewStage stage;
    ASSERT_NE(stage.show(), nullptr);
    EXPECT_EQ(stage.show(), nullptr);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return stage.listGone(); }));
    EXPECT_NE(stage.show(), nullptr) << "the third press opens it again";
}

// With the anchor passed through, the tap catcher leaves a hole over it. The click therefore
// reaches the button once and also starts closing the list.
TEST(PopupTableView, APressOnAPassThroughViewClosesTheListAndReachesTheView)
{
    PopupTableViewStage stage;
    PopupTableView* list = stage.show(false, 1.0, {}, {stage.anchor});
    QSignalSpy anchorClicks(stage.anchor, &QAbstractButton::clicked);
    QWidget* hit = stage.window.childAt(stage.anchor->geometry().center());
    EXPECT_TRUE(hit == stage.anchor || stage.anchor->isAncestorOf(hit)) << "the catcher leaves the anchor uncovered";
    QTest::mouseClick(stage.anchor, Qt::LeftButton);
    EXPECT_EQ(anchorClicks.count(), 1);
    EXPECT_TRUE(list->isClosing());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return stage.listGone(); }));
}

// The point (300, 120) lies inside the beneath button, yet the catcher takes the press. The button
// sees no click until the list and catcher are gone.
TEST(PopupTableView, APressBesideTheListClosesItAndGoesNowhere)
{
    PopupTableViewStage stage;
    PopupTableView* list = stage.show();
    QSignalSpy beneathClicks(stage.beneath, &QAbstractButton::clicked);
    EXPECT_EQ(stage.window.childAt(QPoint(300, 120)), list->tapAnywhereView()) << "the catcher covers the screen";
    QTest::mouseClick(list->tapAnywhereView(), Qt::LeftButton, {}, QPoint(300, 120));
    EXPECT_EQ(beneathClicks.count(), 0);
    EXPECT_TRUE(list->isClosing());
    // A second press while it closes changes nothing; once gone, presses reach the screen again.
    QTest::mouseClick(list->tapAnywhereView(), Qt::LeftButton, {}, QPoint(300, 120));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stage.listGone(); }));
    QTest::mouseClick(stage.beneath, Qt::LeftButton);
    EXPECT_EQ(beneathClicks.count(), 1);
}

// IndexPath {0, 1} is section 0, row 1, the second option, so "dB-C" is delivered.
TEST(PopupTableView, PickingAnOptionTellsTheDelegateAndCloses)
{
    PopupTableViewStage stage;
    PopupTableView* list = stage.show();
    QTest::mouseClick(list->tableView()->cellForRowAtIndexPath({0, 1}), Qt::LeftButton);
    EXPECT_EQ(stage.picks.picked, QVariantList{"dB-C"});
    EXPECT_EQ(stage.picks.helpCalls, 0);
    EXPECT_TRUE(list->isClosing());
}

// Row {1, 0} is the help row in the second section. It asks for help and delivers no item.
TEST(PopupTableView, TheHelpRowCallsForHelpOnly)
{
    PopupTableViewStage stage;
    stage.weightings->help = true;
    PopupTableView* list = stage.show();
    EXPECT_EQ(list->tableView()->numberOfSections(), 2);
    QTest::mouseClick(list->tableView()->cellForRowAtIndexPath({1, 0}), Qt::LeftButton);
    EXPECT_EQ(stage.picks.helpCalls, 1);
    EXPECT_TRUE(stage.picks.picked.isEmpty());
}

// Option 2 is refused, so nothing is delivered and the list stays open.
TEST(PopupTableView, AnOptionThatCannotBePickedLeavesTheListOpen)
{
    PopupTableViewStage stage;
    stage.weightings->lockedIndex = 2;
    PopupTableView* list = stage.show();
    QTest::mouseClick(list->tableView()->cellForRowAtIndexPath({0, 2}), Qt::LeftButton);
    EXPECT_TRUE(stage.picks.picked.isEmpty());
    EXPECT_FALSE(list->isClosing());
}

// The list's nib now yields a bare QWidget, so show answers null and leaves no tap catcher behind.
TEST(PopupTableView, AMissingInterfaceFileShowsNothing)
{
    PopupTableViewStage stage;
    Nib::registerNib(PopupTableView::kNibName, [] { return new QWidget; });
    EXPECT_EQ(stage.show(), nullptr);
    EXPECT_TRUE(stage.screen->view()->findChildren<PopupTableTapAnywhereView*>().isEmpty());
}

// Each scheme is set before its stage is built. The list's centre x is 21 + 99 = 120, so the
// sampled point at x 200 still lies inside the list (21..218) and must show its accent background.
TEST(PopupTableView, LooksFinishedInBothSchemes)
{
    for (const QString& scheme : schemeIds()) {
        PBAppearance::appearance().setSchemeWithId(scheme);
        PopupTableViewStage stage;
        PopupTableView* list = stage.show();
        const QImage image = stage.window.grab().toImage();
        image.save(grabPath(QStringLiteral("popup-list-%1.png").arg(scheme)));
        EXPECT_EQ(image.pixelColor(list->geometry().center() + QPoint(80, 0)),
                  ColorPalette::accentBackground().resolved()) << scheme.toStdString();
    }
}

}  // namespace
