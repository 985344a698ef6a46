#pragma once

/// Registers the camera overlay's scenes: the storyboard "VideoOverlay" whose initial scene is a
/// navigation stack with the camera screen, and its segue "itemSharing" (push) to the share
/// screen. Main thread, at start-up.
namespace CameraScenes {
void registerScenes();
}
