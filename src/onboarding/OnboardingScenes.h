#pragma once

/// Registers the onboarding scenes: the launch splash ("animatedSplash" of "FakeSplashScreen").
/// Main thread, at start-up.
namespace OnboardingScenes {
void registerScenes();
}
