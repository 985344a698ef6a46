// The scripted chat driven by clicks in an offscreen window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "content/ChatBubbleView.h"
#include "content/ChatConversationView.h"
#include "content/ChatInputOptions.h"
#include "content/UserChatViewController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "ui/PBAppearance.h"

namespace {

// Fixture: the user chat as the only screen of a navigation stack in a 390×844 window; SetUp
// returns only after the opening message has arrived, so every test starts with one message and
// its chips shown.
class ChatScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        chat = new UserChatViewController();
        auto* stack = new NavigationController();
        stack->setViewControllers({chat}, false);
        window.resize(390, 844);
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return chat->messages().size() == 1; }));
    }

    // Looks the chip up by exact title among the views the option list holds now, and answers
    // nullptr when none matches, which the tests stop on with ASSERT_NE before clicking.
    InputOptionView* chip(const QString& title) const
    {
        for (InputOptionView* option : chat->inputOptionsView()->optionViews())
            if (option->optionTitle() == title)
                return option;
        return nullptr;
    }

    Window window;
    UserChatViewController* chat = nullptr;
};

TEST_F(ChatScreen, AChipBecomesAMessageThenTheDevelopersTypeAndAnswer)
{
    // With one message in the list, first() is the opening one; after each send the assertions
    // read first() as the newest message.
    EXPECT_TRUE(chat->messages().first().incomeMessage) << "the developers speak first";
    ASSERT_EQ(chat->inputOptionsView()->optionViews().size(), 7);
    for (const char* scheme : {"default", "whiteScheme"}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        QTest::qWait(50);
        window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("chat-%1.png").arg(QString::fromLatin1(scheme))));
    }

    InputOptionView* first = chip(QStringLiteral("1Some title"));
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton);
    // The click adds the chip's title as a message at once, with no wait, and the typing indicator
    // is not on yet.
    ASSERT_EQ(chat->messages().size(), 2);
    EXPECT_FALSE(chat->messages().first().incomeMessage);
    EXPECT_EQ(chat->messages().first().messageString, QStringLiteral("1Some title"));
    EXPECT_TRUE(chat->inputOptionsView()->isHidden()) << "the chips go while the developers answer";
    EXPECT_FALSE(chat->developerIsTyping());

    // Typing starts on a later turn of the event loop and shows as the three-dot text while the
    // count stays at 2.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chat->developerIsTyping(); }));
    EXPECT_EQ(chat->messages().size(), 2) << "typing comes before the answer";
    EXPECT_EQ(chat->conversationView()->shownTexts().last(), QStringLiteral("\u2022 \u2022 \u2022"));

    // The answer replaces the indicator: a third message, incoming, with the developers' fixed
    // text, and the chips come back.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chat->messages().size() == 3; }));
    EXPECT_FALSE(chat->developerIsTyping());
    EXPECT_TRUE(chat->messages().first().incomeMessage);
    EXPECT_EQ(chat->messages().first().messageString, UserChatViewController::developerMessage());
    EXPECT_FALSE(chat->inputOptionsView()->isHidden());
    // Without this turn the old chips, deleted later, would still be children and the findChildren
    // count below would be above 7.
    QTest::qWait(0);  // the previous chips are deleted on the event loop
    EXPECT_EQ(chat->inputOptionsView()->optionViews().size(), 7);
    EXPECT_EQ(chat->inputOptionsView()->findChildren<InputOptionView*>().size(), 7) << "no chips stacked from earlier answers";
    window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("chat-answered.png")));
}

// Other opens the text field instead of sending; Return on an empty field sends nothing, and a
// non-empty text is sent as a message and cleared from the field.
TEST_F(ChatScreen, OtherOpensTheTextFieldAndReturnSendsOnlyText)
{
    InputOptionView* other = chip(QStringLiteral("Other"));
    ASSERT_NE(other, nullptr);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(chat->textEntryContainer()->isHidden());
    EXPECT_TRUE(chat->inputOptionsView()->isHidden());
    EXPECT_EQ(chat->messages().size(), 1);

    QTest::keyClick(chat->tfTypeInput(), Qt::Key_Return);
    EXPECT_EQ(chat->messages().size(), 1) << "an empty text sends nothing";
    QTest::keyClicks(chat->tfTypeInput(), QStringLiteral("My fan is loud"));
    QTest::keyClick(chat->tfTypeInput(), Qt::Key_Return);
    ASSERT_EQ(chat->messages().size(), 2);
    EXPECT_EQ(chat->messages().first().messageString, QStringLiteral("My fan is loud"));
    EXPECT_TRUE(chat->tfTypeInput()->text().isEmpty());
    // Waiting for the third message shows that a typed text gets the same answer as a chip.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chat->messages().size() == 3; }));
}

TEST_F(ChatScreen, ASecondAppearanceWithNothingSaidPutsTheNoteOnTheOtherSide)
{
    // Called with no user message sent, the new note is outgoing (incomeMessage false), unlike the
    // incoming reply after a chip.
    chat->showDeveloperReply();
    ASSERT_EQ(chat->messages().size(), 2);
    EXPECT_FALSE(chat->messages().first().incomeMessage);
}

TEST(ChatInputOptions, RegularChipsFirstShortestFirstAndPairsOnlyWhenBothAreNarrow)
{
    ChatUserInputOptionsView options;
    options.resize(390, 400);
    auto make = [](const QString& title, InputOptionType type) {
        auto* chip = new InputOptionView();
        chip->setInputType(type);
        chip->setOptionTitle(title);
        return chip;
    };
    InputOptionView* other = make(QStringLiteral("Other"), InputOptionType::other);
    InputOptionView* longOne = make(QStringLiteral("A rather long answer that fills its row"), InputOptionType::regular);
    InputOptionView* a = make(QStringLiteral("Yes"), InputOptionType::regular);
    InputOptionView* b = make(QStringLiteral("No!"), InputOptionType::regular);
    options.setOptionViews({other, longOne, a, b});
    // setOptionViews reorders: regular chips by title length, the other chip last; "Yes" and "No!"
    // both have three characters, so they keep their given order, a before b.
    EXPECT_EQ(options.optionViews(), (QList<InputOptionView*>{a, b, longOne, other})) << "stable by length, other last";
    // In a 390-wide view the expected layout has a 10 px top gap and 16 px side insets: "Yes"
    // starts at x 16 and "No!" ends at x 374 on the same row.
    EXPECT_EQ(a->y(), 10);
    EXPECT_EQ(b->y(), a->y()) << "two narrow chips share a row";
    EXPECT_EQ(a->x(), 16);
    EXPECT_EQ(b->geometry().right() + 1, 390 - 16);
    // The long chip gets a row to itself, 390 − 32 = 358 wide, 10 px below the pair's bottom edge.
    EXPECT_EQ(longOne->y(), a->geometry().bottom() + 1 + 10);
    EXPECT_EQ(longOne->width(), 390 - 32);
    EXPECT_GT(other->y(), longOne->y());
    // contentHeight ends 10 px below the last chip, the other one.
    EXPECT_EQ(options.contentHeight(), other->geometry().bottom() + 1 + 10);

    options.setOptionViews({make(QStringLiteral("Again"), InputOptionType::regular)});
    // After the deferred deletes run, only the new chip is a child, so replaced chips are deleted
    // rather than left in the view.
    QTest::qWait(0);
    EXPECT_EQ(options.findChildren<InputOptionView*>().size(), 1);
}

TEST(ChatBubble, TheTailSitsOnTheSenderSide)
{
    // For a 200×60 bubble the probes sit 12 px in from the left or right edge and 2 px above the
    // bottom: true gives the developers' shape, filled at the bottom-left, false the user's,
    // filled at the bottom-right.
    const QSizeF size(200, 60);
    const QPainterPath developer = ChatBubbleView::bubblePath(size, true);
    const QPainterPath user = ChatBubbleView::bubblePath(size, false);
    // Bottom-left corner: the developers' tail reaches it, the user's bubble is rounded there.
    EXPECT_TRUE(developer.contains(QPointF(12, 58)));
    EXPECT_FALSE(user.contains(QPointF(12, 58)));
    EXPECT_TRUE(user.contains(QPointF(188, 58)));
    EXPECT_FALSE(developer.contains(QPointF(188, 58)));
    EXPECT_EQ(ChatBubbleView().bubbleColor(), QColor(Qt::black));
}

}  // namespace
