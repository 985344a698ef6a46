// Taps, long presses and pans recognised from mouse events, and how they share a press with
// the widgets beneath.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "support/MouseDriver.h"
#include "support/TestSupport.h"
#include "platform/views/LongPressGestureRecognizer.h"
#include "platform/views/PanGestureRecognizer.h"
#include "platform/views/TapGestureRecognizer.h"

namespace {

using State = GestureRecognizer::State;

// A shown surface with a plain area and a button inside it.
struct Surface {
    // Parent of area, which is parent of button, so both are deleted with root; root is shown so
    // its children are visible and can take mouse input.
    QWidget root;
    QWidget* area;
    QPushButton* button;

    // The button covers x 100 to 200 and y 100 to 140 in area coordinates, so presses such as (20,
    // 300) land on the plain area and never on the button.
    Surface()
    {
        root.resize(300, 600);
        area = new QWidget(&root);
        area->setGeometry(0, 0, 300, 600);
        button = new QPushButton("Button", area);
        button->setGeometry(100, 100, 100, 40);
        root.show();
    }
};

// Collects the recognizer's state at each emission of action, in order, so a test can compare the
// whole sequence of reports.
class Recorded {
public:
    explicit Recorded(GestureRecognizer* recognizer)
    {
        QObject::connect(recognizer, &GestureRecognizer::action, [this](GestureRecognizer* r) { states.append(r->state()); });
    }
    QList<State> states;
};

// Press and release 80 apart on the driver's clock, with a drift of (2, 3), still make one tap:
// reported once as Ended, after which the recognizer is back to Possible.
TEST(TapGesture, AClickOnThePlainViewIsOneTap)
{
    Surface surface;
    auto* tap = new TapGestureRecognizer(surface.area);
    Recorded recorded(tap);
    MouseDriver mouse(surface.area);
    mouse.press({20, 300}, 0);
    mouse.release({22, 303}, 80);
    EXPECT_EQ(recorded.states, QList<State>{State::Ended});
    EXPECT_EQ(tap->state(), State::Possible);
}

// A 30 point move before release rules the tap out entirely, so not even a Cancelled is reported.
TEST(TapGesture, APressThatWandersOffIsNoTap)
{
    Surface surface;
    auto* tap = new TapGestureRecognizer(surface.area);
    Recorded recorded(tap);
    MouseDriver mouse(surface.area);
    mouse.press({20, 300}, 0);
    mouse.move({20, 330}, 50);
    mouse.release({20, 330}, 80);
    EXPECT_TRUE(recorded.states.isEmpty());
}

TEST(TapGesture, AButtonInsideTheViewKeepsItsClick)
{
    Surface surface;
    auto* tap = new TapGestureRecognizer(surface.area);
    Recorded recorded(tap);
    QSignalSpy clicked(surface.button, &QPushButton::clicked);
    // QTest clicks the button's centre, (150, 120) in area coordinates; the button keeps its click
    // and the tap on its parent reports nothing.
    QTest::mouseClick(surface.button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(recorded.states.isEmpty());
}

// A long press and a tap watching the same area.
class LongPressAndTap : public testing::Test {
protected:
    // Members initialise in declaration order, so surface, and with it area, exists before the
    // recognizers created on area.
    Surface surface;
    Recorded pressStates{new LongPressGestureRecognizer(surface.area)};
    Recorded tapStates{new TapGestureRecognizer(surface.area)};
    MouseDriver mouse{surface.area};
};

TEST_F(LongPressAndTap, HoldingBeginsAndReleasingEnds)
{
    mouse.press({20, 300}, 0);
    // A long press begins only once time has passed while held, so the test waits for Began; the
    // move at 700 and release at 800 then give Changed and Ended.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !pressStates.states.isEmpty(); }));
    mouse.move({25, 305}, 700);
    mouse.release({25, 305}, 800);
    EXPECT_EQ(pressStates.states, (QList<State>{State::Began, State::Changed, State::Ended}));
    EXPECT_TRUE(tapStates.states.isEmpty()) << "the long press wins the press";
}

TEST_F(LongPressAndTap, AShortClickIsATapNotALongPress)
{
    // The release at 100 comes before a long press could begin.
    mouse.press({20, 300}, 0);
    mouse.release({20, 300}, 100);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !tapStates.states.isEmpty(); }));
    TestSupport::spin(700);  // a long press would have begun by now
    EXPECT_TRUE(pressStates.states.isEmpty());
    EXPECT_EQ(tapStates.states, QList<State>{State::Ended});
}

TEST(LongPressGesture, HidingTheViewCancelsTheHeldPress)
{
    Surface surface;
    auto* longPress = new LongPressGestureRecognizer(surface.area);
    Recorded recorded(longPress);
    MouseDriver mouse(surface.area);
    mouse.press({20, 300}, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !recorded.states.isEmpty(); }));
    // Hiding the area while the press is held ends the gesture as Cancelled, with no release sent.
    surface.area->hide();
    EXPECT_EQ(recorded.states, (QList<State>{State::Began, State::Cancelled}));
}

// Translations run from the press at (50, 100): (0, 70) at Began, (0, 100) at Changed and again at
// Ended, as the release adds no movement. Velocity comes from the last move, 30 points between
// times 100 and 200, so 300 points per second.
TEST(PanGesture, ADragReportsTranslationAndVelocity)
{
    Surface surface;
    auto* pan = new PanGestureRecognizer(surface.area);
    QList<QPointF> translations;
    QPointF releaseVelocity;
    Recorded recorded(pan);
    QObject::connect(pan, &GestureRecognizer::action, [&](GestureRecognizer*) {
        translations.append(pan->translationInView(surface.area));
        if (pan->state() == State::Ended)
            releaseVelocity = pan->velocityInView(surface.area);
    });
    MouseDriver mouse(surface.area);
    mouse.press({50, 100}, 0);
    mouse.move({50, 170}, 100);
    mouse.move({50, 200}, 200);
    mouse.release({50, 200}, 200);
    EXPECT_EQ(recorded.states, (QList<State>{State::Began, State::Changed, State::Ended}));
    EXPECT_EQ(translations, (QList<QPointF>{{0, 70}, {0, 100}, {0, 100}}));
    EXPECT_EQ(releaseVelocity, QPointF(0, 300)) << "30 points in the last 100 ms";
}

TEST(PanGesture, ADragThatStartsOnAButtonDoesNotClickIt)
{
    Surface surface;
    new PanGestureRecognizer(surface.area);
    QSignalSpy clicked(surface.button, &QPushButton::clicked);
    MouseDriver mouse(surface.button);
    // In button coordinates: the 30 point move makes a pan, and the release at (10, 20) is still
    // inside the 40 point tall button, yet it neither clicks nor stays down.
    mouse.press({10, 10}, 0);
    mouse.move({10, 40}, 50);
    mouse.release({10, 20}, 100);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(surface.button->isDown());
}

TEST(PanGesture, SettingTheTranslationMovesItsOrigin)
{
    Surface surface;
    auto* pan = new PanGestureRecognizer(surface.area);
    QList<QPointF> translations;
    QObject::connect(pan, &GestureRecognizer::action, [&](GestureRecognizer*) {
        translations.append(pan->translationInView(surface.area));
        // An empty QPointF is (0, 0): each report moves the origin to the current point, so
        // translations are 20, then 5, then 0.
        pan->setTranslation({}, surface.area);
    });
    MouseDriver mouse(surface.area);
    mouse.press({50, 100}, 0);
    mouse.move({50, 120}, 10);
    mouse.move({50, 125}, 20);
    mouse.release({50, 125}, 30);
    EXPECT_EQ(translations, (QList<QPointF>{{0, 20}, {0, 5}, {0, 0}}));
}

}  // namespace
