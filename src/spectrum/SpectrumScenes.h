#pragma once

/// The analyser's scenes: storyboard "Spectrum", initial scene "spectrumSideMenu" (the analyser
/// in front of its side menu). Start-up registers them. Main thread only.
namespace SpectrumScenes {
inline constexpr auto kStoryboard = "Spectrum";
inline constexpr auto kSideMenuScene = "spectrumSideMenu";
void registerScenes();
}  // namespace SpectrumScenes
