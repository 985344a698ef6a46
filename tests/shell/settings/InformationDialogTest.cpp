// The information dialog without title that the settings list and the dosimeter's alert setup
// show: the app's own alert over the screen in front, only once a screen was submitted.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include "platform/views/AlertController.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "shell/InformationDialog.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

// Shows the dialog twice: once before any screen is submitted, when nothing may be presented, and
// once after, when an untitled alert with a single OK action must appear over the root and close
// on tap.
TEST(InformationDialog, IsTheAppsAlertOverTheSubmittedScreensWindow)
{
    Window window;
    auto* root = new ViewController;
    window.resize(390, 844);
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    // Counted once the window is shown, so the later equal count proves the alert lives inside
    // this window and not in a new top-level widget.
    const int windowsBefore = int(QApplication::topLevelWidgets().size());

    InformationDialog::showDialogWithoutTitileWithMessage(QStringLiteral("not shown"));
    EXPECT_EQ(root->presentedViewController(), nullptr) << "no screen was submitted";

    InformationDialog::submitLastKnownController(root->view());
    InformationDialog::showDialogWithoutTitileWithMessage(QStringLiteral("Daily noise dose has been successfully reset"));
    auto* alert = qobject_cast<AlertController*>(root->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore) << "no separate dialog window";
    EXPECT_EQ(alert->message(), QStringLiteral("Daily noise dose has been successfully reset"));
    EXPECT_TRUE(alert->title().isEmpty());
    ASSERT_EQ(alert->actions().size(), 1);
    EXPECT_EQ(alert->actions().first().title, QStringLiteral("OK"));
    // The presentation transition has to finish first so the click reaches a settled alert button.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    alert->buttonForAction(0)->click();
    // The single OK action dismisses the alert, so the root ends with nothing presented.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return root->presentedViewController() == nullptr; }));
}
