// The progress overlay, the content-size preference, and the tab and split containers.
#include <gtest/gtest.h>

#include <QLabel>

#include "RecordingController.h"
#include "platform/views/ContentSizeCategory.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/ProgressOverlay.h"
#include "platform/views/SplitViewController.h"
#include "platform/views/TabBarController.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"

using namespace ScreenTestSupport;

namespace {

// Tests that showAddedTo lays the overlay over its view's whole area and keeps it there through a
// resize. Hiding it succeeds once and then finds nothing. The overlay is finally freed.
TEST(ProgressOverlay, CoversItsViewAndSpinsOnlyWhileShown)
{
    QWidget screen;
    screen.resize(390, 844);
    screen.setStyleSheet("background: #d0d0d8;");
    screen.show();
    // The overlay is tied to the screen, so overlayForView can find it again from the view alone.
    ProgressOverlay* overlay = ProgressOverlay::showAddedTo(&screen, false);
    overlay->setLabelText("Exporting");
    EXPECT_EQ(ProgressOverlay::overlayForView(&screen), overlay);
    EXPECT_EQ(overlay->geometry(), screen.rect());
    EXPECT_TRUE(overlay->isSpinning());
    // A picture of the covered screen is saved under grabPath for looking at by eye; nothing here
    // compares it.
    screen.grab().save(grabPath("progress-overlay.png"));

    // Turning the screen to landscape checks that the overlay follows later size changes of its
    // view, not only the size it had when shown.
    screen.resize(844, 390);
    EXPECT_EQ(overlay->geometry(), screen.rect());

    // A QPointer turns null when the overlay is destroyed, so the end of the test can watch the
    // overlay being freed without holding a dangling pointer.
    QPointer<ProgressOverlay> guard(overlay);
    // True means an overlay was found and hidden. From then on the view has no overlay, so a
    // second call returns false.
    EXPECT_TRUE(ProgressOverlay::hideForView(&screen, false));
    EXPECT_FALSE(overlay->isSpinning());
    EXPECT_EQ(ProgressOverlay::overlayForView(&screen), nullptr);
    EXPECT_FALSE(ProgressOverlay::hideForView(&screen, false)) << "nothing left to hide";
    // The test expects the overlay to be freed through a deferred delete, so the guard is checked
    // only after those posted events have been delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// InformationMessage::show takes no view. The test finds its overlay on the window that
// makeKeyAndVisible made the key window.
TEST(InformationMessage, ShowsItsWholeTextAndNothingSpins)
{
    Window window;
    window.resize(390, 844);
    window.setRootViewController(new ViewController);
    window.makeKeyAndVisible();
    // The text is long enough that it must wrap within a 390-wide window, which is what the
    // line-count checks below rely on.
    const QString text = "The records could not be exported. Free some space on the disk and try again.";
    InformationMessage::show(text);
    ProgressOverlay* overlay = ProgressOverlay::overlayForView(&window);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->labelText(), text);
    EXPECT_FALSE(overlay->isSpinning()) << "a message is no work in progress";
    EXPECT_NE(overlay->indicator(), ProgressOverlay::Indicator::Spinner);

    const QLabel* label = overlay->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());
    EXPECT_LE(label->width(), window.width() - 40);
    // heightForWidth is the height the wrapped text needs at the label's width. A label at least
    // that tall cuts off no line.
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line of the text is shown";
    // A height above two line heights minus one means at least two lines. With a 16-pixel line
    // height, for example, the label must be taller than 31.
    EXPECT_GT(label->height(), 2 * label->fontMetrics().height() - 1) << "this text takes two lines at least";
    EXPECT_TRUE(overlay->rect().contains(label->geometry()));
    // Waits 400 ms so the picture is taken after the fade-in has ended.
    TestSupport::spin(400);  // past the fade-in
    window.grab().save(grabPath("information-message.png"));

    // Short texts stay on one line in a box of the usual size.
    InformationMessage::show("Done");
    // The overlay is looked up again after the second message, not reused from before.
    ProgressOverlay* shortOne = ProgressOverlay::overlayForView(&window);
    ASSERT_TRUE(shortOne);
    const QLabel* shortLabel = shortOne->findChild<QLabel*>();
    EXPECT_GE(shortLabel->height(), shortLabel->heightForWidth(shortLabel->width()));
    // A height below two line heights means the short text fits on one line.
    EXPECT_LT(shortLabel->height(), 2 * shortLabel->fontMetrics().height());
}

TEST(ContentSizeCategory, IsTheStandardSizeUntilChanged)
{
    EXPECT_EQ(ContentSizeCategory::preferred(), "UICTContentSizeCategoryL");
    ContentSizeCategory::setPreferred("UICTContentSizeCategoryAccessibilityL");
    EXPECT_EQ(ContentSizeCategory::preferred(), "UICTContentSizeCategoryAccessibilityL");
}

// Passes only if the preference changed in the test before is reset between tests, so that change
// does not leak into this one.
TEST(ContentSizeCategory, StartsAfreshInEveryTest)
{
    EXPECT_EQ(ContentSizeCategory::preferred(), "UICTContentSizeCategoryL");
}

TEST(TabBarController, OnlyTheSelectedScreenIsShownAndAppears)
{
    QStringList log;
    Window window;
    window.resize(390, 844);
    auto* tabs = new TabBarController;
    auto* first = new RecordingController("First", &log);
    auto* second = new RecordingController("Second", &log);
    tabs->setViewControllers({first, second});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    EXPECT_EQ(tabs->selectedViewController(), first);
    EXPECT_TRUE(first->view()->isVisible());
    // The log is cleared so that only the calls made by switching tabs are compared below.
    log.clear();

    tabs->setSelectedIndex(1);
    // The order checked: the old screen is told first that it will go. The new one loads on its
    // first selection and is told it will appear. Then the old screen has gone and the new one has
    // appeared.
    EXPECT_EQ(log, (QStringList{"First.viewWillDisappear", "Second.viewDidLoad", "Second.viewWillAppear",
                                "First.viewDidDisappear", "Second.viewDidAppear"}));
    EXPECT_FALSE(first->view()->isVisible());
    EXPECT_EQ(second->view()->geometry(), QRect(0, 0, 390, 844));
}

// In a 900-wide window the primary screen gets the first 300 points and the secondary the
// remaining 600, both at full height.
TEST(SplitViewController, ShowsPrimaryAndSecondarySideBySide)
{
    Window window;
    window.resize(900, 600);
    auto* split = new SplitViewController;
    auto* primary = new ViewController;
    auto* secondary = new ViewController;
    split->setViewControllers({primary, secondary});
    window.setRootViewController(split);
    window.makeKeyAndVisible();
    EXPECT_EQ(primary->view()->geometry(), QRect(0, 0, 300, 600));
    EXPECT_EQ(secondary->view()->geometry(), QRect(300, 0, 600, 600));
}

}  // namespace
