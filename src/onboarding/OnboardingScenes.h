#pragma once

/// Registers the onboarding scenes: the launch splash ("animatedSplash" of "FakeSplashScreen"),
/// the steps of "OnboardingSteps" (the gauge chooser "selectGaugeViewController" among them: the
/// main screen and the settings push it too), "NewOnboarding" and "ProfilesOnboarding", and
/// their segues. Main thread, at start-up.
namespace OnboardingScenes {
void registerScenes();
}
