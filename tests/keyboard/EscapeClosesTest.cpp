#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QUrl>

#include <functional>

#include "meter/MainScreenFixture.h"
#include "meter/MainScreenView.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TableViewCell.h"
#include "shell/DbMeasurePopupDataManager.h"
#include "shell/FeatureScreens.h"
#include "shell/InAppBrowser.h"
#include "shell/snmNavigationTabBar.h"
#include "shell/snmNavigationTabBarItem.h"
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
    void SetUp() override
    {
        MainScreenFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    NavigationController* stack() const { return screen->navigationController(); }
    ViewController* presented() const { return stack()->presentedViewController(); }
    PopupTableView* openList() const { return screen->view()->findChild<PopupTableView*>(); }

    /// Opens something with `open`, waits until `isOpen`, presses Esc and waits until it is
    /// closed again, and the meter is the screen in front.
    void expectEscapeCloses(const char* what, const std::function<void()>& open, const std::function<bool()>& isOpen)
    {
        SCOPED_TRACE(what);
        open();
        ASSERT_TRUE(TestSupport::waitUntil(isOpen)) << what << " opens";
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        pressEscape(*window);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !isOpen(); })) << "Esc closes the " << what;
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        EXPECT_EQ(stack()->topViewController(), screen);
        EXPECT_EQ(presented(), nullptr);
    }

    snmNavigationTabBarItem* tabItem(int itemType) const
    {
        for (snmNavigationTabBarItem* item : screen->navigationTabBar()->tabBarItems())
            if (item->itemType() == itemType)
                return item;
        return nullptr;
    }
};

TEST_F(EscapeOnMainScreens, EscClosesListsSheetsAndPushedScreensThatHaveACloseOrBack)
{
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
    for (const auto& c : cases)
        expectEscapeCloses(c.what, c.open, c.isOpen);
}

TEST_F(EscapeOnMainScreens, EscClosesAListOpenedOnAPushedScreenBeforeTheScreenGoesBack)
{
    stack()->pushViewController(FeatureScreens::instantiate(FeatureScreens::kSettings), true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stack()->topViewController() != screen; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    ViewController* settings = stack()->topViewController();
    QWidget* anchor = settings->view()->findChild<TableViewCell*>();
    ASSERT_NE(anchor, nullptr);
    PopupTableView* list = PopupTableView::showInViewController(settings, anchor, std::make_shared<DbMeasurePopupDataManager>());
    ASSERT_NE(list, nullptr);

    pressEscape(*window);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return settings->view()->findChild<PopupTableView*>() == nullptr; }));
    EXPECT_EQ(stack()->topViewController(), settings) << "the first Esc closes only the list";
    pressEscape(*window);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return stack()->topViewController() == screen; })) << "the second goes back";
}

TEST_F(EscapeOnMainScreens, EscChoosesTheCancelActionOfAnAlertAndLeavesAnAlertWithoutOne)
{
    QStringList chosen;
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
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presented() == nullptr; }));

    auto* notice = new AlertController(QStringLiteral("Saved"), QString(), AlertController::Style::Alert);
    notice->addAction({QStringLiteral("OK"), AlertAction::Style::Default, record});
    stack()->presentViewController(notice, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presented() == notice; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    pressEscape(*window);
    EXPECT_FALSE(notice->isBeingDismissed()) << "an alert without a cancel action waits for an answer";
    EXPECT_EQ(presented(), notice);
    EXPECT_EQ(chosen.size(), 1);
}

}  // namespace
