// Every stop Tab reaches in a window shows where the focus is, also a control no screen made
// keyboard-ready (a scroll area takes the focus on its own), and such a control keeps its keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "platform/views/KeyboardActivation.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "support/TestSupport.h"

namespace {

/// A long text page above a name field and a button, as an onboarding step or a help page.
class TextPageScreen : public ViewController {
public:
    QScrollArea* page = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;

protected:
    void loadView() override
    {
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        page = new QScrollArea(root);
        page->setWidgetResizable(true);
        auto* text = new QLabel(QStringLiteral("A long read.\n").repeated(200));
        page->setWidget(text);
        field = new QLineEdit(root);
        button = new QPushButton(QStringLiteral("Continue"), root);
        button->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(page, 1);
        column->addWidget(field);
        column->addWidget(button);
        setView(root);
    }
};

struct TabStopRing : testing::Test {
    TabStopRing()
    {
        window.resize(390, 844);
        window.setRootViewController(screen);
    }
    /// Shows the window and waits until it is the active one.
    bool showActive()
    {
        window.makeKeyAndVisible();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    Window window;
    TextPageScreen* screen = new TextPageScreen;
};

}  // namespace

TEST_F(TabStopRing, EveryStopButATextFieldShowsItsRingAndAScrollAreaStillScrollsWithTheKeys)
{
    ASSERT_TRUE(showActive());

    // The window turning active puts the focus on its first stop, the page: its ring shows
    // before any key is pressed.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == screen->page; }));
    EXPECT_TRUE(KeyboardActivation::isFocusRingShown(screen->page)) << "the first stop shows where the focus is";

    QList<QWidget*> reached;
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        reached << stop;
        if (stop == screen->field)
            EXPECT_FALSE(KeyboardActivation::isFocusRingShown(stop)) << "a text field shows its cursor instead";
        else
            EXPECT_TRUE(KeyboardActivation::isFocusRingShown(stop)) << stop->metaObject()->className() << " shows no ring";
    }
    ASSERT_EQ(reached, (QList<QWidget*>{screen->field, screen->button, screen->page})) << "Tab goes in reading order";
    EXPECT_FALSE(KeyboardActivation::isFocusRingShown(screen->button)) << "the ring leaves the control the focus left";

    QScrollBar* bar = screen->page->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QTest::keyClick(screen->page, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0) << "the page's own keys still scroll it";
}

TEST_F(TabStopRing, AClickThatGivesTheFocusShowsNoRing)
{
    screen->field->setFocus(Qt::OtherFocusReason);  // the page is first reached by the click
    ASSERT_TRUE(showActive());
    ASSERT_EQ(QApplication::focusWidget(), screen->field);

    QTest::mousePress(screen->page->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), screen->page);
    EXPECT_FALSE(KeyboardActivation::isFocusRingShown(screen->page)) << "a click shows where it landed by itself";
    QTest::mouseRelease(screen->page->viewport(), Qt::LeftButton);
}
