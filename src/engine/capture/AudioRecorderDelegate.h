#pragma once
#include "platform/audio/AudioSlice.h"

// Receiver of every raw microphone slice (before DC removal) while a video is recorded: the
// video camera's movie writer (records subsystem) sets itself on the capture controller.
//
// didRenderAudioSampleBuffer runs on the PulseAudio thread for every slice: 44100 Hz, mono,
// float; the presentation time is the slice's hostTimeNs, each sample lasts 1/44100 s. It must
// return at once, copy what it keeps into storage it prepared, and never allocate, lock or log.
class AudioRecorderDelegate {
public:
    virtual ~AudioRecorderDelegate() = default;
    virtual void didRenderAudioSampleBuffer(const AudioSlice& sampleBuffer) { (void)sampleBuffer; }
};
