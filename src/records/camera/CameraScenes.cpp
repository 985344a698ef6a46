/*
 * Registers the camera storyboard's three scenes, makes the navigation scene its initial one and
 * adds the push segue from the camera screen to the share screen. The navigation factory asks the
 * storyboard for the camera screen instead of constructing it.
 */
#include "records/camera/CameraScenes.h"

#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "records/camera/CameraOverlayViewController.h"
#include "records/camera/snmOverlayShareViewController.h"
#include "shell/FeatureScreens.h"

namespace {
const QString kCameraStoryboard = FeatureScreens::storyboardName(FeatureScreens::kVideoOverlay);
const QString kCameraNavigationScene = QStringLiteral("VideoOverlayNavigation");
const QString kCameraScreenScene = QStringLiteral("CameraOverlayViewController");
const QString kCameraShareScene = QStringLiteral("snmOverlayShareViewController");
}  // namespace

void CameraScenes::registerScenes()
{
    Storyboard::registerScene(kCameraStoryboard, kCameraScreenScene, [] { return new CameraOverlayViewController(); });
    Storyboard::registerScene(kCameraStoryboard, kCameraShareScene, [] { return new snmOverlayShareViewController(); });
    Storyboard::registerScene(kCameraStoryboard, kCameraNavigationScene, []() -> ViewController* {
        // The camera screen comes from the storyboard so that its segues are known.
        const std::optional<Storyboard> storyboard = Storyboard::storyboardWithName(kCameraStoryboard);
        // If the storyboard is missing or instantiation fails, the result is nullptr, and the
        // navigation scene then yields nullptr too.
        ViewController* camera = storyboard ? storyboard->instantiateViewControllerWithIdentifier(kCameraScreenScene) : nullptr;
        if (!camera)
            return nullptr;
        auto* navigation = new NavigationController(camera);
        navigation->setNavigationBarHidden(true);
        // With the bar hidden and full-screen presentation, the camera screen gets the whole
        // display.
        navigation->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
        return navigation;
    });
    Storyboard::setInitialScene(kCameraStoryboard, kCameraNavigationScene);
    // A push segue needs a navigation stack, which the initial scene supplies around the camera
    // screen.
    Storyboard::registerSegue(kCameraStoryboard, kCameraScreenScene, QStringLiteral("itemSharing"), kCameraShareScene, SegueKind::Push);
}
