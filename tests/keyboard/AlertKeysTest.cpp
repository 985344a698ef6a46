// Alerts from the keyboard: the focus starts on the default action, Return answers the focused
// button (or, in a text field, the default action), Esc the cancel action, or the only action
// of a notice however it is marked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <optional>
#include <vector>

#include "platform/views/AlertController.h"
#include "records/RecordNameAlert.h"
#include "support/ScreenTestSupport.h"

namespace {

// A fresh phone-sized window, shown and activated, whose plain root controller presents the alert
// under test.
struct AlertKeysStage {
    Window window;
    ViewController* root = new ViewController;

    AlertKeysStage()
    {
        window.resize(390, 844);
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        // Activated so that the window takes key clicks and QApplication::focusWidget, which the
        // tests read, reports a widget inside it.
        window.activateWindow();
    }

    void present(AlertController* alert)
    {
        root->presentViewController(alert, true);
        // The ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop the test when the alert never finishes appearing.
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    }
};

/// A key as the user presses it: to the widget with the focus, else to the window.
void pressAlertKey(Window& window, Qt::Key key)
{
    QWidget* focused = QApplication::focusWidget();
    // With nothing focused, the key goes to the window itself instead of being dropped.
    QTest::keyClick(focused ? focused : static_cast<QWidget*>(&window), key);
}

// One alert to check: its actions in order, the index of the preferred action among them, and the
// titles that Return and Esc are expected to choose.
struct AlertShape {
    const char* name;
    std::vector<std::pair<QString, AlertAction::Style>> actions;
    int preferred;         // -1: none set
    QString focused;       // the button the focus starts on, so Return answers it
    QString onEscape;      // empty: Esc answers nothing
};

class AlertKeys : public ::testing::TestWithParam<AlertShape> {};

TEST_P(AlertKeys, TheFocusStartsOnTheDefaultActionReturnAnswersItAndEscTheWayOut)
{
    const AlertShape& shape = GetParam();
    // Each key gets its own stage, and the two alert styles run one after the other on that stage,
    // so every shape is checked four times.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Esc");
        AlertKeysStage stage;
        for (const auto style : {AlertController::Style::Alert, AlertController::Style::ActionSheet}) {
            auto* alert = new AlertController(QStringLiteral("Question"), QStringLiteral("Message"), style);
            std::optional<QString> chosen;
            for (const auto& [title, actionStyle] : shape.actions)
                alert->addAction({title, actionStyle, [&chosen](const AlertAction& action) { chosen = action.title; }});
            if (shape.preferred >= 0)
                alert->setPreferredAction(shape.preferred);
            ASSERT_NO_FATAL_FAILURE(stage.present(alert));

            auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            ASSERT_NE(focused, nullptr) << "a button of the alert has the focus";
            EXPECT_EQ(focused->text(), shape.focused);
            pressAlertKey(stage.window, key);
            // Return expects the focused button's title and Esc the onEscape title; e.g.
            // DestructiveOnly with Esc expects "", so the alert must stay and nothing may be
            // chosen.
            const QString expected = key == Qt::Key_Return ? shape.focused : shape.onEscape;
            if (expected.isEmpty()) {
                EXPECT_EQ(stage.root->presentedViewController(), alert) << "the alert stays";
                // The test closes the alert itself, without animation, so the next style is
                // presented on a root with nothing presented.
                stage.root->dismissViewControllerAnimated(false);
                ASSERT_TRUE(ScreenTestSupport::waitForTransitions(stage.window));
                EXPECT_FALSE(chosen.has_value());
                continue;
            }
            // Waits for an answer instead of checking at once, then for the closing transition,
            // before the next style presents on the same root.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return chosen.has_value(); }));
            EXPECT_EQ(*chosen, expected);
            ASSERT_TRUE(ScreenTestSupport::waitForTransitions(stage.window));
        }
    }
}

// With no preferred action, the focus is expected on the plain action when there is one (OK,
// Keep), else on Cancel rather than the destructive action; Esc expects the cancel action, or a
// notice's only action unless that action is destructive.
const AlertShape kAlertShapes[] = {
    {"PreferredOverPlain",
     {{"Later", AlertAction::Style::Default}, {"Now", AlertAction::Style::Default}, {"Cancel", AlertAction::Style::Cancel}},
     1, "Now", "Cancel"},
    {"PreferredDestructive",
     {{"Cancel", AlertAction::Style::Cancel}, {"Erase", AlertAction::Style::Destructive}},
     1, "Erase", "Cancel"},
    {"PlainAndCancel",  // the microphone question: "Don't Allow" is its cancel
     {{"Don't Allow", AlertAction::Style::Cancel}, {"OK", AlertAction::Style::Default}},
     -1, "OK", "Don't Allow"},
    {"DestructiveAndCancel",  // deleting all records
     {{"Delete", AlertAction::Style::Destructive}, {"Cancel", AlertAction::Style::Cancel}},
     -1, "Cancel", "Cancel"},
    {"PlainDestructiveAndCancel",
     {{"Delete", AlertAction::Style::Destructive}, {"Keep", AlertAction::Style::Default}, {"Cancel", AlertAction::Style::Cancel}},
     -1, "Keep", "Cancel"},
    // A notice with one action closes on Esc whatever the action's style; a lone destructive
    // action is never chosen by Esc.
    {"OkOnlyPlain",
     {{"OK", AlertAction::Style::Default}},
     -1, "OK", "OK"},
    {"OkOnlyCancel",
     {{"OK", AlertAction::Style::Cancel}},
     -1, "OK", "OK"},
    {"DestructiveOnly",
     {{"Erase", AlertAction::Style::Destructive}},
     -1, "Erase", ""},
};

INSTANTIATE_TEST_SUITE_P(Shapes, AlertKeys, ::testing::ValuesIn(kAlertShapes),
                         [](const ::testing::TestParamInfo<AlertShape>& info) { return std::string(info.param.name); });

TEST(AlertKeysInTheSavePrompt, ReturnInTheNameFieldSavesTheTypedNameAndDoesNothingWhileItIsEmpty)
{
    AlertKeysStage stage;
    std::optional<QString> saved;
    bool cancelled = false;
    // A save prompt with "Record 1" as its name; the first callback receives the saved name and
    // the second marks a cancel.
    AlertController* prompt = RecordNameAlert::make(QStringLiteral("Record 1"), [&](const QString& name) { saved = name; },
                                                    [&] { cancelled = true; });
    ASSERT_NO_FATAL_FAILURE(stage.present(prompt));
    QLineEdit* field = prompt->textFields().value(0);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), field) << "the cursor is in the name field";

    // Emptied first, so the first Return is pressed on an empty name and must leave the prompt
    // presented.
    field->clear();
    pressAlertKey(stage.window, Qt::Key_Return);
    EXPECT_EQ(stage.root->presentedViewController(), prompt) << "an empty name cannot be saved";
    // Typed into the field itself; the next Return goes to the focused field and must save exactly
    // the typed text without calling cancel.
    QTest::keyClicks(field, QStringLiteral("Street"));
    pressAlertKey(stage.window, Qt::Key_Return);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return saved.has_value(); })) << "Return saves";
    EXPECT_EQ(*saved, QStringLiteral("Street"));
    EXPECT_FALSE(cancelled);
}

}  // namespace
