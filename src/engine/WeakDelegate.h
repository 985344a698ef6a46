#pragma once
// One weak delegate reference serves the whole application.
#include "platform/views/WeakDelegate.h"
