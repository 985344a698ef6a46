#pragma once
// A recording of what a sink of the test server plays (its monitor), stereo 32-bit float at
// 44100 Hz, on a connection of its own.
#include <QString>

#include <pulse/pulseaudio.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio/PulseMainLoop.h"

/// Records "<sink>.monitor" from construction to destruction. It asks the server for no latency:
/// a recording that did would make the sink render in small blocks, and the tone would be heard
/// only as it plays beside another low-latency stream. It still gets the audio in fragments of
/// about 100 ms while the sink runs in small blocks. The recording runs at the sink's pace,
/// silence included, so a frame count is a time on the sink.
class SinkMonitorRecording {
public:
    static constexpr int kTimeoutMs = 5000;

    explicit SinkMonitorRecording(const QString& sinkName) : loop_(QStringLiteral("Sonarium sink monitor"))
    {
        if (!loop_.connect(kTimeoutMs))
            return;
        PulseMainLoop::Lock lock(loop_);
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 44100, 2};
        monitor_ = pa_stream_new(loop_.context(), "hearing test monitor", &spec, nullptr);
        pa_stream_set_read_callback(monitor_, &SinkMonitorRecording::readCallback, this);
        const QByteArray source = (sinkName + QStringLiteral(".monitor")).toUtf8();
        pa_buffer_attr attributes;
        std::memset(&attributes, 0xff, sizeof attributes);
        attributes.fragsize = 4410 * 2 * sizeof(float);
        if (pa_stream_connect_record(monitor_, source.constData(), &attributes, PA_STREAM_NOFLAGS) < 0
            || !loop_.waitForStreamReadyLocked(monitor_, kTimeoutMs))
            PulseMainLoop::releaseStreamLocked(monitor_);
    }

    ~SinkMonitorRecording()
    {
        if (!loop_.context())
            return;
        PulseMainLoop::Lock lock(loop_);
        PulseMainLoop::releaseStreamLocked(monitor_);
    }

    SinkMonitorRecording(const SinkMonitorRecording&) = delete;
    SinkMonitorRecording& operator=(const SinkMonitorRecording&) = delete;

    bool isRecording() const { return monitor_ != nullptr; }

    /// Channel `channel` of what was recorded so far.
    std::vector<float> channel(int channel)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<float> samples;
        for (size_t i = size_t(channel); i < recorded_.size(); i += 2)
            samples.push_back(recorded_[i]);
        return samples;
    }
    size_t frames()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return recorded_.size() / 2;
    }

private:
    static void readCallback(pa_stream* stream, size_t, void* userdata)
    {
        auto* self = static_cast<SinkMonitorRecording*>(userdata);
        const void* data = nullptr;
        size_t bytes = 0;
        while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
            if (data) {
                const auto* samples = static_cast<const float*>(data);
                std::lock_guard<std::mutex> lock(self->mutex_);  // a test's recorder, not an audio path
                self->recorded_.insert(self->recorded_.end(), samples, samples + bytes / sizeof(float));
            }
            pa_stream_drop(stream);
        }
    }

    PulseMainLoop loop_;
    pa_stream* monitor_ = nullptr;
    std::mutex mutex_;
    std::vector<float> recorded_;
};
