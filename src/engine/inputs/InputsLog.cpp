/*
 * Defines the logging category that the input descriptions and service write to.
 */
#include "engine/inputs/InputsLog.h"

Q_LOGGING_CATEGORY(lcInputs, "sonarium.inputs")
