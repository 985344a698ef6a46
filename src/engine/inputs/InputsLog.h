#pragma once
#include <QLoggingCategory>

// Console lines of the audio-input descriptions and the input tracking service.
Q_DECLARE_LOGGING_CATEGORY(lcInputs)
