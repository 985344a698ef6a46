#include "records/camera/CameraAudioTap.h"

#include <algorithm>

#include "platform/camera/MovieWriter.h"

namespace {
constexpr size_t kCameraAudioTapMaxFrames = 8192;
}  // namespace

CameraAudioTap::CameraAudioTap(MovieWriter& writer) : writer_(writer), firstChannel_(kCameraAudioTapMaxFrames) {}

void CameraAudioTap::didRenderAudioSampleBuffer(const AudioSlice& sampleBuffer)
{
    // Pictures are stamped at their capture plus their source's quickest hand-over, so sound is
    // too: stamped at its bare capture it would lead them by the camera's delay.
    const int64_t presentationUs =
        sampleBuffer.captureTimeNs != 0 ? sampleBuffer.captureTimeNs / 1000 : FrameCaptureClock::kNoPresentationTime;
    const int64_t capturedNs = clock_.captureTimeNs(presentationUs, sampleBuffer.hostTimeNs);
    if (sampleBuffer.channelCount <= 1) {
        writer_.appendAudio(sampleBuffer.samples, sampleBuffer.frameCount, sampleBuffer.sampleTime, capturedNs);
        return;
    }
    const uint32_t frames = std::min<uint32_t>(sampleBuffer.frameCount, uint32_t(firstChannel_.size()));
    for (uint32_t i = 0; i < frames; ++i)
        firstChannel_[i] = sampleBuffer.samples[size_t(i) * sampleBuffer.channelCount];
    writer_.appendAudio(firstChannel_.data(), frames, sampleBuffer.sampleTime, capturedNs);
}
