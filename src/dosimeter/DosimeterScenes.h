#pragma once
#include <QString>

/// The dosimeter's scenes, which the main screen's dosimeter tab and the settings list open by
/// name: storyboard "Dosimeter", scene "DecibelmetrViewController". Every screen built from it
/// shows the one shared dose store (MockDecibelService), which it also makes the measurement
/// controller's dose receiver, and has its own NotificationService for the alert settings.
/// Main thread, at start-up.
namespace DosimeterScenes {

inline const QString kStoryboard = QStringLiteral("Dosimeter");
inline const QString kDosimeterScene = QStringLiteral("DecibelmetrViewController");
/// Where the dosimeter help page is registered (by the content scenes).
inline const QString kHelpStoryboard = QStringLiteral("HelpVC");
inline const QString kDosimeterHelpScene = QStringLiteral("dosimeterHelpPage");

void registerScenes();

}  // namespace DosimeterScenes
