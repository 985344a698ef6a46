#include "records/camera/CameraAudioTap.h"

#include <algorithm>

#include "platform/camera/MovieWriter.h"

namespace {
constexpr size_t kCameraAudioTapMaxFrames = 8192;
}  // namespace

CameraAudioTap::CameraAudioTap(MovieWriter& writer) : writer_(writer), firstChannel_(kCameraAudioTapMaxFrames) {}

void CameraAudioTap::didRenderAudioSampleBuffer(const AudioSlice& sampleBuffer)
{
    // Pictures are stamped with their capture time, so sound is too: by its delivery it would
    // lead them by the audio server's capture latency.
    const int64_t capturedNs = sampleBuffer.captureTimeNs != 0 ? sampleBuffer.captureTimeNs : sampleBuffer.hostTimeNs;
    if (sampleBuffer.channelCount <= 1) {
        writer_.appendAudio(sampleBuffer.samples, sampleBuffer.frameCount, sampleBuffer.sampleTime, capturedNs);
        return;
    }
    const uint32_t frames = std::min<uint32_t>(sampleBuffer.frameCount, uint32_t(firstChannel_.size()));
    for (uint32_t i = 0; i < frames; ++i)
        firstChannel_[i] = sampleBuffer.samples[size_t(i) * sampleBuffer.channelCount];
    writer_.appendAudio(firstChannel_.data(), frames, sampleBuffer.sampleTime, capturedNs);
}
