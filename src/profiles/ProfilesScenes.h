#pragma once
#include <QString>

#include <memory>

class InputProfile;
class ViewController;

/// The profile screens as scenes of the "AppSettings" storyboard: the profiles list
/// ("inputProfilesTable"), the same list at the root of a navigation stack of its own
/// ("inputProfilesContainer", the storyboard's initial scene, which a tab item embeds: its
/// bar carries the list's title and add button, and its stack takes the setup screen), and the
/// profile setup ("microphoneProfileSetup"); and the global calibration screen
/// (FeatureScreens::kCalibration), which the settings list opens while the profiles are off.
/// Main thread only.
namespace ProfilesScenes {

inline const QString storyboard = QStringLiteral("AppSettings");
inline const QString profilesTable = QStringLiteral("inputProfilesTable");
inline const QString profilesContainer = QStringLiteral("inputProfilesContainer");
inline const QString profileSetup = QStringLiteral("microphoneProfileSetup");

/// Registers the scenes; start-up calls it.
void registerScenes();

/// Opens the profiles list on `from`'s navigation stack (animated) after reporting
/// "profiles_table_opening" with {"source": `source`}.
void openInputsView(ViewController* from, const QString& source);

/// Opens the setup screen of `profile` on `from`'s navigation stack (animated); nothing when
/// `from` is in no navigation stack.
void pushProfileSetup(ViewController* from, const std::shared_ptr<InputProfile>& profile);

}  // namespace ProfilesScenes
