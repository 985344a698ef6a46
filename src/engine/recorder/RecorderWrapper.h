#pragma once
#include "engine/recorder/RecorderProtocol.h"
#include "engine/recorder/snmRecorder.h"

/// Bridge to the shared measurement controller as RecorderProtocol. The first use must come
/// from the main thread; calibratedValue() then works from any thread.
class RecorderWrapper {
public:
    RecorderWrapper() = delete;
    static RecorderProtocol& recorderObject() { return snmRecorder::sharedInstance(); }
    static int calibratedValue() { return snmRecorder::sharedInstance().calibratedValue(); }
};
