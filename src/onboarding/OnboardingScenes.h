#pragma once

/// Registers the onboarding scenes: the launch splash ("animatedSplash" of "FakeSplashScreen")
/// and the gauge chooser ("selectGaugeViewController" of "OnboardingSteps").
/// Main thread, at start-up.
namespace OnboardingScenes {
void registerScenes();
}
