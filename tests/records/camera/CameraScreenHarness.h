/*
 * Builds the camera scene in a window of its own for the camera screen tests. The constructors
 * install the frame source maker, a location factory that yields no source and the chosen device
 * profile, and then register the application's components. open() instantiates the video overlay
 * scene, makes it the window's root and waits for the camera controller to appear. The wait
 * helpers and shareScreen read through `navigation` and `camera`, which are set by open(), so they
 * must only be called after open() has succeeded.
 */
#pragma once
// The camera scene presented in a window of its own over the synthetic camera, for the screen
// tests of this folder.
#include <QString>

#include <memory>

#include "startup/AppStartup.h"
#include "platform/device/DeviceProfile.h"
#include "engine/recorder/RecorderWrapper.h"
#include "engine/recorder/snmRecorder.h"
#include "shell/FeatureScreens.h"
#include "platform/camera/CameraFrameSource.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "platform/location/LocationManager.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "records/camera/AVCameraPainter.h"
#include "records/camera/AVFrameDrawer.h"
#include "records/camera/CameraOverlayViewController.h"
#include "records/camera/snmOverlayShareViewController.h"
#include "support/ScreenTestSupport.h"

namespace CameraTest {

/// The camera scene presented in a window of `device`, over the synthetic camera (or none).
class CameraScreenHarness {
public:
    // Delegates to the maker constructor with a maker that returns a SyntheticFrameSource, or
    // nullptr when withCamera is false; the tests use nullptr to stand for a device without a
    // camera.
    explicit CameraScreenHarness(const QString& device = QStringLiteral("iPhone 12"), bool withCamera = true)
        : CameraScreenHarness(device, [withCamera]() -> std::unique_ptr<CameraFrameSource> {
              if (!withCamera)
                  return nullptr;
              return std::make_unique<SyntheticFrameSource>();
          })
    {
    }

    /// Over the cameras `maker` makes.
    CameraScreenHarness(const QString& device, CameraFrameSources::Maker maker)
    {
        // Everything is installed before registerComponents and before open(), so the scene is
        // built over this maker and this profile.
        LocationManager::setSourceFactory([](QObject*) { return nullptr; });
        CameraFrameSources::setMaker(std::move(maker));
        DeviceProfile::setCurrent(DeviceProfile::preset(device));
        AppStartup::registerComponents();
    }

    bool open()
    {
        window = std::make_unique<Window>();
        // The window takes the chosen preset's main screen bounds, so the pictures differ from one
        // device to another.
        window->resize(DeviceProfile::current().mainScreenBounds().toSize());
        ViewController* scene = FeatureScreens::instantiate(FeatureScreens::kVideoOverlay);
        navigation = qobject_cast<NavigationController*>(scene);
        // When the scene is not a navigation controller, open() fails and `camera` stays nullptr.
        if (!navigation)
            return false;
        camera = qobject_cast<CameraOverlayViewController*>(navigation->topViewController());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Succeeds only if a camera controller tops the stack and reaches the Appeared state
        // before waitUntil gives up.
        return camera && TestSupport::waitUntil([&] { return camera->appearanceState() == ViewController::AppearanceState::Appeared; });
    }

    /// Readings the overlay shows in pictures: the meter's statistics with a few levels.
    static void seedReadings()
    {
        // Stops the wrapper's recording first, then sets each of the six levels as the calibrated
        // value and reads it once, in the order listed.
        RecorderWrapper::recorderObject().stopRecording();
        snmRecorder& recorder = snmRecorder::sharedInstance();
        for (int level : {58, 64, 81, 70, 66, 72}) {
            recorder.setCalibratedValue(level);
            recorder.getReadings();
        }
    }

    bool waitForOverlayRepaint()
    {
        const uint64_t before = camera->painter()->overlay()->repaintCount();
        // Needs at least two repaints after the count taken now; e.g. a count of 5 returns once it
        // reaches 7.
        return TestSupport::waitUntil([&] { return camera->painter()->overlay()->repaintCount() > before + 1; });
    }

    snmOverlayShareViewController* shareScreen() const
    {
        // Returns nullptr whenever anything other than the share screen is on top, for example the
        // camera itself.
        return qobject_cast<snmOverlayShareViewController*>(navigation->topViewController());
    }

    bool waitForShareScreen()
    {
        return TestSupport::waitUntil([&] { return shareScreen() && ScreenTestSupport::transitionsIdle(*window); });
    }

    std::unique_ptr<Window> window;
    // `navigation` and `camera` do not own anything; the controllers belong to the tree rooted in
    // `window`.
    NavigationController* navigation = nullptr;
    CameraOverlayViewController* camera = nullptr;
};

}  // namespace CameraTest
