/*
 * Gives the lcAudio logging category declared in the header its one definition.
 */
#include "platform/audio/AudioLog.h"

Q_LOGGING_CATEGORY(lcAudio, "sonarium.audio")
