/*
 * Checks that Esc closes what is open on the meter's screens (popup lists, presented sheets,
 * pushed screens, alerts and the app's one-action notices) and leaves the screen under it in
 * place. Each key goes to the focused widget, as a user's would, through pressEscape. The
 * EscapeOnMainScreens fixture starts every test on the meter in an active window.
 * expectEscapeCloses opens one thing, waits for it and for transitions to settle, presses Esc, and
 * then requires the meter in front with nothing presented, so the cases can run one after another
 * from the same state. The notice test reaches its "?" marks with Tab and opens them with Space
 * before pressing Esc.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QUrl>

#include <functional>

#include "dosimeter/NotificationView.h"
#include "keyboard/KeyboardTestSupport.h"
#include "meter/MainScreenFixture.h"
#include "meter/MainScreenView.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TableViewCell.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/Localised.h"
#include "shell/DbMeasurePopupDataManager.h"
#include "shell/FeatureScreens.h"
#include "shell/InAppBrowser.h"
#include "shell/snmNavigationTabBar.h"
#include "shell/snmNavigationTabBarItem.h"
#include "shell/snmRealSettingsViewController.h"
#include "shell/snmTableViewCellWithSwitcher.h"
#include "ui/StyledViews.h"
#include "support/ScreenTestSupport.h"
#include "ui/PopupTableTapAnywhereView.h"  // PopupTableView.h needs it whole
#include "ui/PopupTableView.h"

namespace {

/// Esc as the user presses it: to the control with the focus, else to the window.
void pressEscape(Window& window)
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : static_cast<QWidget*>(&window), Qt::Key_Escape);
}

class EscapeOnMainScreens : public MainScreenFixture {
protected:
    // The window is activated and waited for, so key clicks and QApplication::focusWidget work on
    // it in every test.
    void SetUp() override
    {
        MainScreenFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    NavigationController* stack() const { return screen->navigationController(); }
    ViewController* presented() const { return stack()->presentedViewController(); }
    // The first popup list found anywhere under the meter's view, or nullptr once it has closed.
    PopupTableView* openList() const { return screen->view()->findChild<PopupTableView*>(); }

    /// Opens something with `open`, waits until `isOpen`, presses Esc and waits until it is
    /// closed again, and the meter is the screen in front.
    void expectEscapeCloses(const char* what, const std::function<void()>& open, const std::function<bool()>& isOpen)
    {
        SCOPED_TRACE(what);
        open();
        // An ASSERT here ends only this helper, so the caller's loop still goes on to its next
        // case.
        ASSERT_TRUE(TestSupport::waitUntil(isOpen)) << what << " opens";
        // Esc is pressed only after the opening transition settles, not while one is still
        // running.
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        pressEscape(*window);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !isOpen(); })) << "Esc closes the " << what;
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        // Back on the meter with nothing presented, the state the next case opens from.
        EXPECT_EQ(stack()->topViewController(), screen);
        EXPECT_EQ(presented(), nullptr);
    }

    snmNavigationTabBarItem* tabItem(int itemType) const
    {
        // The first item whose type matches, or nullptr when none does.
        for (snmNavigationTabBarItem* item : screen->navigationTabBar()->tabBarItems())
            if (item->itemType() == itemType)
                return item;
        return nullptr;
    }
};

TEST_F(EscapeOnMainScreens, EscClosesListsSheetsAndPushedScreensThatHaveACloseOrBack)
{
    // Shared by several cases: a sheet counts as open while something is presented, and a pushed
    // screen while the meter isn't on top.
    const auto isPresented = [this] { return presented() != nullptr; };
    const auto isPushed = [this] { return stack()->topViewController() != screen; };
    const struct {
        const char* what;
        std::function<void()> open;
        std::function<bool()> isOpen;
    } cases[] = {
        {"weighting list", [this] { screen->showPopup(); }, [this] { return openList() != nullptr; }},
        {"help sheet",
         [this] { screen->containmentRoot()->presentViewController(FeatureScreens::instantiate(FeatureScreens::kDecibelChartHelp), true); },
         isPresented},
        {"browser sheet", [this] { InAppBrowser::openURL(screen->containmentRoot(), QUrl(QStringLiteral("https://example.org/noise"))); },
         isPresented},
        {"page sheet", [this] { InAppBrowser::openTermsOfUser(screen->containmentRoot()); }, isPresented},
        {"gauge chooser", [this] { stack()->pushViewController(FeatureScreens::instantiate(FeatureScreens::kGaugeChooser), true); },
         isPushed},
        {"settings", [this] { tabItem(4)->didTapped(); }, isPushed},
    };
    // Run in order on one fixture; each case relies on the one before it leaving the meter in
    // front.
    for (const auto& c : cases)
        expectEscapeCloses(c.what, c.open, c.isOpen);
}

TEST_F(EscapeOnMainScreens, EscClosesAListOpenedOnAPushedScreenBeforeTheScreenGoesBack)
{
    stack()->pushViewController(FeatureScreens::instantiate(FeatureScreens::kSettings), true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stack()->topViewController() != screen; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    ViewController* settings = stack()->topViewController();
    // The first table cell found in the settings view anchors the list.
    QWidget* anchor = settings->view()->findChild<TableViewCell*>();
    ASSERT_NE(anchor, nullptr);
    PopupTableView* list = PopupTableView::showInViewController(settings, anchor, std::make_shared<DbMeasurePopupDataManager>());
    ASSERT_NE(list, nullptr);

    // The list sits on a pushed screen, so one Esc must close only the list, and a second Esc pops
    // back to the meter.
    pressEscape(*window);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return settings->view()->findChild<PopupTableView*>() == nullptr; }));
    EXPECT_EQ(stack()->topViewController(), settings) << "the first Esc closes only the list";
    pressEscape(*window);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return stack()->topViewController() == screen; })) << "the second goes back";
}

TEST_F(EscapeOnMainScreens, EscChoosesTheCancelActionOfAnAlertAndTheOnlyActionOfANotice)
{
    QStringList chosen;
    // Appends each chosen title, so the notice's check waits for a second entry rather than for a
    // non-empty list.
    const auto record = [&chosen](const AlertAction& action) { chosen.append(action.title); };
    auto* question = new AlertController(QStringLiteral("Delete?"), QString(), AlertController::Style::Alert);
    question->addAction({QStringLiteral("Delete"), AlertAction::Style::Destructive, record});
    question->addAction({QStringLiteral("Cancel"), AlertAction::Style::Cancel, record});
    stack()->presentViewController(question, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presented() != nullptr; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    pressEscape(*window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !chosen.isEmpty(); }));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("Cancel")});
    // Waits for the question to be gone before the notice is presented on the same stack.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presented() == nullptr; }));

    auto* notice = new AlertController(QStringLiteral("Saved"), QString(), AlertController::Style::Alert);
    notice->addAction({QStringLiteral("OK"), AlertAction::Style::Default, record});
    stack()->presentViewController(notice, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presented() == notice; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    pressEscape(*window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen.size() == 2; })) << "Esc answers a notice's only action";
    EXPECT_EQ(chosen.last(), QStringLiteral("OK"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return presented() == nullptr; }));
}

/// The notices the app shows with one "OK" (marked as a plain action), opened from the keyboard
/// as a user does, each closed by Esc with the screen under it left as it was.
TEST_F(EscapeOnMainScreens, EscClosesTheAppsOkNoticesOpenedFromTheKeyboard)
{
    // The controller in front when it is an alert, else nullptr.
    const auto frontAlert = [] { return qobject_cast<AlertController*>(ViewControllerLookup::currentViewController()); };
    const auto openAndEscape = [&](const char* what, const std::function<void()>& openWithKeys, ViewController* under) {
        SCOPED_TRACE(what);
        openWithKeys();
        AlertController* notice = nullptr;
        // The assignment inside the condition keeps the alert it found, and the wait also needs
        // transitions to be idle before Esc is pressed.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return (notice = frontAlert()) && ScreenTestSupport::transitionsIdle(*window); }))
            << what << " opens its notice";
        // Exactly one action, marked Default: a notice shape that Esc must answer even though no
        // action is marked cancel.
        ASSERT_EQ(notice->actions().size(), 1);
        EXPECT_EQ(notice->actions().first().style, AlertAction::Style::Default);
        pressEscape(*window);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !frontAlert() && ScreenTestSupport::transitionsIdle(*window); }))
            << "Esc closes the notice of the " << what;
        EXPECT_EQ(ViewControllerLookup::currentViewController(), under) << "and only the notice";
    };

    // The settings' "?" marks: Tab reaches them, Space opens their help.
    tabItem(4)->didTapped();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stack()->topViewController() != screen; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    auto* settings = qobject_cast<snmRealSettingsViewController*>(stack()->topViewController());
    ASSERT_NE(settings, nullptr);
    // Each row is looked up by its localised title; a missing row or a row without a "?" stops the
    // test through the ASSERTs.
    for (const char* rowTitle : {"lossless_recording", "exportRow"}) {
        const std::optional<IndexPath> row = settings->indexPathOfRowTitled(localised(QString::fromLatin1(rowTitle)));
        ASSERT_TRUE(row.has_value()) << rowTitle;
        auto* cell = qobject_cast<snmTableViewCellWithSwitcher*>(settings->tableView()->cellForRowAtIndexPath(*row));
        ASSERT_TRUE(cell && cell->questionSign()) << rowTitle << " has a \"?\"";
        QWidget* mark = cell->questionSign();
        // An ASSERT inside this lambda leaves only the lambda; openAndEscape still goes on to wait
        // for the notice.
        openAndEscape(rowTitle, [&] {
            ASSERT_TRUE(KeyboardTest::tabTo(*window, mark)) << "Tab reaches the \"?\" of " << rowTitle;
            EXPECT_TRUE(KeyboardActivation::isFocusRingShown(mark));
            KeyboardTest::pressOnFocus(window.get(), Qt::Key_Space);
        }, settings);
    }
    // Back to the meter without animation, so the dosimeter part starts from the root.
    stack()->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));

    // The noise alert's "?" beside its start-over switch (the information dialog).
    tabItem(1)->didTapped();
    DecibelmetrViewController* dosimeter = KeyboardTest::shownDosimeter(screen);
    ASSERT_NE(dosimeter, nullptr);
    NotificationView* editor = dosimeter->notificationView();
    ASSERT_TRUE(KeyboardTest::tabTo(*window, dosimeter->notificationButton()));
    KeyboardTest::pressOnFocus(window.get(), Qt::Key_Space);
    ASSERT_TRUE(editor->isVisible());
    openAndEscape("noise alert's start-over help", [&] {
        ASSERT_TRUE(KeyboardTest::tabTo(*window, editor->btnStartOverHelp()));
        KeyboardTest::pressOnFocus(window.get(), Qt::Key_Space);
    }, ViewControllerLookup::currentViewController());
    // Esc answered only the notice, so the editor under it must still be visible.
    EXPECT_TRUE(editor->isVisible()) << "the editor under the notice stays";
}

}  // namespace
