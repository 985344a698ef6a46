#pragma once

/// Registers the onboarding scenes: the launch splash ("animatedSplash" of "FakeSplashScreen"),
/// the steps of "OnboardingSteps", "NewOnboarding" and "ProfilesOnboarding", and their segues.
/// The gauge chooser ("selectGaugeViewController") belongs to the main screen's gauges and is
/// registered there. Main thread, at start-up.
namespace OnboardingScenes {
void registerScenes();
}
