#pragma once
#include "engine/recorder/snmRecorder.h"

/// Bridge to the shared measurement controller. Main thread (first use).
class snmRecorderWrapper {
public:
    snmRecorderWrapper() = delete;
    static snmRecorder& getRecorder() { return snmRecorder::sharedInstance(); }
};
