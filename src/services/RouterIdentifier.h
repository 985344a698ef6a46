#pragma once
#include <QString>

/// The router identifier: the small integer that notifications and links carry to say which
/// screen they lead to, with the type string that events and logs use and the localisation
/// prefix of the local-notification texts of that type. Any thread.
namespace RouterIdentifier {

inline constexpr int hearingTest = 1;
inline constexpr int dosimeter = 2;
inline constexpr int hearingTestResult = 3;  ///< "hearing_test" without a route
inline constexpr int spectrum = 5;
inline constexpr int immediateDosimeter = 6;
inline constexpr int article = 7;
inline constexpr int hearingTestReminder = 8;
inline constexpr int none = 9;
inline constexpr int videoOverlay = 10;

/// The user-info key under which notifications carry the identifier (an integer number).
inline constexpr auto kRouterIdUserInfoKey = "kRouterIdUserInfoKey";
/// The user-info key of the remote (analytics) identifier of a notification.
inline constexpr auto kAmplitudeIdUserInfoKey = "kAmplitudeIdUserInfoKey";
/// The user-info key of an article notification's address.
inline constexpr auto kUrlUserInfoKey = "url";

/// "hearing_test", "dosimeter", "spectrum", "immediate_dosimeter", "article",
/// "hearing_test_reminder", "video_overlay"; "none" for every other value.
QString typeString(int routerId);
/// "first_start_notification.spectrum." and the like; empty for identifiers without texts.
QString localisationPrefix(int routerId);

}  // namespace RouterIdentifier
