#pragma once
#include <QString>

#include "platform/views/Storyboard.h"

/// The storyboard "HearTest" that the flow, the after-test steps and the result screens share:
/// its name, and how a scene or a push segue joins it. Main thread, at start-up.
namespace HearTestStoryboard {

inline constexpr auto kName = "HearTest";

inline void registerScene(const char* identifier, Storyboard::SceneFactory factory)
{
    Storyboard::registerScene(QString::fromLatin1(kName), QString::fromLatin1(identifier), std::move(factory));
}

inline void registerPushSegue(const char* source, const char* segue, const char* destination)
{
    Storyboard::registerSegue(QString::fromLatin1(kName), QString::fromLatin1(source), QString::fromLatin1(segue),
                              QString::fromLatin1(destination), SegueKind::Push);
}

}  // namespace HearTestStoryboard
