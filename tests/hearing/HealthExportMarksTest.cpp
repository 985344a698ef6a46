// The mark shown over the current screen after an audiogram export.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "hearing/HealthExportMarks.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

// The parameter is the export outcome shown: true for success, false for failure.
class HealthExportMarkShown : public testing::TestWithParam<bool> {};

TEST_P(HealthExportMarkShown, CoversTheCurrentScreenAndFades)
{
    Window window;
    window.resize(390, 844);
    auto* screen = new ViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    QWidget* view = screen->view();
    // Counting only direct children lets the test see the single widget the mark adds to the
    // screen's view.
    const int childrenBefore = int(view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size());

    HealthExportMarks::showOverCurrentScreen(GetParam());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return int(view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size()) == childrenBefore + 1;
    })) << "the mark is over the screen";
    const QImage shot = window.grab().toImage();
    // The grab is saved under a name per outcome so that the image can be looked at after the run.
    shot.save(ScreenTestSupport::grabPath(GetParam() ? QStringLiteral("health-mark-success.png")
                                                     : QStringLiteral("health-mark-failure.png")));
    // A dark box in the middle with a white stroke through it.
    const QPoint middle(window.width() / 2, window.height() / 2);
    // The point 40 px up and to the left of the middle lies in the box, so it must be dark.
    EXPECT_LT(qGray(shot.pixel(middle + QPoint(-40, -40))), 60);
    int white = 0;
    for (int dx = -30; dx <= 30; ++dx)
        for (int dy = -30; dy <= 30; ++dy)
            white += qGray(shot.pixel(middle + QPoint(dx, dy))) > 200;
    // In the 61 × 61 square around the middle, more than 40 pixels brighter than 200 show the
    // stroke.
    EXPECT_GT(white, 40);

    // The mark removes itself, so the child count falls back to where it started.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return int(view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size()) == childrenBefore;
    }));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, HealthExportMarkShown, testing::Bool());
