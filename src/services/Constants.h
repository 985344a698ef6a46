/*
 * Key names used by more than one component, so that the writer and the reader of a stored value
 * agree on its key.
 */
#pragma once

/// Names of user-defaults keys shared between components.
namespace Constants::UserDefaults {
inline constexpr auto iconsAndGaugesWasShown = "onboarding.iconsAndGaugesWasShown";
inline constexpr auto micProfilesOnboardingShown = "onboarding.micProfilesOnboardingShown";
inline constexpr auto loudOnWatchOnboardingShown = "onboarding.loudOnWatchOnboardingShown";
inline constexpr auto appIconSelected = "onboarding.appIconSelected";
// AppSettingsState writes 200 here while the arrow gauge is chosen and puts the user's saved time
// back when another gauge is chosen.
inline constexpr auto responseTimeInMilliseconds = "RESPONSE_TIME_IN_MILLISECONDS";
inline constexpr auto privacyPolicyAccepted = "PRIVACY_POLICY_ACCCEPTED";
inline constexpr auto pushRequestSkipped = "push_request_skipped";
}  // namespace Constants::UserDefaults
