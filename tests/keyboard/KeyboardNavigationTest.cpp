/*
 * Drives the meter, the dosimeter, the settings, the analyser and their lists and editors from the
 * keyboard alone. Tests reach a control with tabTo, press keys on the focused widget with
 * pressOnFocus, and use expectEveryControlReachedByTab to check that all of a container's controls
 * are reached. The ring check grabs a control focused and then unfocused in both schemes and
 * compares the two images. The main-screen fixture activates the window first, since every check
 * reads QApplication::focusWidget. The scheme is a shared setting, so the ring helper ends by
 * switching back to the default scheme.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <functional>

#include "dosimeter/AlertSwitch.h"
#include "dosimeter/DecibelmetrViewController.h"
#include "dosimeter/NotificationView.h"
#include "engine/recorder/MeasurementSettings.h"
#include "meter/MainScreenFixture.h"
#include "meter/MainScreenView.h"
#include "meter/MainScreenButton.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/TableViewCell.h"
#include "shell/snmNavigationTabBar.h"
#include "shell/snmNavigationTabBarItem.h"
#include "spectrum/AnalyserFixture.h"
#include "spectrum/AnalyserScreenView.h"
#include "support/ScreenTestSupport.h"
#include "keyboard/KeyboardTestSupport.h"
#include "ui/PBAppearance.h"
#include "ui/PopupTableView.h"
#include "ui/StyledViews.h"

namespace {

using namespace KeyboardTest;

/// The ring is drawn: the control looks different with the keyboard focus than without it.
/// Saves the focused look of both schemes for a person to look at. `control` is looked up
/// again in each scheme, since a list builds its rows again when the scheme changes.
void expectRingDrawnInBothSchemes(Window& window, const std::function<QWidget*()>& control, const QString& grabName)
{
    // For each scheme in turn: tab to the control, grab it focused, save the whole window, tab
    // away, and require the control's own image to change.
    for (const char* scheme : {PBAppearance::kDefaultSchemeId, PBAppearance::kWhiteSchemeId}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        // Looked up after the scheme is set, since a list may build new rows for the new scheme.
        QWidget* shown = control();
        ASSERT_NE(shown, nullptr) << grabName.toStdString();
        ASSERT_TRUE(tabTo(window, shown)) << qPrintable(describeControl(shown));
        const QImage focused = shown->grab().toImage();
        window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("focus-%1-%2.png").arg(grabName, QLatin1String(scheme))));
        pressOnFocus(&window, Qt::Key_Tab);
        // The focus must have left the control, or both images would show the focused state and
        // the comparison would prove nothing.
        ASSERT_NE(QApplication::focusWidget(), shown);
        EXPECT_NE(shown->grab().toImage(), focused) << grabName.toStdString() << " in scheme " << scheme;
    }
    // Back to the default scheme at the end, for the rest of the test.
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kDefaultSchemeId));
}

void expectRingDrawnInBothSchemes(Window& window, QWidget* control, const QString& grabName)
{
    // For a control that survives a scheme change, each lookup returns the same pointer.
    expectRingDrawnInBothSchemes(window, [control] { return control; }, grabName);
}

class KeyboardOnMainScreens : public MainScreenFixture {
protected:
    void SetUp() override
    {
        MainScreenFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    snmNavigationTabBarItem* tabItem(int itemType) const
    {
        for (snmNavigationTabBarItem* item : screen->navigationTabBar()->tabBarItems())
            if (item->itemType() == itemType)
                return item;
        return nullptr;
    }

    /// Tabs to `control` and presses `key` on it.
    void activate(QWidget* control, Qt::Key key)
    {
        // A failed ASSERT returns from this helper only, and the key is then not pressed.
        ASSERT_TRUE(tabTo(*window, control)) << qPrintable(describeControl(control));
        pressOnFocus(window.get(), key);
    }
};

TEST_F(KeyboardOnMainScreens, TabReachesEveryControlOfTheMeterWithARingAndTheTabBarComesLast)
{
    expectEveryControlReachedByTab(*window, screen->view(), "meter");

    // From no focus, Tab starts at the top of the screen and reaches the bar's items after
    // every control of the screen above them.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QList<QWidget*> order;
    QWidget* first = nullptr;
    for (int step = 0; step < 500; ++step) {
        pressOnFocus(window.get(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused == first)
            break;
        // Set on the first step only; the loop stops when the focus returns to this widget, so
        // order holds one full round.
        first = first ? first : focused;
        order.append(focused);
    }
    const snmNavigationTabBar* bar = screen->navigationTabBar();
    qsizetype firstOfBar = -1;
    // Once one bar item is seen, every later stop must be in the bar; e.g. an order of [A, B,
    // item1, item2] passes, while [A, item1, B] fails at B.
    for (qsizetype i = 0; i < order.size(); ++i) {
        const bool inBar = bar->isAncestorOf(order[i]);
        if (inBar && firstOfBar < 0)
            firstOfBar = i;
        if (firstOfBar >= 0)
            EXPECT_TRUE(inBar) << "after the tab bar Tab reaches " << qPrintable(describeControl(order[i]));
    }
    ASSERT_GE(firstOfBar, 0) << "Tab reaches the tab bar";
    // The round also ends in the bar, so nothing comes after the bar.
    EXPECT_TRUE(bar->isAncestorOf(order.last()));

    expectRingDrawnInBothSchemes(*window, screen->btnRecords(), QStringLiteral("meter-records"));
}

TEST_F(KeyboardOnMainScreens, SpaceAndEnterDoWhatAClickDoesOnTheMeterAndItsLists)
{
    // Enter on the weighting box opens its list, Esc closes it; Space on a row of the list picks it.
    QWidget* weighting = screen->scene()->weightningViewBackground;
    PopupTableView* list = nullptr;
    const auto openList = [&] {
        activate(weighting, Qt::Key_Return);
        return TestSupport::waitUntil([&] {
            list = screen->view()->findChild<PopupTableView*>();
            // Open: the list has grown to hold its first row.
            const QList<TableViewCell*> rows = list ? list->findChildren<TableViewCell*>() : QList<TableViewCell*>();
            return !rows.isEmpty() && list->height() >= rows.first()->height();
        });
    };
    ASSERT_TRUE(openList());
    pressOnFocus(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->view()->findChild<PopupTableView*>() == nullptr; }))
        << "Esc closes the list";
    // Esc returns the focus to the box the list opened from.
    EXPECT_EQ(QApplication::focusWidget(), weighting) << "the focus is back where the list opened";
    ASSERT_TRUE(openList());
    expectEveryControlReachedByTab(*window, list, "weighting list");
    // The first weighting other than the current one (the rows below the weightings open help).
    const QString before = MeasurementSettings::weighting();
    int pick = 0;
    // Skips leading rows whose text equals the current weighting; e.g. with the current one at row
    // 0, pick becomes 1. The ASSERT below fails only when every row matches.
    while (pick < list->dataManager()->itemsCount() && list->dataManager()->itemAtIndex(pick).toString() == before)
        ++pick;
    ASSERT_LT(pick, list->dataManager()->itemsCount());
    const QString picked = list->dataManager()->itemAtIndex(pick).toString();
    // Section 0, row pick.
    TableViewCell* row = list->tableView()->cellForRowAtIndexPath({0, pick});
    ASSERT_NE(row, nullptr);
    activate(row, Qt::Key_Space);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return screen->view()->findChild<PopupTableView*>() == nullptr; }))
        << "a picked row closes the list as a click does";
    EXPECT_EQ(MeasurementSettings::weighting(), picked) << "and sets its weighting";

    // Space on the records button opens the records.
    const int depth = int(screen->navigationController()->viewControllers().size());
    activate(screen->btnRecords(), Qt::Key_Space);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->navigationController()->viewControllers().size() == depth + 1; }));
    // The pushed screen with its navigation bar (the back button and the screen's bar buttons).
    expectEveryControlReachedByTab(*window, screen->navigationController()->view(), "records");
}

TEST_F(KeyboardOnMainScreens, TheTabBarOpensTheDosimeterAndTheSettingsFromTheKeyboard)
{
    snmNavigationTabBarItem* dosimeterItem = tabItem(1);
    ASSERT_NE(dosimeterItem, nullptr);
    activate(dosimeterItem, Qt::Key_Space);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->dosimeterContainer()->isVisible(); }));
    expectEveryControlReachedByTab(*window, screen->dosimeterContainer(), "dosimeter");
    // The meter's controls under the dosimeter are out of reach, above all its records button.
    for (int step = 0; step < 100; ++step) {
        pressOnFocus(window.get(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), screen->btnRecords()) << "Tab reaches the meter's button under the dosimeter";
    }
    expectRingDrawnInBothSchemes(*window, dosimeterItem, QStringLiteral("tab-bar-dosimeter"));

    snmNavigationTabBarItem* settingsItem = tabItem(4);
    ASSERT_NE(settingsItem, nullptr);
    const int depth = int(screen->navigationController()->viewControllers().size());
    // Key_Enter here and Key_Return elsewhere, so both keys are exercised for activation.
    activate(settingsItem, Qt::Key_Enter);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->navigationController()->viewControllers().size() == depth + 1; }));
    QWidget* settings = screen->navigationController()->topViewController()->view();
    expectEveryControlReachedByTab(*window, screen->navigationController()->view(), "settings with its bar");
    // A lookup rather than a pointer, so the first visible row is found again in each scheme.
    const auto firstShownRow = [settings]() -> QWidget* {
        for (TableViewCell* row : settings->findChildren<TableViewCell*>())
            if (row->isVisible())
                return row;
        return nullptr;
    };
    expectRingDrawnInBothSchemes(*window, firstShownRow, QStringLiteral("settings-row"));
}

using KeyboardOnTheAnalyser = AnalyserFixture;

TEST_F(KeyboardOnTheAnalyser, TabReachesEveryControlAndEnterOpensTheSideMenu)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    expectEveryControlReachedByTab(*window, analyser->view(), "analyser");
    QWidget* menuButton = analyser->scene()->btnRightMenu;
    expectRingDrawnInBothSchemes(*window, menuButton, QStringLiteral("analyser-menu"));

    ASSERT_TRUE(tabTo(*window, menuButton));
    pressOnFocus(window.get(), Qt::Key_Return);
    // The right controller reaching the Appeared state is the sign that the side menu is in.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return container->rightViewController()->appearanceState() == ViewController::AppearanceState::Appeared;
    })) << "the side menu slides in";
    expectEveryControlReachedByTab(*window, container->menuPanel(), "analyser side menu");
    pressOnFocus(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !container->isRightMenuShown(); })) << "Esc closes the side menu";
}

TEST_F(KeyboardOnMainScreens, TheNoiseAlertEditorKeepsTabInsideAndEscCancelsIt)
{
    snmNavigationTabBarItem* dosimeterItem = tabItem(1);
    ASSERT_NE(dosimeterItem, nullptr);
    activate(dosimeterItem, Qt::Key_Space);
    DecibelmetrViewController* dosimeter = shownDosimeter(screen);
    ASSERT_NE(dosimeter, nullptr);
    NotificationView* editor = dosimeter->notificationView();
    activate(dosimeter->notificationButton(), Qt::Key_Space);
    ASSERT_TRUE(editor->isVisible()) << "Space on the bell opens the editor";

    // Forty Tabs must all stay inside the editor, each stop in sight and with a ring; reached
    // collects the distinct stops.
    QSet<QWidget*> reached;
    for (int step = 0; step < 40; ++step) {
        pressOnFocus(window.get(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(editor->isAncestorOf(focused)) << "Tab leaves the editor for " << qPrintable(describeControl(focused));
        expectStopInSightWithRing(*window, focused, "noise-alert editor");
        reached.insert(focused);
    }
    // Save, Cancel and the activation switch must be among the stops reached.
    for (QWidget* control : {static_cast<QWidget*>(editor->saveButton()), static_cast<QWidget*>(editor->cancelButton()),
                             static_cast<QWidget*>(editor->activationSwitch())})
        EXPECT_TRUE(reached.contains(control)) << "Tab reaches " << qPrintable(describeControl(control));

    pressOnFocus(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible()) << "Esc closes the editor";
    EXPECT_TRUE(screen->dosimeterContainer()->isVisible()) << "and only the editor";
}

}  // namespace
