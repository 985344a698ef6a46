/*
 * Captions the sound type of the live audio. The audio thread pushes each slice into a lock-free
 * ring and records the frame just past it. A worker thread drains the ring every 20 ms into a
 * fixed window and classifies each full window. It then stores the chosen label under a mutex,
 * where the main thread's caption calls read it. When no label is stored, the safe-level caption
 * and verdict are used instead. The worker starts with the first successful startAnalyzing and
 * runs until destruction; start and stop only switch the audio feed on and off.
 */
#include "meter/captions/SoundTypeSoundLevelDataProvider.h"

#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "services/RemoteFeatureFlags.h"
#include "engine/capture/SAudioController.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/captions/SoundTypeTranslations.h"

Q_LOGGING_CATEGORY(lcSoundType, "sonarium.meter.soundtype")

namespace {
constexpr auto kWorkerPoll = std::chrono::milliseconds(20);
constexpr size_t kChunkSamples = 4096;

SAudioController* captureController()
{
    UISpectrumView* view = snmSpectrum::sharedInstance().spectrumView();
    return view ? view->audioController() : nullptr;
}

/// "dog bark" -> "Dog Bark": every word starts upper case.
QString capitalisedWords(const QString& name)
{
    QString result = name;
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}
}  // namespace

SoundTypeSoundLevelDataProvider::SoundTypeSoundLevelDataProvider()
    : ring_(size_t(kRingSeconds * SoundClassifier::kSampleRate)), chunk_(kChunkSamples)
{
}

SoundTypeSoundLevelDataProvider::~SoundTypeSoundLevelDataProvider()
{
    if (worker_.joinable()) {
        {
            // stopping_ is set under the mutex the worker waits on, so its wait predicate cannot
            // miss it.
            std::lock_guard lock(wakeMutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
}

bool SoundTypeSoundLevelDataProvider::featureAllowed(const SoundClassifier& classifier)
{
    return classifier.isAvailable() && RemoteFeatureFlags::soundTypeDetectionEnabled();
}

void SoundTypeSoundLevelDataProvider::startAnalyzing()
{
    // After the first successful start, the classifier is fixed, and later starts ignore
    // SoundClassifier::current().
    const std::shared_ptr<SoundClassifier> classifier = classifier_ ? classifier_ : SoundClassifier::current();
    if (!featureAllowed(*classifier)) {
        if (!classifier->isAvailable())
            qCInfo(lcSoundType) << "Sound-type detection is off:" << classifier->unavailableReason();
        return;
    }
    // The provider attaches itself only when the capture controller has none, so a provider that
    // is already set is not replaced. shared_from_this needs this object to be owned by a
    // shared_ptr.
    if (SAudioController* controller = captureController(); controller && !controller->soundTypeDataProvider())
        controller->setSoundTypeDataProvider(shared_from_this());
    // Window length and worker are set up once. A later start only reopens the feed.
    if (!classifier_) {
        classifier_ = classifier;
        windowSeconds_ = chooseWindowDuration(classifier_->windowDurationRange());
        qCInfo(lcSoundType, "%f", windowSeconds_);
        startWorker();
    }
    isInProcess_.store(true, std::memory_order_release);
}

void SoundTypeSoundLevelDataProvider::stopAnalyzing()
{
    // The flag is cleared before detaching, so a slice already in flight on the audio thread
    // returns without pushing.
    isInProcess_.store(false, std::memory_order_release);
    if (SAudioController* controller = captureController())
        controller->setSoundTypeDataProvider(nullptr);
}

void SoundTypeSoundLevelDataProvider::didGetBufferList(const AudioSlice& bufferList, uint32_t, uint64_t timestamp)
{
    if (!isInProcess_.load(std::memory_order_acquire))
        return;
    // Mono chain: the slice's samples are the buffer. Only the producer side of the ring runs here.
    ring_.push(bufferList.samples, bufferList.frameCount * bufferList.channelCount);
    // This is the frame just past the slice. For example, a 1024-frame slice at 88200 stores
    // 89224, which the worker uses to date the oldest waiting sample.
    nextFrameAfterRing_.store(timestamp + bufferList.frameCount, std::memory_order_release);
}

void SoundTypeSoundLevelDataProvider::startWorker()
{
    // At 1.5 s the window holds lround(66150.0) = 66150 samples.
    window_.assign(size_t(std::lround(windowSeconds_ * SoundClassifier::kSampleRate)), 0.0f);
    worker_ = std::thread([this] { workerLoop(); });
}

void SoundTypeSoundLevelDataProvider::workerLoop()
{
    std::unique_lock lock(wakeMutex_);
    while (!stopping_) {
        // The wait ends every 20 ms or as soon as the destructor sets stopping_.
        wake_.wait_for(lock, kWorkerPoll, [this] { return stopping_; });
        if (stopping_)
            break;
        // The lock is released while draining, so the destructor can take it and set stopping_
        // without waiting for a classification.
        lock.unlock();
        drainRing();
        lock.lock();
    }
}

void SoundTypeSoundLevelDataProvider::drainRing()
{
    if (window_.empty())
        return;
    const uint64_t dropped = ring_.droppedValues();
    // Only drops since the last warning are reported, so each warning gives a fresh count.
    if (dropped > droppedLogged_) {
        qCWarning(lcSoundType) << "The classifier fell behind:" << (dropped - droppedLogged_) << "samples dropped";
        droppedLogged_ = dropped;
    }
    for (;;) {
        // The stream end is read before the ring's count, so the start estimate below uses a
        // stream end at or before the samples counted.
        const uint64_t streamEnd = nextFrameAfterRing_.load(std::memory_order_acquire);
        const size_t waiting = ring_.available();
        const size_t taken = ring_.pop(chunk_.data(), std::min(chunk_.size(), waiting));
        if (taken == 0)
            return;
        if (windowFill_ == 0)
            windowStartFrame_ = streamEnd >= waiting ? streamEnd - waiting : 0;
        size_t offset = 0;
        while (offset < taken) {
            // One chunk can finish a window and begin the next. With 66150-sample windows, 16 full
            // chunks give 65536, and the 17th puts in 614 before classifying; its other 3482
            // samples open the next window.
            const size_t copied = std::min(taken - offset, window_.size() - windowFill_);
            std::copy_n(chunk_.data() + offset, copied, window_.data() + windowFill_);
            windowFill_ += copied;
            offset += copied;
            if (windowFill_ == window_.size()) {
                // A window with no label above 0.5 stores none, which brings back the safe-level
                // caption.
                setLastClassification(chooseClassification(classifier_->classify(window_.data(), window_.size(), windowStartFrame_)));
                analysedWindows_.fetch_add(1, std::memory_order_acq_rel);
                // The next window is dated right after this one instead of being estimated again.
                windowStartFrame_ += window_.size();
                windowFill_ = 0;
            }
        }
    }
}

void SoundTypeSoundLevelDataProvider::setLastClassification(std::optional<SoundClassification> classification)
{
    // The worker writes the label and the main thread reads it, so both sides go through this
    // mutex.
    std::lock_guard lock(classificationMutex_);
    lastClassification_ = std::move(classification);
}

std::optional<SoundClassification> SoundTypeSoundLevelDataProvider::lastClassification() const
{
    std::lock_guard lock(classificationMutex_);
    return lastClassification_;
}

QString SoundTypeSoundLevelDataProvider::stringDescriptionForDbValue(int level) const
{
    if (const std::optional<SoundClassification> classification = lastClassification()) {
        // An identifier without a translation falls back to the safe-level caption, like no label
        // at all.
        if (const std::optional<QString> name = SoundTypeTranslations::localizedStringFromId(classification->identifier))
            return capitalisedWords(*name);
    }
    return safeLevelProvider_.stringDescriptionForDbValue(level);
}

bool SoundTypeSoundLevelDataProvider::isTooLoud(int level) const
{
    // While any label is stored, the level is never flagged too loud. Without one, the for-all
    // limit of 90 dB applies.
    return lastClassification() ? false : safeLevelProvider_.isTooLoud(level);
}
