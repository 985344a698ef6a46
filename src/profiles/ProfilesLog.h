#pragma once
#include <QLoggingCategory>

// Console lines of the microphone profiles: their store, service and screens.
Q_DECLARE_LOGGING_CATEGORY(lcProfiles)
