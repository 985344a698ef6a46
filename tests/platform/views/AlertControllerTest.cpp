// Alerts and action sheets: their texts and buttons, text fields, the handler after the
// dismissal, the cancel action beside a sheet, and how they look in both window styles.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "support/ScreenTestSupport.h"
#include "platform/views/AlertController.h"
#include "platform/views/AlertPresentation.h"
#include "support/TestSupport.h"

using namespace ScreenTestSupport;

namespace {

// A 390 by 844 window with top and bottom safe-area insets, a grey root view and the chosen style;
// root is created with new and is not deleted in this struct.
struct AlertStage {
    Window window;
    ViewController* root = new ViewController;

    explicit AlertStage(UserInterfaceStyle style = UserInterfaceStyle::Dark)
    {
        window.resize(390, 844);
        window.setOverrideUserInterfaceStyle(style);
        window.setSafeAreaInsets(QMargins(0, 47, 0, 34));
        root->view()->setStyleSheet("background: #808890;");
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
};

// Collects every QLabel under the view at any depth, in findChildren order; the first test expects
// exactly the title then the message, so any extra label breaks it.
QStringList labelTexts(QWidget* view)
{
    QStringList texts;
    for (QLabel* label : view->findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// Expecting "Save:Street" shows the handler reads the field as edited after presentation, not the
// "Record 1" set by the configuration handler; presentedWhenHandled starts true so it turns false
// only if the handler ran after the alert left.
TEST(AlertController, ShowsItsTextsFieldsAndButtonsAndRunsTheHandlerAfterLeaving)
{
    AlertStage stage;
    auto* alert = new AlertController("Rename", "Give the record a name", AlertController::Style::Alert);
    alert->addTextFieldWithConfigurationHandler([](QLineEdit* field) { field->setText("Record 1"); });
    QString handled;
    bool presentedWhenHandled = true;
    alert->addAction({"Cancel", AlertAction::Style::Cancel, {}});
    alert->addAction({"Save", AlertAction::Style::Default, [&](const AlertAction& action) {
                          handled = action.title + ":" + alert->textFields().first()->text();
                          presentedWhenHandled = stage.root->presentedViewController() != nullptr;
                      }});
    stage.root->presentViewController(alert, true);
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_EQ(labelTexts(alert->view()), (QStringList{"Rename", "Give the record a name"}));
    // Action indices follow addAction order, so index 1 is Save although Cancel came first.
    EXPECT_EQ(alert->buttonForAction(1)->text(), "Save");

    alert->textFields().first()->setText("Street");
    QTest::mouseClick(alert->buttonForAction(1), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !handled.isEmpty(); }));
    EXPECT_EQ(handled, "Save:Street");
    EXPECT_FALSE(presentedWhenHandled);
}

TEST(AlertController, AClickBesideAnActionSheetChoosesItsCancelAction)
{
    AlertStage stage;
    auto* sheet = new AlertController("", "Export", AlertController::Style::ActionSheet);
    QStringList chosen;
    // Every action shares one handler that appends its title, so the list shows both which actions
    // were chosen and how many.
    for (const auto& [title, style] : {std::pair{"ZIP", AlertAction::Style::Default},
                                       std::pair{"Delete all", AlertAction::Style::Destructive},
                                       std::pair{"Cancel", AlertAction::Style::Cancel}})
        sheet->addAction({title, style, [&](const AlertAction& a) { chosen.append(a.title); }});
    stage.root->presentViewController(sheet, true);
    ASSERT_TRUE(waitForTransitions(stage.window));
    // Compares top edges in the sheet view's coordinates: Cancel at index 2 must sit lower than
    // Delete all at index 1.
    EXPECT_GT(sheet->buttonForAction(2)->mapTo(sheet->view(), QPoint()).y(),
              sheet->buttonForAction(1)->mapTo(sheet->view(), QPoint()).y())
        << "the cancel action stands apart below the others";
    // A click at (195, 100), horizontally centred in the 390-wide window near its top, counts as a
    // tap beside the sheet; the list must then hold Cancel alone.
    QTest::mouseClick(sheet->view(), Qt::LeftButton, {}, QPoint(195, 100));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !chosen.isEmpty(); }));
    EXPECT_EQ(chosen, QStringList{"Cancel"});
}

TEST(AlertController, LooksRightInBothWindowStyles)
{
    // Each style gets a fresh stage, so window and root are rebuilt per round; presenting without
    // animation lets the grab run at once.
    for (const auto& [name, style] : {std::pair{"dark", UserInterfaceStyle::Dark}, std::pair{"light", UserInterfaceStyle::Light}}) {
        AlertStage stage(style);
        auto* alert = new AlertController("Microphone access", "Allow the microphone in Settings to measure.",
                                          AlertController::Style::Alert);
        alert->addAction({"Ok", AlertAction::Style::Cancel, {}});
        alert->addAction({"Settings", AlertAction::Style::Default, {}});
        stage.root->presentViewController(alert, false);
        const QImage image = stage.window.grab().toImage();
        image.save(grabPath(QStringLiteral("alert-%1.png").arg(name)));
        // Point (66, 440) is read as the alert card; its lightness below 128 of 255 must match the
        // dark style, so a light card in dark mode, or the reverse, fails.
        const QColor card = image.pixelColor(66, 440);
        EXPECT_EQ(card.lightness() < 128, style == UserInterfaceStyle::Dark) << name;

        auto* sheet = new AlertController("", "", AlertController::Style::ActionSheet);
        sheet->addAction({"Share as PDF", AlertAction::Style::Default, {}});
        sheet->addAction({"Delete", AlertAction::Style::Destructive, {}});
        sheet->addAction({"Cancel", AlertAction::Style::Cancel, {}});
        // The alert is dismissed first because the root shows one presented controller at a time,
        // as the presentation test expects when it keeps the first alert.
        alert->dismissViewControllerAnimated(false);
        stage.root->presentViewController(sheet, false);
        // Saved for inspection only; the sheet image is not asserted on.
        stage.window.grab().save(grabPath(QStringLiteral("actionsheet-%1.png").arg(name)));
    }
}

// Short titles share a row, long ones stack. In each case the buttons must not overlap, share a
// top edge exactly when sideBySide, and be tall enough for their wrapped text.
TEST(AlertController, TwoButtonsShareARowOnlyWhileBothTitlesFitTheirHalf)
{
    struct Case {
        const char* first;
        const char* second;
        bool sideBySide;
    };
    for (const Case& c : {Case{"Cancel", "Save", true}, Case{"Add a new profile", "Use the built-in microphone's profile", false},
                          Case{"OK", "Open the settings of this phone", false}}) {
        SCOPED_TRACE(c.second);
        AlertStage stage;
        auto* alert = new AlertController("Title", "", AlertController::Style::Alert);
        alert->addAction({c.first, AlertAction::Style::Default, {}});
        alert->addAction({c.second, AlertAction::Style::Default, {}});
        stage.root->presentViewController(alert, false);
        const QRect first(alert->buttonForAction(0)->mapTo(alert->view(), QPoint()), alert->buttonForAction(0)->size());
        const QRect second(alert->buttonForAction(1)->mapTo(alert->view(), QPoint()), alert->buttonForAction(1)->size());
        EXPECT_FALSE(first.intersects(second));
        EXPECT_EQ(first.top() == second.top(), c.sideBySide);
        for (QAbstractButton* button : {alert->buttonForAction(0), alert->buttonForAction(1)}) {
            // Wraps the title in the button's width less 8 pixels, with a 1000-pixel height so
            // only width limits it; if the wrapped text is taller than the button, the title would
            // be clipped and the check fails.
            const QRect needed = button->fontMetrics().boundingRect(QRect(0, 0, button->width() - 8, 1000),
                                                                    Qt::AlignCenter | Qt::TextWordWrap, button->text());
            EXPECT_LE(needed.height(), button->height()) << button->text().toStdString();
        }
    }
}

}  // namespace

namespace {

// An alert that arrives while its screen slides in or shows another one: it waits for the
// screen, or gives up after its patience.
TEST(AlertPresentation, AnAlertWaitsForItsScreenAndIsDroppedWhenItNeverFrees)
{
    // The root already shows an alert, so the late one cannot be presented yet.
    AlertStage stage;
    auto* first = new AlertController("First", "", AlertController::Style::Alert);
    first->addAction({"OK", AlertAction::Style::Default, {}});
    stage.root->presentViewController(first, false);
    ASSERT_EQ(stage.root->presentedViewController(), first);

    bool gaveUp = false;
    QPointer<AlertController> late(new AlertController("Late", "", AlertController::Style::Alert));
    // When the screen stays taken past a patience of 600, the give-up handler runs and the alert
    // is deleted, which the QPointer shows by becoming null.
    AlertPresentation::presentWhenPossible(late, [&] { return stage.root; }, 600, [&] { gaveUp = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return gaveUp; }));
    EXPECT_TRUE(late.isNull()) << "the alert that was never shown is deleted";
    EXPECT_EQ(stage.root->presentedViewController(), first);

    QPointer<AlertController> next(new AlertController("Next", "", AlertController::Style::Alert));
    // A patience of 30000 is far beyond the 400 spin, so this alert is still waiting when the
    // first is dismissed and must then appear without another call.
    AlertPresentation::presentWhenPossible(next, [&] { return stage.root; }, 30000);
    TestSupport::spin(400);
    first->dismissViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stage.root->presentedViewController() == next.data(); }))
        << "shown once the screen is free";
}

}  // namespace
