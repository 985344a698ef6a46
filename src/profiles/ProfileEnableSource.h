#pragma once
#include <QString>

/// Why a profile is applied: the source string every InputProfilesService::enableProfile()
/// call carries into the "user_select_profile" analytics event.
namespace ProfileEnableSource {
inline const QString initial = QStringLiteral("initial");
inline const QString newDevicePopup = QStringLiteral("popup");
inline const QString routeDisconnect = QStringLiteral("on_route_disconnect");
inline const QString selectedFromTable = QStringLiteral("selected_by_user.from_table");
inline const QString profileSetupSave = QStringLiteral("mic_profile_setup.save");
inline const QString profileSetup = QStringLiteral("mic_profile_setup");
inline const QString profileSetupDisappear = QStringLiteral("mic_profile_setup.disappear");
/// The service's own re-application when profiles are switched back on.
inline const QString ignoreProfileDisabling = QStringLiteral("ignore_profile_disabling");
}  // namespace ProfileEnableSource
