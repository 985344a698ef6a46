#pragma once

/// Registers the scenes of the hearing-test flow in the storyboard "HearTest" (the first-time
/// flow container, the intro and preparation steps, the quiet-place check, the ear tests) and
/// the segues that join them. Main thread, once at start-up.
namespace HearTestFlowScenes {

// Scenes reached by segue only.
inline constexpr auto kConnectEarphonesScene = "connectEarphones";
inline constexpr auto kChooseHeadphonesTypeScene = "chooseHeadphonesType";
inline constexpr auto kChooseInEarTypeScene = "chooseInEarType";
inline constexpr auto kChooseAppleHeadphonesScene = "chooseAppleHeadphones";
inline constexpr auto kSetOtherHeadphonesScene = "setOtherHeadphones";
inline constexpr auto kSetVolumeScene = "setVolume";
inline constexpr auto kShortTutorialScene = "shortTutorial";

void registerScenes();

}  // namespace HearTestFlowScenes
