#pragma once
#include <cstdint>

#include "platform/audio/AudioSlice.h"

// Receiver of every analysed microphone slice (after DC removal): the sound-type caption
// provider of the meter screen hands the samples to its classifier on its own queue.
//
// didGetBufferList runs on the PulseAudio thread with the slice, its frame count and its
// sample time. It must return at once and never allocate, lock or log.
class SoundTypeCallbackDelegate {
public:
    virtual ~SoundTypeCallbackDelegate() = default;
    virtual void didGetBufferList(const AudioSlice& bufferList, uint32_t frameNumber, uint64_t timestamp) = 0;
};
