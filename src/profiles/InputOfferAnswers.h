#pragma once
#include <QString>

#include <memory>
#include <optional>

class InputProfile;

/// The answers the user gave to the new-input offer, one per input (by port identifier), kept
/// under the user-defaults key "inputOfferAnswers" so that an input is asked about once and
/// its answer is applied on its own whenever it comes back: the built-in microphone's profile,
/// or a profile named by its identifier (the user's profiles) or by its name (factory
/// profiles, whose identifiers last one run only).
/// Main thread only.
namespace InputOfferAnswers {

inline const QString kStoreKey = QStringLiteral("inputOfferAnswers");

/// The user kept the built-in microphone's profile for the input `portId`.
void rememberBuiltIn(const QString& portId);
/// The user applied (or made) `profile` for the input `portId`.
void rememberProfile(const QString& portId, const InputProfile& profile);

/// What to apply for the input `portId`: nothing when it was never answered (ask); otherwise
/// the profile the answer names now (the built-in microphone's default profile for that answer,
/// nullptr when there is none). An answer whose profile has been deleted is forgotten, so the
/// input is asked about again.
std::optional<std::shared_ptr<InputProfile>> recall(const QString& portId);

}  // namespace InputOfferAnswers
