/*
 * Renders a tone callback into memory in buffers the size a server would use. renderFrames()
 * zeroes per-channel scratch buffers, lets the callback fill them and appends the result to each
 * channel's history. start() and resume() clear an injected running failure unless a refusal is
 * set, and status() derives Stopped, Playing or Failed from those injected strings.
 */
#include "platform/audio/OfflineToneOutput.h"

#include <algorithm>

OfflineToneOutput::OfflineToneOutput(double sampleRate, int channelCount, uint32_t bufferFrames)
    : sampleRate_(sampleRate),
      channelCount_(channelCount),
      bufferFrames_(bufferFrames),
      rendered_(size_t(channelCount)),
      scratch_(size_t(channelCount), std::vector<float>(bufferFrames))
{
    // The pointers are taken once; the scratch vectors are never resized, so the pointers stay
    // valid.
    for (auto& buffer : scratch_)
        scratchPointers_.push_back(buffer.data());
}

bool OfflineToneOutput::start(QString& error)
{
    if (!refusal_.isEmpty()) {
        error = refusal_;
        return false;
    }
    running_ = true;
    failure_.clear();
    return true;
}

ToneOutputStatus OfflineToneOutput::status() const
{
    if (!running_)
        return {ToneOutputState::Stopped, refusal_.isEmpty() ? ToneOutputFailure::None : refusalKind_, {}};
    if (failure_.isEmpty())
        return {ToneOutputState::Playing, ToneOutputFailure::None, {}};
    return {ToneOutputState::Failed, failureKind_, failure_};
}

uint64_t OfflineToneOutput::renderFrames(uint64_t frames)
{
    // A Failed output, or one without a callback, renders nothing.
    if (state() != ToneOutputState::Playing || !callback_)
        return 0;
    uint64_t done = 0;
    while (done < frames) {
        // For example, 1200 frames with 512-frame buffers run as 512, 512, 176.
        const auto count = uint32_t(std::min<uint64_t>(bufferFrames_, frames - done));
        // Zeroed so that a callback that writes nothing leaves silence.
        for (auto& buffer : scratch_)
            std::fill(buffer.begin(), buffer.begin() + count, 0.0f);
        callback_(scratchPointers_.data(), channelCount_, count);
        for (int channel = 0; channel < channelCount_; ++channel)
            rendered_[size_t(channel)].insert(rendered_[size_t(channel)].end(), scratch_[size_t(channel)].begin(),
                                              scratch_[size_t(channel)].begin() + count);
        done += count;
    }
    return done;
}

void OfflineToneOutput::clearRendered()
{
    for (auto& channel : rendered_)
        channel.clear();
}
