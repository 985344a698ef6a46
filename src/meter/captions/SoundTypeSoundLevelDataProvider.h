#pragma once
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/capture/SoundTypeCallbackDelegate.h"
#include "meter/captions/LevelCaptionProviders.h"
#include "meter/captions/SoundClassifier.h"
#include "platform/audio/SpscRing.h"

/// The sound-type caption: names what the microphone hears ("Dog Bark", "Speech") in the user's
/// language, from the classifier's most confident label above 0.5 in each analysis window; with
/// no confident label, or a label without a name, it shows the all-safe verdict.
///
/// Audio road: while analysing, the provider is the capture controller's slice receiver. The
/// audio thread copies each slice into a preallocated single-producer ring (never waiting,
/// locking or allocating; a full ring drops and counts). A worker thread of the provider drains
/// the ring into a window of the chosen duration (1.5 s when the classifier allows it) and
/// hands each full window to the classifier; the chosen label is kept under a mutex, which the
/// main thread reads on every tick.
///
/// The feature runs only when the classifier is available and the remote switch
/// "soundTypeDetectionEnabled" is on; otherwise the provider stays idle and the caption is the
/// all-safe verdict.
///
/// Threads: construction, start/stop and the caption operations on the main thread;
/// didGetBufferList on the audio thread; classification on the provider's worker thread.
class SoundTypeSoundLevelDataProvider : public SoundLevelDataProviderProtocol,
                                        public SoundTypeCallbackDelegate,
                                        public std::enable_shared_from_this<SoundTypeSoundLevelDataProvider> {
public:
    /// Room for this many seconds of audio between the audio thread and the worker.
    static constexpr double kRingSeconds = 4;

    SoundTypeSoundLevelDataProvider();
    ~SoundTypeSoundLevelDataProvider() override;

    /// Registers with the capture controller (unless another receiver is registered) and lets
    /// slices through; on the first start also takes the classifier and starts the worker.
    void startAnalyzing();
    /// Stops letting slices through and clears the capture controller's receiver. The worker,
    /// the classifier and the last classification stay.
    void stopAnalyzing();
    bool isInProcess() const { return isInProcess_.load(std::memory_order_acquire); }

    QString stringDescriptionForDbValue(int level) const override;
    bool isTooLoud(int level) const override;

    void didGetBufferList(const AudioSlice& bufferList, uint32_t frameNumber, uint64_t timestamp) override;

    /// The label the caption shows, if any (any thread).
    std::optional<SoundClassification> lastClassification() const;
    /// Seconds per analysis window; 0 before the first start.
    double windowDuration() const { return windowSeconds_; }
    /// Samples the ring could not take since the first start.
    uint64_t droppedSamples() const { return ring_.droppedValues(); }
    /// Windows the classifier has been given since the first start.
    uint64_t analysedWindows() const { return analysedWindows_.load(std::memory_order_acquire); }

private:
    static bool featureAllowed(const SoundClassifier& classifier);
    void startWorker();
    void workerLoop();
    void drainRing();
    void setLastClassification(std::optional<SoundClassification> classification);

    AllSafeSoundLevelDataProvider safeLevelProvider_;
    std::shared_ptr<SoundClassifier> classifier_;
    double windowSeconds_ = 0;

    // Audio thread -> worker.
    SpscRing ring_;
    std::atomic<bool> isInProcess_{false};
    std::atomic<uint64_t> nextFrameAfterRing_{0};  // stream position just after the newest pushed sample

    // Worker.
    std::thread worker_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;  // under wakeMutex_
    std::vector<float> window_;
    size_t windowFill_ = 0;
    uint64_t windowStartFrame_ = 0;
    std::vector<float> chunk_;
    uint64_t droppedLogged_ = 0;
    std::atomic<uint64_t> analysedWindows_{0};

    mutable std::mutex classificationMutex_;
    std::optional<SoundClassification> lastClassification_;
};
