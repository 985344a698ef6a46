/*
 * Checks that a window playing a simulated device takes that device's size and safe-area insets,
 * and that turning the device resizes the window only when the front screen allows the new
 * orientation. The RotatingWindow fixture sets the profile, binds the device window, installs the
 * rotation actions, sets the root screen and then shows the window. It also counts the
 * orientation-change notifications posted from then on. Further cases cover upside-down turns
 * driven by the motion manager, resizing into tablet or custom profiles, window states that must
 * not change the device, and the menu's quarter-turn arithmetic.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "shell/DeviceMotionManager.h"
#include "platform/device/DeviceOrientation.h"
#include "platform/device/DeviceProfile.h"
#include "shell/DeviceRotationMenu.h"
#include "shell/DeviceWindow.h"
#include "platform/device/SafeArea.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "support/TestSupport.h"

namespace {

/// A root screen that allows the orientations it is given.
class OrientedScreen : public ViewController {
public:
    // The window is expected to follow a device turn only into orientations this mask allows, as
    // the portrait-only case shows.
    explicit OrientedScreen(int mask) : mask_(mask) {}
    int supportedInterfaceOrientations() const override { return mask_; }

private:
    int mask_;
};

/// A key window playing `preset` with a root screen allowing `mask`, the rotation entries
/// installed, shown and active.
class RotatingWindow : public testing::Test {
protected:
    // The profile is set before the window is created and bound, so the window starts at that
    // preset's size. The observer is added last, so orientationPosts counts only turns the test
    // itself makes.
    void open(const char* preset, int mask)
    {
        DeviceProfile::setCurrent(DeviceProfile::preset(preset));
        window = std::make_unique<Window>();
        device = DeviceWindow::bind(window.get());
        DeviceRotationMenu::install(window.get());
        window->setRootViewController(new OrientedScreen(mask));
        window->makeKeyAndVisible();
        window->activateWindow();
        NotificationCenter::defaultCenter().addObserver(nullptr, DeviceOrientation::kDidChangeNotification,
                                                        [this](const Notification&) { ++orientationPosts; });
    }

    // Dropping the window here lets a test call TearDown and then open again to get a fresh
    // window, as the resize cases do.
    void TearDown() override { window.reset(); }

    QMargins insets() const { return window->safeAreaInsets(); }

    std::unique_ptr<Window> window;
    DeviceWindow* device = nullptr;
    int orientationPosts = 0;
};

// With no key window the insets are all zero. Once a window is key, its QMargins (left, top,
// right, bottom) come back as top, leading, bottom, trailing, so margins 3, 47, 5, 34 read as 47,
// 3, 34, 5.
TEST(SafeArea, IsZeroWithoutAKeyWindowAndTheKeyWindowsInsetsOtherwise)
{
    EXPECT_EQ(SafeArea::keyWindowInsets(), SafeAreaInsets{});
    Window window;
    window.setSafeAreaInsets(QMargins(3, 47, 5, 34));
    window.makeKeyAndVisible();
    EXPECT_EQ(SafeArea::keyWindowInsets(), (SafeAreaInsets{47, 3, 34, 5}));
    EXPECT_EQ(SafeArea::top(), 47);
    EXPECT_EQ(SafeArea::bottom(), 34);
    EXPECT_EQ(SafeArea::leading(), 3);
    EXPECT_EQ(SafeArea::trailing(), 5);
}

TEST_F(RotatingWindow, GivesTheWindowTheDevicesSizeAndInsets)
{
    // The preset's portrait size becomes the window size, and its top and bottom depths become the
    // top and bottom insets.
    open("iPhone 14 Pro", InterfaceOrientationMask::All);
    EXPECT_EQ(window->size(), QSize(393, 852));
    EXPECT_EQ(insets(), QMargins(0, 59, 0, 34));
    EXPECT_EQ(SafeArea::top(), 59);
}

TEST_F(RotatingWindow, TheShortcutTurnsTheDeviceAndTheInterfaceFollows)
{
    open("iPhone 12", InterfaceOrientationMask::All);
    // Key clicks reach the shortcut only on an active window, so the test waits for activation
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // Ctrl+Left posts one notification and transposes 390 by 844 to 844 by 390. The top depth of
    // 47 moves to both sides and the bottom inset drops to 21.
    QTest::keyClick(window.get(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(DeviceOrientation::current(), UIDeviceOrientation::LandscapeLeft);
    EXPECT_EQ(orientationPosts, 1);
    EXPECT_EQ(window->size(), QSize(844, 390));
    EXPECT_TRUE(DeviceProfile::current().isLandscape());
    EXPECT_EQ(insets(), QMargins(47, 0, 47, 21));  // the cut-out's depth on both sides

    // Ctrl+Right from landscape left returns to portrait with the original size and insets.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(DeviceOrientation::current(), UIDeviceOrientation::Portrait);
    EXPECT_EQ(window->size(), QSize(390, 844));
    EXPECT_EQ(insets(), QMargins(0, 47, 0, 34));
}

TEST_F(RotatingWindow, APortraitScreenInFrontKeepsTheInterfaceWhileTheDeviceTurns)
{
    open("iPhone 8", InterfaceOrientationMask::Portrait);
    // Setting the orientation directly bypasses the menu. The portrait-only mask keeps the window
    // upright even though the device turned.
    DeviceOrientation::setCurrent(UIDeviceOrientation::LandscapeRight);
    EXPECT_EQ(orientationPosts, 1);  // screens still hear about the turn
    EXPECT_EQ(window->size(), QSize(375, 667));
    EXPECT_FALSE(DeviceProfile::current().isLandscape());
}

TEST_F(RotatingWindow, TheMenuOffersBothTurns)
{
    open("iPhone 12", InterfaceOrientationMask::All);
    QStringList entries;
    // The entries are read in order, so index 1 below is Rotate Right.
    for (QAction* action : window->actions())
        entries << action->text() + QLatin1Char(' ') + action->shortcut().toString();
    EXPECT_EQ(entries, (QStringList{"Rotate Left Ctrl+Left", "Rotate Right Ctrl+Right"}));
    // With this policy Qt shows the window's actions as its right-click menu.
    EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);

    // Triggering Rotate Right from portrait gives landscape right and the transposed size.
    window->actions().at(1)->trigger();
    EXPECT_EQ(DeviceOrientation::current(), UIDeviceOrientation::LandscapeRight);
    EXPECT_EQ(window->size(), QSize(844, 390));
}

TEST_F(RotatingWindow, UpsideDownWithAHomeIndicatorTurnsTheWholeWindowAndHidesTheStatusBar)
{
    open("iPhone 12", InterfaceOrientationMask::All);
    // The upside-down behaviour depends on the manager tracking, so the test stops early if it is
    // not.
    DeviceMotionManager motion(true, device);
    ASSERT_TRUE(motion.isTracking());
    std::vector<QMargins> insetsWhenPrepared;
    // Records the insets at the moment the prepare-for-portrait notification arrives, which shows
    // whether it came before or after the turn.
    NotificationCenter::defaultCenter().addObserver(nullptr, DeviceMotionManager::kPrepareForPortrait,
                                                    [&](const Notification&) { insetsWhenPrepared.push_back(insets()); });

    DeviceOrientation::setCurrent(UIDeviceOrientation::PortraitUpsideDown);
    // The upside-down turn completes later, so the test polls until the device window reports it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return device->isTurnedUpsideDown(); }));
    EXPECT_TRUE(window->isStatusBarHidden());
    EXPECT_TRUE(motion.shouldHideStatusBar());
    EXPECT_EQ(window->size(), QSize(390, 844));  // the interface itself never turns upside down
    // Upside down, the window keeps its portrait size but swaps the depths: 34 moves to the top
    // and 47 to the bottom.
    EXPECT_EQ(insets(), QMargins(0, 34, 0, 47));  // home indicator on top, notch at the bottom
    // Exactly one prepare notification is expected, and it carries the upright insets.
    ASSERT_EQ(insetsWhenPrepared.size(), 1u);
    EXPECT_EQ(insetsWhenPrepared[0], QMargins(0, 47, 0, 34));  // posted before the turn

    // Turning back to portrait undoes the turn, shows the status bar again and restores the
    // upright insets.
    DeviceOrientation::setCurrent(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !device->isTurnedUpsideDown(); }));
    EXPECT_FALSE(window->isStatusBarHidden());
    EXPECT_FALSE(motion.shouldHideStatusBar());
    EXPECT_EQ(insets(), QMargins(0, 47, 0, 34));
}

TEST_F(RotatingWindow, UpsideDownWithoutAHomeIndicatorLeavesTheWindowAlone)
{
    open("iPhone 8", InterfaceOrientationMask::All);
    DeviceMotionManager motion(true, device);
    // This preset gives a manager that does not track, so nothing may react to the upside-down
    // turn below.
    EXPECT_FALSE(motion.isTracking());
    DeviceOrientation::setCurrent(UIDeviceOrientation::PortraitUpsideDown);
    // Spinning the loop gives any delayed reaction time to run before the window is checked for
    // still being upright with a 20 top inset and no bottom inset.
    TestSupport::spin(250);
    EXPECT_FALSE(device->isTurnedUpsideDown());
    EXPECT_FALSE(window->isStatusBarHidden());
    EXPECT_EQ(window->size(), QSize(375, 667));
    EXPECT_EQ(insets(), QMargins(0, 20, 0, 0));
}

TEST_F(RotatingWindow, AWindowResizedToATabletTurnsAsThatTablet)
{
    struct Case {
        QSize resizedTo;
        ScreenType type;  // unknown: a size no preset has
    };
    // Two sizes match tablet presets and one matches none. The profile must follow each drag, a
    // left turn must transpose it and a right turn restore it, and it must stay a tablet of the
    // same screen type throughout.
    const Case cases[] = {
        {QSize(834, 1194), ScreenType::iPadPro_11},
        {QSize(1024, 1366), ScreenType::iPadPro_12_9},
        {QSize(900, 1200), ScreenType::unknown},
    };
    open("iPhone 12", InterfaceOrientationMask::All);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resizedTo.width());
        window->resize(c.resizedTo);  // the user drags the window's corner
        // The profile updates some time after the resize, so the loop waits until its bounds equal
        // the new size.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return DeviceProfile::current().mainScreenBounds().toSize() == c.resizedTo; }));
        EXPECT_TRUE(DeviceProfile::current().iPad());
        EXPECT_EQ(DeviceProfile::current().screenType(), c.type);

        QTest::keyClick(window.get(), Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(window->size(), c.resizedTo.transposed()) << "landscape is the same tablet turned";
        EXPECT_TRUE(DeviceProfile::current().iPad());
        EXPECT_TRUE(DeviceProfile::current().isLandscape());
        EXPECT_EQ(DeviceProfile::current().screenType(), c.type);

        QTest::keyClick(window.get(), Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(window->size(), c.resizedTo) << "and back to its portrait size";
        EXPECT_TRUE(DeviceProfile::current().iPad());
        EXPECT_FALSE(DeviceProfile::current().isLandscape());
    }

    // 375 by 667 matches a phone preset again, so the profile and the insets return to that phone.
    window->resize(QSize(375, 667));  // back to a phone's size: a phone again
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !DeviceProfile::current().iPad(); }));
    EXPECT_EQ(DeviceProfile::current().screenType(), ScreenType::iPhones_6_6s_7_8);
    EXPECT_EQ(insets(), QMargins(0, 20, 0, 0)) << "the window takes the insets of the device it now plays";
}

TEST_F(RotatingWindow, OnlyTheUsersResizeChangesTheDevice)
{
    struct SizeCase {
        const char* name;
        std::function<void(Window&)> size;
        bool keepsDevice;
    };
    // Maximising and full screen change the window size but must keep the phone profile and its
    // insets. Only an explicit resize produces the custom device.
    const QList<SizeCase> cases{
        {"maximised", [](Window& w) { w.showMaximized(); }, true},
        {"full screen", [](Window& w) { w.setWindowState(Qt::WindowFullScreen); }, true},
        {"resized by the user", [](Window& w) { w.resize(QSize(900, 1200)); }, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window each time: the window system's answers to one case's state changes
        // arrive late and must not fall into the next.
        TearDown();
        open("iPhone 12", InterfaceOrientationMask::All);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const QSize phone = window->size();
        const QMargins phoneInsets = insets();
        // The custom case checks that the bottom inset becomes zero, which only means something if
        // the phone started with one.
        ASSERT_GT(phoneInsets.bottom(), 0) << "the phone has a home indicator";
        c.size(*window);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window->size() != phone; })) << "the window was sized";
        // A turn of the event loop queued after the resize: whatever the resize set off has run.
        bool turnDone = false;
        QTimer::singleShot(0, [&] { turnDone = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return turnDone; }));
        if (!c.keepsDevice) {
            EXPECT_EQ(DeviceProfile::current().name(), QStringLiteral("Custom")) << "the device has the window's size";
            EXPECT_EQ(insets().bottom(), 0) << "a custom device has no home indicator";
            continue;
        }
        EXPECT_EQ(DeviceProfile::current().name(), QStringLiteral("iPhone 12")) << "the device is not the window's size";
        EXPECT_EQ(insets(), phoneInsets) << "the cut-out stays";

        // Leaving the maximised or full-screen state must return the window to the phone size
        // under the same profile.
        window->setWindowState(Qt::WindowNoState);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window->size() == phone; })) << "a normal window plays the phone again";
        EXPECT_EQ(DeviceProfile::current().name(), QStringLiteral("iPhone 12"));
        EXPECT_EQ(insets(), phoneInsets);
    }
}

TEST(DeviceRotationMenu, QuarterTurnsGoRoundInBothDirections)
{
    using O = UIDeviceOrientation;
    // The fifth entry repeats the first to close the cycle: left turns go portrait, landscape
    // left, upside down, landscape right, portrait, and each right turn undoes the matching left
    // turn.
    const O leftward[] = {O::Portrait, O::LandscapeLeft, O::PortraitUpsideDown, O::LandscapeRight, O::Portrait};
    // Stopping at 3 keeps leftward[i + 1] inside the five entries.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(DeviceRotationMenu::turnedLeft(leftward[i]), leftward[i + 1]) << i;
        EXPECT_EQ(DeviceRotationMenu::turnedRight(leftward[i + 1]), leftward[i]) << i;
    }
    // Face up is outside the cycle, and turning it left lands on landscape left.
    EXPECT_EQ(DeviceRotationMenu::turnedLeft(O::FaceUp), O::LandscapeLeft);
}

}  // namespace
