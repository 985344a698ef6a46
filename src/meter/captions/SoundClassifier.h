#pragma once
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

/// One label the classifier gives a window of audio, with its confidence 0..1.
struct SoundClassification {
    QString identifier;
    double confidence = 0;
};

/// Seconds of audio a classifier accepts per analysis window: from `start` to start + duration.
struct WindowDurationRange {
    double start = 0;
    double duration = 0;
    bool contains(double seconds) const { return seconds >= start && seconds <= start + duration; }
};

/// A sound classifier over mono 32-bit float audio at 44100 Hz: names what a window of audio
/// holds (identifiers such as "speech", "dog_bark", "silence").
///
/// Threads: isAvailable() and windowDurationRange() on any thread; classify() only on the one
/// worker thread that feeds it, one window at a time.
class SoundClassifier {
public:
    static constexpr double kSampleRate = 44100;

    virtual ~SoundClassifier() = default;
    /// False when no model can be run here; the sound-type caption is then not offered.
    virtual bool isAvailable() const = 0;
    /// Why the classifier cannot run (for the log); empty when it can.
    virtual QString unavailableReason() const { return {}; }
    virtual WindowDurationRange windowDurationRange() const = 0;
    /// Every label the classifier gives the window starting at `framePosition` (frames since the
    /// stream began), in the classifier's own order.
    virtual std::vector<SoundClassification> classify(const float* samples, size_t count, uint64_t framePosition) = 0;

    /// The classifier the application runs (the unavailable one unless another is installed).
    static std::shared_ptr<SoundClassifier> current();
    /// Installs a classifier (start-up or tests); reset with the shared instances.
    static void setCurrent(std::shared_ptr<SoundClassifier> classifier);
};

/// The window to analyse: 1.5 s when the classifier accepts it, else the nearest end of its
/// range.
double chooseWindowDuration(const WindowDurationRange& range);

/// The classification a caption shows: among those above 0.5 confidence the first with the
/// highest confidence (ties keep the earlier); none when no confidence exceeds 0.5.
std::optional<SoundClassification> chooseClassification(const std::vector<SoundClassification>& results);

/// The backend of this build: no trained sound model ships with the application, so it reports
/// itself unavailable and classifies nothing.
class UnavailableSoundClassifier : public SoundClassifier {
public:
    bool isAvailable() const override { return false; }
    QString unavailableReason() const override;
    WindowDurationRange windowDurationRange() const override { return {1.5, 0}; }
    std::vector<SoundClassification> classify(const float*, size_t, uint64_t) override { return {}; }
};
