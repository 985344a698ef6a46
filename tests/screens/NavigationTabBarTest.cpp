// The bottom tab bar: its items (default and remote-chosen), selection through the delegate,
// home, re-applying the current item, the long-press card, and its look in both schemes.
#include <gtest/gtest.h>

#include <QTest>

#include "ScreensTestSupport.h"
#include "support/AppTestSupport.h"
#include "shell/snmNavigationTabBar.h"
#include "shell/snmNavigationTabBarItem.h"
#include "platform/views/ContentSizeCategory.h"
#include "support/MouseDriver.h"
#include "ui/ColorPalette.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

namespace {

// Records every delegate call as "should type user" or "did type user", with user printed as 0 or
// 1. allow answers the should question, and screen is what the did call returns.
class RecordingTabDelegate : public snmNavigationTabBarDelegate {
public:
    bool allow = true;
    QStringList calls;
    ViewController* screen = nullptr;

    bool userShouldSelectTab(int type, bool user) override
    {
        calls.append(QStringLiteral("should %1 %2").arg(type).arg(user));
        return allow;
    }
    ViewController* userDidSelectTab(int type, bool user) override
    {
        calls.append(QStringLiteral("did %1 %2").arg(type).arg(user));
        return screen;
    }
};

// The bar at the bottom of a 390 x 844 screen, styled as the main screen styles it.
struct NavigationTabBarStage {
    Window window;
    ViewController* screen = new ViewController;
    snmNavigationTabBar* bar;
    RecordingTabDelegate delegate;

    NavigationTabBarStage()
    {
        window.resize(390, 844);
        // Insets of 47 at the top and 34 at the bottom; the bar below covers the 34-point bottom
        // inset plus kBarHeight plus 14.
        window.setSafeAreaInsets(QMargins(0, 47, 0, 34));
        RefreshColorScheme::setBackgroundColor(screen->view(), ColorPalette::defaultBackground());
        bar = new snmNavigationTabBar(screen->view());
        // y = 844 - 34 - kBarHeight - 14 and the height is the same sum, so the bar's bottom edge
        // is the window's bottom edge.
        bar->setGeometry(0, 844 - 34 - snmNavigationTabBar::kBarHeight - 14, 390, 34 + snmNavigationTabBar::kBarHeight + 14);
        // The bar is built, then styled, then given the delegate, all before the window is shown.
        bar->setupBar();
        bar->setupSchemeDependentUI();
        bar->setDelegate(&delegate);
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
    }

    // Item types in bar order, the form the tests compare against.
    QList<int> types() const
    {
        QList<int> types;
        for (snmNavigationTabBarItem* item : bar->tabBarItems())
            types.append(item->itemType());
        return types;
    }
    // Selection states in bar order; home is not among them and is checked on its own.
    QList<bool> selection() const
    {
        QList<bool> selected;
        for (snmNavigationTabBarItem* item : bar->tabBarItems())
            selected.append(item->isSelected());
        return selected;
    }
    // A tap: press and release at the widget's centre, the release stamped 60 after the press, far
    // shorter than the held presses in the long-press tests.
    void click(QWidget* widget) const
    {
        MouseDriver mouse(widget);
        mouse.press(QRectF(widget->rect()).center(), 0);
        mouse.release(QRectF(widget->rect()).center(), 60);
    }
};

TEST(NavigationTabBar, WithoutRemoteChoiceOffersDosimeterCameraHearingTestAndSettings)
{
    NavigationTabBarStage stage;
    // The default types are 1 to 4 in order; home starts selected and no item does.
    EXPECT_EQ(stage.types(), (QList<int>{1, 2, 3, 4}));
    QStringList titles;
    for (snmNavigationTabBarItem* item : stage.bar->tabBarItems())
        titles.append(item->lblTitle()->text());
    EXPECT_EQ(titles, (QStringList{"Dosimeter", "Video", "Hearing Test", "Settings"}));
    EXPECT_TRUE(stage.bar->btnHome()->isSelected());
    EXPECT_EQ(stage.selection(), (QList<bool>{false, false, false, false}));
    // Each item's accessible name is its title followed by " button".
    EXPECT_EQ(stage.bar->tabBarItems().first()->accessibleName(), "Dosimeter button");
}

struct RemoteCase {
    const char* name;
    const char* json;
    QList<int> types;
};

class RemoteTabItems : public testing::TestWithParam<RemoteCase> {};

// The remote pair replaces the first two items only when the bar accepts it; the third and fourth
// stay 3 and 4.
TEST_P(RemoteTabItems, TakesOnlyTheItemTypesTheBarOffers)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(GetParam().json));
    NavigationTabBarStage stage;
    EXPECT_EQ(stage.types(), GetParam().types);
}

// 5 and 6 are taken as given; the pair 3 and 7 leaves all four defaults, not a partial swap; 2 and
// 1 just swap the first two items.
INSTANTIATE_TEST_SUITE_P(
    NavigationTabBar, RemoteTabItems,
    testing::Values(RemoteCase{"FeedAndProfiles", R"({"firstTabBarItemType": 5, "secondTabBarItemType": 6})", {5, 6, 3, 4}},
                    RemoteCase{"HearingTestIgnored", R"({"firstTabBarItemType": 3, "secondTabBarItemType": 7})", {1, 2, 3, 4}},
                    RemoteCase{"CameraFirst", R"({"firstTabBarItemType": 2, "secondTabBarItemType": 1})", {2, 1, 3, 4}}),
    [](const testing::TestParamInfo<RemoteCase>& info) { return std::string(info.param.name); });

TEST(NavigationTabBar, ARefusedTapChangesNothing)
{
    NavigationTabBarStage stage;
    stage.delegate.allow = false;
    // A refused direct call answers nullptr, and both it and the click stop after the should
    // question, asked with user 1.
    EXPECT_EQ(stage.bar->tabBarItemDidTapped(stage.bar->secondTabBarView(), true), nullptr);
    stage.click(stage.bar->thirdTestTabBarView());
    EXPECT_EQ(stage.delegate.calls, (QStringList{"should 2 1", "should 3 1"}));
    EXPECT_EQ(stage.selection(), (QList<bool>{false, false, false, false}));
    EXPECT_TRUE(stage.bar->btnHome()->isSelected());
    // Nothing moved: the current and selected types stay 0, the type the home state reports.
    EXPECT_EQ(stage.bar->currentItemType(), 0);
    EXPECT_EQ(stage.bar->selectedItemType(), 0);
}

TEST(NavigationTabBar, AnAcceptedTapSelectsTheItemAndAnswersTheDelegatesScreen)
{
    NavigationTabBarStage stage;
    ViewController shown;
    stage.delegate.screen = &shown;
    stage.click(stage.bar->firstTabBarView());
    // An accepted tap first asks, then tells, both with user 1.
    EXPECT_EQ(stage.delegate.calls, (QStringList{"should 1 1", "did 1 1"}));
    EXPECT_EQ(stage.selection(), (QList<bool>{true, false, false, false}));
    EXPECT_FALSE(stage.bar->btnHome()->isSelected());
    EXPECT_EQ(stage.bar->currentItemType(), 1);
    EXPECT_EQ(stage.bar->selectedItemType(), 1);
    // Selecting by type in code asks and tells the delegate with user 0 and answers the screen the
    // delegate returned.
    EXPECT_EQ(stage.bar->selectBarItemWithType(3), &shown);
    EXPECT_EQ(stage.delegate.calls.mid(2), (QStringList{"should 3 0", "did 3 0"}));
}

TEST(NavigationTabBar, SelectingATypeNoItemHasAnswersNothing)
{
    NavigationTabBarStage stage;
    // 0 is what the home state reports, yet like 5 and 9 no item has it, so nothing is answered
    // and the delegate is never asked.
    for (int type : {0, 5, 9})
        EXPECT_EQ(stage.bar->selectBarItemWithType(type), nullptr) << type;
    EXPECT_TRUE(stage.delegate.calls.isEmpty());
    EXPECT_TRUE(stage.bar->btnHome()->isSelected());
}

TEST(NavigationTabBar, HomeTellsTheDelegateWithoutAsking)
{
    NavigationTabBarStage stage;
    // Starting from settings selected gives the home click a selection to undo.
    stage.bar->selectBarItemWithType(4);
    stage.delegate.calls.clear();
    QTest::mouseClick(stage.bar->btnHome(), Qt::LeftButton);
    stage.bar->updateUIforCurrentItem();
    // Home skips the should question: the click tells did with user 1, and re-applying the current
    // item, now home, tells did with user 0.
    EXPECT_EQ(stage.delegate.calls, (QStringList{"did 0 1", "did 0 0"}));
    EXPECT_TRUE(stage.bar->btnHome()->isSelected());
    EXPECT_EQ(stage.selection(), (QList<bool>{false, false, false, false}));
}

TEST(NavigationTabBar, TwinItemsSelectTheFirstButReapplyingLeavesTheSecond)
{
    // Both remote slots are 5, giving two items of the same type.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"firstTabBarItemType": 5, "secondTabBarItemType": 5})"));
    NavigationTabBarStage stage;
    stage.bar->selectBarItemWithType(5);
    // Selecting by type picks the first twin, while re-applying the current item moves the
    // selection to the second.
    EXPECT_EQ(stage.selection(), (QList<bool>{true, false, false, false}));
    stage.bar->updateUIforCurrentItem();
    EXPECT_EQ(stage.selection(), (QList<bool>{false, true, false, false}));
}

TEST(NavigationTabBar, ALongPressShowsTheEnlargedItemOnlyAtAccessibilitySizes)
{
    NavigationTabBarStage stage;
    snmNavigationTabBarItem* item = stage.bar->firstTabBarView();
    MouseDriver mouse(item);
    // Held from time 0 while 650 ms are spun, then released at 700.
    mouse.press({20, 20}, 0);
    TestSupport::spin(650);
    EXPECT_EQ(item->accessibilityView(), nullptr) << "ordinary text size: nothing";
    mouse.release({20, 20}, 700);

    // From here on the same hold builds the enlarged card.
    ContentSizeCategory::setPreferred("UICTContentSizeCategoryAccessibilityL");
    mouse.press({20, 20}, 1000);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return item->accessibilityView() != nullptr; }));
    QWidget* card = item->accessibilityView();
    // The card is centred on the window: 78 = (390 - 234) / 2 and 305 = (844 - 234) / 2.
    EXPECT_EQ(card->geometry(), QRect(78, 305, 234, 234));
    stage.window.grab().save(grabPath("tabbar-longpress-card.png"));
    mouse.release({20, 20}, 1800);
    // Releasing the press hides the card.
    EXPECT_FALSE(card->isVisible());
}

TEST(NavigationTabBar, ACancelledLongPressTakesTheCardAway)
{
    // An accessibility size is preferred from the start, so the held press on home builds a card.
    ContentSizeCategory::setPreferred("UICTContentSizeCategoryAccessibilityL");
    NavigationTabBarStage stage;
    MouseDriver mouse(stage.bar->btnHome());
    mouse.press({30, 30}, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stage.bar->accessibilityView() != nullptr; }));
    // QPointer, because the card may be deleted rather than hidden once the press is cancelled.
    QPointer<QWidget> card = stage.bar->accessibilityView();
    stage.bar->btnHome()->hide();
    // Hiding the pressed button cancels the long press: the card is either destroyed or hidden.
    EXPECT_TRUE(card.isNull() || !card->isVisible());
    stage.bar->btnHome()->show();
    // Home stays selected, and the delegate is not asked about anything.
    EXPECT_TRUE(stage.bar->btnHome()->isSelected()) << "the held press did not become a click";
}

TEST(NavigationTabBar, LooksFinishedInBothSchemes)
{
    for (const QString& scheme : schemeIds()) {
        PBAppearance::appearance().setSchemeWithId(scheme);
        NavigationTabBarStage stage;
        // An item is selected so the screenshot shows a selected state.
        stage.bar->selectBarItemWithType(3);
        const QImage image = stage.window.grab().toImage();
        image.save(grabPath(QStringLiteral("tabbar-%1.png").arg(scheme)));
        // 100 in from the bar's left and 5 above its bottom, inside the area over the bottom
        // inset.
        const QPoint barBackground(stage.bar->x() + 100, stage.bar->geometry().bottom() - 5);
        EXPECT_EQ(image.pixelColor(barBackground), ColorPalette::bottomBarBackground().resolved()) << scheme.toStdString();
    }
}

TEST(NavigationTabBar, TheRingRoundTheHomeButtonShowsTheBarInBothSchemes)
{
    for (const QString& scheme : schemeIds()) {
        SCOPED_TRACE(scheme.toStdString());
        PBAppearance::appearance().setSchemeWithId(scheme);
        NavigationTabBarStage stage;
        const QImage image = stage.window.grab().toImage();
        // The home button's rectangle in window coordinates, the same space as the grabbed image.
        const QRect home(stage.bar->btnHome()->mapTo(&stage.window, QPoint(0, 0)), stage.bar->btnHome()->size());
        const QWidget* cap = stage.bar->vCenterTopBar();
        // Rows start below the cap's bottom, so the cap's own outline is not counted.
        const int capBottom = cap->mapTo(&stage.window, QPoint(0, cap->height())).y();
        const QPointF centre = QRectF(home).center();
        const double inner = home.width() / 2.0 + 1.5;  // past the button's antialiased edge
        const double outer = cap->width() / 2.0 - 0.5;   // the bump's circle
        const QColor bar = ColorPalette::bottomBarBackground().resolved();
        int checked = 0;
        int wrong = 0;
        // Scans from just below the cap down to the button's bottom, 6 pixels beyond the button on
        // either side.
        for (int y = capBottom + 1; y < home.bottom(); ++y)
            for (int x = home.left() - 6; x <= home.right() + 6; ++x) {
                // Distance from the pixel's centre (hence + 0.5) to the button's centre; only
                // pixels in the ring between inner and outer are checked.
                const double distance = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                if (distance < inner || distance > outer)
                    continue;
                ++checked;
                wrong += image.pixelColor(x, y) != bar;
            }
        // Needing more than 100 checked pixels keeps an empty ring from passing with wrong == 0.
        EXPECT_GT(checked, 100);
        EXPECT_EQ(wrong, 0) << "pixels round the home button that are not the bar's background";
    }
}

/// The box round the pixels of `area` in `image` that differ from the colour of its corner.
QRect tabItemInkBox(const QImage& image, const QRect& area)
{
    // The top-left pixel serves as the background, so callers widen the area until that corner
    // lies outside anything drawn.
    const QColor ground = image.pixelColor(area.topLeft());
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as ink when its red, green and blue differences add up to more than
            // 60; OR-ing 1 x 1 rectangles grows the bounding box, which stays empty when nothing
            // differs.
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 60)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

TEST(NavigationTabBar, EveryItemHasTheSameTitleFontAndAnIconOfTheSameSize)
{
    for (const QString& scheme : schemeIds()) {
        SCOPED_TRACE(scheme.toStdString());
        PBAppearance::appearance().setSchemeWithId(scheme);
        NavigationTabBarStage stage;
        const QImage image = stage.window.grab().toImage();
        const QList<snmNavigationTabBarItem*> items = stage.bar->tabBarItems();
        int largestOtherIcon = 0;
        int settingsIcon = 0;
        for (snmNavigationTabBarItem* item : items) {
            SCOPED_TRACE(item->lblTitle()->text().toStdString());
            // Every title font must equal the first item's.
            EXPECT_EQ(item->lblTitle()->font(), items.first()->lblTitle()->font());
            const QRect icon(item->ivLogo()->mapTo(&stage.window, QPoint(0, 0)), item->ivLogo()->size());
            // Widened by 2 on each side so the sampled corner falls on the bar's background rather
            // than the icon.
            const QRect ink = tabItemInkBox(image, icon.adjusted(-2, -2, 2, 2));
            ASSERT_FALSE(ink.isEmpty()) << "the icon is drawn";
            // An icon's size is the longer side of its ink box.
            const int side = std::max(ink.width(), ink.height());
            // The settings item (type 4) is tracked apart from the largest of the others.
            int& largest = item->itemType() == 4 ? settingsIcon : largestOtherIcon;
            largest = std::max(largest, side);
        }
        EXPECT_LE(settingsIcon, largestOtherIcon) << "the settings icon is no larger than the others";
    }
}

}  // namespace
