#pragma once
#include <QLoggingCategory>

// Log category of the audio layer and the capture controller ("sonarium.audio"). Main thread,
// or any thread that is not the audio thread: the audio thread never logs.
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
