// The camera opened from the launched application's main screen (its camera tab), closed,
// opened again, and the application ended while it is shown.
#include <gtest/gtest.h>

#include <memory>

#include <QPointer>

#include "startup/AppStartup.h"
#include "shell/snmNavigationTabBar.h"
#include "shell/snmNavigationTabBarItem.h"
#include "meter/snmMainViewController.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/camera/CameraFrameSource.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "records/camera/AVCameraPainter.h"
#include "records/camera/CameraOverlayViewController.h"
#include "support/ScreenTestSupport.h"

using TestSupport::waitUntil;

namespace {

// The camera tab is the first tab bar item whose itemType equals this value; cameraTab below
// compares against it.
constexpr int kCameraTabType = 2;

/// The whole application launched onboarded, over the synthetic camera.
class LaunchedAppWithCamera {
public:
    // Every factory and setting is installed before AppStartup::launch, so the application starts
    // with the synthetic camera, a location source factory that yields nothing, the onboarding
    // flow marked finished and notifications denied.
    LaunchedAppWithCamera()
    {
        LocationManager::setSourceFactory([](QObject*) { return nullptr; });
        CameraFrameSources::setMaker([] { return std::make_unique<SyntheticFrameSource>(); });
        UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));
        UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
        // `window` owns the window that launch returns, and resetting it is what ends the
        // application at the end of the test.
        window.reset(AppStartup::launch());
    }

    snmMainViewController* waitForMainScreen() const
    {
        snmMainViewController* screen = nullptr;
        // Polls for up to 30000 until the root is a navigation stack with the main screen on top
        // and no transition is running; `screen` keeps the last value it saw, so a wait that fails
        // can still return a non-null screen.
        waitUntil(
            [&] {
                auto* stack = qobject_cast<NavigationController*>(window->rootViewController());
                screen = stack ? qobject_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
                return screen && ScreenTestSupport::transitionsIdle(*window);
            },
            30000);
        return screen;
    }

    /// The screen presented in front of the main screen's stack; none when nothing is presented.
    ViewController* presented() const
    {
        ViewController* front = nullptr;
        // Follows the presentation chain from the root and keeps the last link, so `front` is the
        // frontmost controller; e.g. root presents A and A presents B gives B, and an empty chain
        // gives nullptr.
        for (ViewController* c = window->rootViewController()->presentedViewController(); c; c = c->presentedViewController())
            front = c;
        return front;
    }

    /// The camera in front, capturing; none when it did not come.
    CameraOverlayViewController* waitForCamera() const
    {
        CameraOverlayViewController* camera = nullptr;
        // The camera counts only once it tops the presented navigation stack, has a painter that
        // is capturing, and the window's transitions are idle, so a half-presented camera is never
        // returned.
        waitUntil([&] {
            auto* stack = qobject_cast<NavigationController*>(presented());
            camera = stack ? qobject_cast<CameraOverlayViewController*>(stack->topViewController()) : nullptr;
            return camera && camera->painter() && camera->painter()->isCapturing() && ScreenTestSupport::transitionsIdle(*window);
        });
        return camera;
    }

    std::unique_ptr<Window> window;
};

snmNavigationTabBarItem* cameraTab(snmMainViewController& screen)
{
    // Scans the bar's items in order and returns the first with the camera type, or nullptr when
    // no item has it.
    for (snmNavigationTabBarItem* item : screen.navigationTabBar()->tabBarItems())
        if (item->itemType() == kCameraTabType)
            return item;
    return nullptr;
}

/// Whether the camera is still shown when the application ends.
class CameraFromMainScreen : public testing::TestWithParam<bool> {};

TEST_P(CameraFromMainScreen, OpensFromTheCameraTabClosesAndTheApplicationEnds)
{
    // True runs the case that reopens the camera, so it is on screen when the window goes; false
    // ends the application with the camera closed.
    const bool shownAtTheEnd = GetParam();
    LaunchedAppWithCamera app;
    snmMainViewController* screen = app.waitForMainScreen();
    ASSERT_NE(screen, nullptr);
    snmNavigationTabBarItem* tab = cameraTab(*screen);
    ASSERT_NE(tab, nullptr);

    screen->navigationTabBar()->tabBarItemDidTapped(tab, true);
    // Held in a QPointer so the end of the test can see whether the controller was destroyed,
    // rather than keeping a pointer that dangles.
    QPointer<CameraOverlayViewController> camera = app.waitForCamera();
    ASSERT_FALSE(camera.isNull());
    camera->btnCloseAction();
    // Nothing may be presented and transitions must be idle before the second tap, or
    // waitForCamera could pick up the camera that is still on its way out.
    ASSERT_TRUE(waitUntil([&] { return !app.presented() && ScreenTestSupport::transitionsIdle(*app.window); }));
    if (shownAtTheEnd) {
        screen->navigationTabBar()->tabBarItemDidTapped(tab, true);
        camera = app.waitForCamera();
        ASSERT_FALSE(camera.isNull());
    }
    // In the closed case the camera may already be gone, and then painter starts out null as well.
    QPointer<AVCameraPainter> painter = camera ? camera->painter() : nullptr;

    // Destroying the window ends the application.
    app.window.reset();  // the application ends
    // Deletions queued with deleteLater run here, so the null checks below also cover objects
    // whose destruction was deferred.
    ScreenTestSupport::flushDeferredDeletes();
    EXPECT_TRUE(camera.isNull()) << "the camera goes with the window, before the shared services";
    EXPECT_TRUE(painter.isNull());
}

// The name generator gives the two instances readable suffixes instead of parameter indices.
INSTANTIATE_TEST_SUITE_P(ClosedOrShown, CameraFromMainScreen, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ShownAtTheEnd" : "ClosedAtTheEnd"; });

}  // namespace
