#pragma once
#include <QString>

#include "shell/FeatureScreens.h"

/// The dosimeter's scenes, which the main screen's dosimeter tab and the settings list open by
/// name: FeatureScreens::kDosimeter. Every screen built from it
/// shows the one shared dose store (MockDecibelService), which it also makes the measurement
/// controller's dose receiver, and has its own NotificationService for the alert settings.
/// Main thread, at start-up.
namespace DosimeterScenes {

inline const QString kStoryboard = QString::fromLatin1(FeatureScreens::kDosimeter.storyboard);
inline const QString kDosimeterScene = QString::fromLatin1(FeatureScreens::kDosimeter.identifier);

void registerScenes();

}  // namespace DosimeterScenes
