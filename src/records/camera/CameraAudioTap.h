#pragma once
#include <memory>
#include <vector>

#include "engine/capture/AudioRecorderDelegate.h"
#include "platform/camera/FrameCaptureClock.h"

class MovieWriter;

/// Hands the meter's own microphone slices to a movie writer while a video is recorded, so the
/// film carries exactly what the meter hears without a second capture. Takes the first channel
/// of each slice (the capture controller's slices are mono), stamped the way the pictures are
/// (FrameCaptureClock): its capture time as the audio server tells it (AudioSlice::captureTimeNs)
/// plus the quickest delivery seen since the tap was made; its delivery time where the server
/// cannot tell.
///
/// Threads: made on the main thread; didRenderAudioSampleBuffer() on the audio thread (no
/// allocation, no lock: it copies into the writer's ring). The writer must outlive the time the
/// tap is set on the capture controller.
class CameraAudioTap : public AudioRecorderDelegate {
public:
    explicit CameraAudioTap(MovieWriter& writer);
    void didRenderAudioSampleBuffer(const AudioSlice& sampleBuffer) override;

private:
    MovieWriter& writer_;
    FrameCaptureClock clock_;  // audio thread only
    std::vector<float> firstChannel_;  // prepared for slices of several channels
};
