/*
 * Defines the profiles logging category, "sonarium.profiles", declared in ProfilesLog.h.
 */
#include "profiles/ProfilesLog.h"

Q_LOGGING_CATEGORY(lcProfiles, "sonarium.profiles")
