#include "engine/capture/SAudioController.h"

#include <QFileInfo>

#include <cmath>
#include <cstring>

#include "engine/capture/AUFilePlayer.h"
#include "engine/capture/AudioRecorderDelegate.h"
#include "engine/capture/AudioSessionService.h"
#include "engine/capture/DCRejectionFilter.h"
#include "engine/capture/SoundTypeCallbackDelegate.h"
#include "engine/fft/BufferManager.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/CaptureStream.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr int32_t kStatusFailed = -1;
constexpr int kEventLogIntervalMs = 1000;
constexpr int kCaptureWatchIntervalMs = 250;
// While no audio arrives, new streams are tried this often (each try is cheap while no server
// answers; with a server it may wait for the stream to open).
constexpr int kReopenIntervalMs = 1000;
// A stream the server has not answered for this long is asked for anew: a server that restarted
// may never answer a request it got while coming up, and a stream left waiting keeps capture deaf.
constexpr int kOpeningLimitMs = 4 * kReopenIntervalMs;
const QString kLosslessRecordingKey = QStringLiteral("LOSSLESS_RECORDING_ENABLED_KEY");

const char* categoryName(AudioSession::Category category)
{
    switch (category) {
    case AudioSession::Category::PlayAndRecord:
        return "PlayAndRecord";
    case AudioSession::Category::Playback:
        return "Playback";
    case AudioSession::Category::SoloAmbient:
        break;
    }
    return "SoloAmbient";
}
}  // namespace

SAudioController::SAudioController()
{
    mathParams_ = MathParams{MathParams::Rectangle, MathParams::kDefaultFrameSize};
    eventLogTimer_.setInterval(kEventLogIntervalMs);
    connect(&eventLogTimer_, &QTimer::timeout, this, &SAudioController::logAudioThreadEvents);
    captureWatch_.setInterval(kCaptureWatchIntervalMs);
    connect(&captureWatch_, &QTimer::timeout, this, &SAudioController::watchCapture);
    setupAudioChain();
}

SAudioController::~SAudioController()
{
    // Streams first: their receivers use the buffer manager and the filter.
    captureStream_.reset();
    auFilePlayer_.reset();
    destroyBufferManagerAndFilter();
}

void SAudioController::setupAudioChain()
{
    setupAudioSession();
    setupIOUnit();
}

void SAudioController::setupAudioSession()
{
    if (!observersRegistered_) {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.addObserver(this, AudioSession::InterruptionNotification,
                           [this](const Notification& n) { handleInterruption(n); });
        center.addObserver(this, AudioSession::RouteChangeNotification,
                           [this](const Notification& n) { handleRouteChange(n); });
        center.addObserver(this, AudioSession::MediaServicesWereResetNotification,
                           [this](const Notification& n) { handleMediaServerReset(n); });
        observersRegistered_ = true;
    }
    AudioSessionService::sharedService().setupSessionForRecording();
}

void SAudioController::setupIOUnit()
{
    fileInput_ = !fileUrl_.isEmpty();
    if (fileInput_) {
        setupFileIOUnit();
    } else {
        auFilePlayer_.reset();
        setupMicIOUnit();
    }
}

void SAudioController::setupMicIOUnit()
{
    // Any earlier stream was stopped before this rebuild; it is not used again.
    captureStream_.reset();
    const uint32_t frameSize = uint32_t(mathParams_.frameSize);
    const uint32_t sliceFrames = std::min(frameSize, AudioSession::sharedInstance().preferredSliceFrames());
    createBufferManagerAndFilter();
    filteredSlice_.assign(sliceFrames, 0.0f);
    // The server delivers in larger fragments (fewer wake-ups); they are cut into the slices.
    captureStream_ = std::make_unique<CaptureStream>(QStringLiteral("Sonarium capture"),
                                                     CaptureStream::Format{1, sliceFrames, CaptureStream::Format{}.fragmentFrames},
                                                     [this](const AudioSlice& slice) { renderSlice(slice); });
}

void SAudioController::setupFileIOUnit()
{
    createBufferManagerAndFilter();
    auFilePlayer_ = AUFilePlayer::initWithContentsOfURL(fileUrl_, bufferManager_.get());
}

void SAudioController::reinitIOUnit()
{
    if (bufferManager_)
        bufferManager_->BeginReinit();
    stopIOUnit();
    destroyBufferManagerAndFilter();
    setupIOUnit();
}

void SAudioController::createBufferManagerAndFilter()
{
    bufferManager_ = std::make_unique<BufferManager>(uint32_t(mathParams_.frameSize));
    dcRejectionFilter_ = std::make_unique<DCRejectionFilter>();
    loggedFilterResets_ = 0;
}

void SAudioController::destroyBufferManagerAndFilter()
{
    auFilePlayer_.reset();  // it writes into the buffer manager
    bufferManager_.reset();
    dcRejectionFilter_.reset();
}

int32_t SAudioController::startIOUnit()
{
    captureRequested_ = true;
    if (fileInput_) {
        if (auFilePlayer_)
            auFilePlayer_->play();
        return 0;
    }
    if (captureStream_ && captureStream_->isRunning())
        return 0;
    // Watched even when it cannot open now: it opens once a server or the source answers.
    framesSeen_ = 0;
    watchTicksWithoutAudio_ = 0;
    watchTicksOpening_ = 0;
    captureWatch_.start();
    if (!captureStream_ || !captureStream_->start()) {
        qCWarning(lcAudio, "couldn't start AURemoteIO: %d", int(kStatusFailed));
        return kStatusFailed;
    }
    eventLogTimer_.start();
    return 0;
}

int32_t SAudioController::stopIOUnit()
{
    captureRequested_ = false;
    stopInput();
    setAudioMissing(false);  // nothing is asked for, so nothing is missing
    return 0;
}

void SAudioController::stopInput()
{
    if (fileInput_) {
        if (auFilePlayer_)
            auFilePlayer_->stop();
    } else if (captureStream_) {
        captureStream_->stop();
    }
    captureWatch_.stop();
    eventLogTimer_.stop();
    logAudioThreadEvents();
    if (bufferManager_)
        bufferManager_->ClearFFTInputBuffer();
}

bool SAudioController::isIOUnitRunning() const
{
    if (fileInput_)
        return auFilePlayer_ && auFilePlayer_->isPlaying();
    return captureStream_ && captureStream_->isRunning();
}

void SAudioController::setMathParams(MathParams params)
{
    if (!MathParams::isSupportedFrameSize(params.frameSize)) {
        qCWarning(lcAudio, "Refused FFT frame size %d: it must be a power of two from %d to %d; keeping %d",
                  int(params.frameSize), int(MathParams::kMinFrameSize), int(MathParams::kMaxFrameSize),
                  int(mathParams_.frameSize));
        return;
    }
    mathParams_ = params;
}

void SAudioController::renderSlice(const AudioSlice& slice)
{
    if (audioRecorderDelegate_)
        audioRecorderDelegate_->didRenderAudioSampleBuffer(slice);
    if (audioChainIsBeingReconstructed_.load(std::memory_order_acquire))
        return;

    // The capture stream cuts slices to at most filteredSlice_.size() frames.
    float* filtered = filteredSlice_.data();
    std::memcpy(filtered, slice.samples, slice.frameCount * sizeof(float));
    dcRejectionFilter_->filterInPlace(filtered, slice.frameCount);
    if (bufferManager_ && bufferManager_->CanAcceptAudio()) {
        bufferManager_->CopyAudioDataToFFTInputBuffer(filtered, slice.frameCount, {slice.hostTimeNs, slice.deliveryFrames});
        if (soundTypeDataProvider_) {
            AudioSlice filteredSlice = slice;
            filteredSlice.samples = filtered;
            soundTypeDataProvider_->didGetBufferList(filteredSlice, slice.frameCount, slice.sampleTime);
        }
    }
}

template <typename Change>
void SAudioController::changeSharedState(Change&& change)
{
    PulseMainLoop::Lock lock(AudioSession::sharedInstance().pulse());
    change();
}

void SAudioController::setSoundTypeDataProvider(std::shared_ptr<SoundTypeCallbackDelegate> provider)
{
    changeSharedState([&] { soundTypeDataProvider_.swap(provider); });
}  // the previous provider is released here, outside the lock

void SAudioController::setAudioRecorderDelegate(std::shared_ptr<AudioRecorderDelegate> delegate)
{
    changeSharedState([&] { audioRecorderDelegate_.swap(delegate); });
}

void SAudioController::startFileRecord(const QString& cafPath, FileRecordStart start)
{
    if (cafPath.isEmpty())
        return;
    const auto startRecorder = [start](AudioRecorder& recorder) {
        if (start == FileRecordStart::OnBegin)
            recorder.holdFileUntilBegun();
        recorder.record();
    };
    recorder_ = AudioRecorder::create(cafPath, {AudioRecorder::Format::MPEG4AAC, 44100, 2});
    if (recorder_)
        startRecorder(*recorder_);
    wavRecorder_.reset();
    if (UserDefaults::standard().boolForKey(kLosslessRecordingKey)) {
        const QFileInfo caf(cafPath);
        const QString wavPath = caf.path() + QLatin1Char('/') + caf.completeBaseName() + QStringLiteral(".wav");
        wavRecorder_ = AudioRecorder::create(wavPath, {AudioRecorder::Format::LinearPCM, 44100, 2});
        if (wavRecorder_)
            startRecorder(*wavRecorder_);
    }
}

void SAudioController::beginFileRecord()
{
    if (recorder_)
        recorder_->beginFile();
    if (wavRecorder_)
        wavRecorder_->beginFile();
}

void SAudioController::stopFileRecord()
{
    // A paused record is completed too: otherwise its file would stay without its packet table.
    if (!recorder_ || recorder_->isStopped())
        return;
    recorder_->stop();
    if (wavRecorder_)
        wavRecorder_->stop();
}

void SAudioController::pauseFileRecord()
{
    if (!recorder_ || !recorder_->isRecording())
        return;
    recorder_->pause();
    if (wavRecorder_)
        wavRecorder_->pause();
}

bool SAudioController::hasRecordWriteFailed() const
{
    return (recorder_ && recorder_->hasWriteFailed()) || (wavRecorder_ && wavRecorder_->hasWriteFailed());
}

int SAudioController::getRecorderPeakPowerForChannel()
{
    if (!recorder_)
        return 0;
    recorder_->updateMeters();
    if (!recorder_->hasMetered())
        return 0;
    return int(std::trunc(recorder_->averagePower()));
}

uint64_t SAudioController::recordFramesWritten() const
{
    return recorder_ ? recorder_->framesWritten() : 0;
}

void SAudioController::startProcessingFileFrom(float percent)
{
    if (!fileInput_ || !auFilePlayer_)
        return;
    stopIOUnit();
    auFilePlayer_->setCurrentPositionPercent(percent);
    startIOUnit();
}

float SAudioController::currentPositionInPercent() const
{
    return fileInput_ && auFilePlayer_ ? auFilePlayer_->currentPositionInPercent() : 0.0f;
}

float SAudioController::getFileDuration() const
{
    return auFilePlayer_ ? auFilePlayer_->fileLength().value_or(0.0f) : 0.0f;
}

void SAudioController::handleInterruption(const Notification& notification)
{
    if (stopAllActions_)
        return;
    const int type = notification.userInfo.value(AudioSession::InterruptionTypeKey).toInt();
    qCInfo(lcAudio, "Session interrupted > --- %s ---\n",
           type == AudioSession::InterruptionBegan ? "Begin Interruption" : "End Interruption");
    if (type == AudioSession::InterruptionBegan) {
        resumeAfterInterruption_ = shouldResume();
        stopIOUnit();
    } else if (type == AudioSession::InterruptionEnded) {
        if (!AudioSession::sharedInstance().setActive(true))
            qCWarning(lcAudio, "AVAudioSession set active failed with error: %s", "no audio server answers");
        // Capture resumes only when it was asked for when the interruption began.
        if (resumeAfterInterruption_)
            startIOUnit();
        resumeAfterInterruption_ = false;
    }
}

void SAudioController::handleRouteChange(const Notification& notification)
{
    if (stopAllActions_)
        return;
    AudioSession& session = AudioSession::sharedInstance();
    qCInfo(lcAudio, "Route change:");
    switch (notification.userInfo.value(AudioSession::RouteChangeReasonKey).toInt()) {
    case AudioSession::NewDeviceAvailable:
        qCInfo(lcAudio, "     NewDeviceAvailable");
        break;
    case AudioSession::OldDeviceUnavailable:
        qCInfo(lcAudio, "     OldDeviceUnavailable");
        break;
    case AudioSession::CategoryChange:
        qCInfo(lcAudio, "     CategoryChange");
        qCInfo(lcAudio, " New Category: %s", categoryName(session.category()));
        break;
    case AudioSession::Override:
        qCInfo(lcAudio, "     Override");
        break;
    case AudioSession::WakeFromSleep:
        qCInfo(lcAudio, "     WakeFromSleep");
        break;
    case AudioSession::NoSuitableRouteForCategory:
        qCInfo(lcAudio, "     NoSuitableRouteForCategory");
        break;
    default:
        qCInfo(lcAudio, "     ReasonUnknown");
        break;
    }
    qCInfo(lcAudio, "Previous route:\n%s",
           qUtf8Printable(notification.userInfo.value(AudioSession::RouteChangePreviousRouteKey).toString()));
    qCInfo(lcAudio, "New route:\n%s", qUtf8Printable(session.currentRouteDescription()));
}

void SAudioController::handleMediaServerReset(const Notification&)
{
    qCInfo(lcAudio, "Media server has reset");
    if (stopAllActions_)
        return;
    const bool wasRequested = shouldResume();
    const float filePosition = currentPositionInPercent();
    audioChainIsBeingReconstructed_.store(true, std::memory_order_release);
    // Stopping leaves no slice in progress once it returns (no pause needed). Missing audio
    // stays reported through the rebuild until audio really arrives on the new connection.
    captureRequested_ = false;
    stopInput();
    if (!wasRequested)
        setAudioMissing(false);
    destroyBufferManagerAndFilter();
    AudioSessionService::sharedService().setupSessionForRecording();
    setupIOUnit();
    if (fileInput_ && auFilePlayer_)
        auFilePlayer_->setCurrentPositionPercent(filePosition);
    // Capture resumes only when it was asked for (it may have failed for want of a server);
    // a stop stays a stop, and a file that played to its end stays ended.
    if (wasRequested)
        startIOUnit();
    audioChainIsBeingReconstructed_.store(false, std::memory_order_release);
    // The records' own streams died with the old connection (or never opened): open new ones.
    for (AudioRecorder* recorder : {recorder_.get(), wavRecorder_.get()}) {
        if (recorder && recorder->isRecording())
            recorder->record();
    }
}

bool SAudioController::shouldResume() const
{
    if (!captureRequested_)
        return false;
    // A file that reached its end stopped by itself: it is not played again.
    return !fileInput_ || (auFilePlayer_ && auFilePlayer_->isPlaying());
}

void SAudioController::watchCapture()
{
    watchRecords();
    watchTicksOpening_ = captureStream_ && captureStream_->isOpening() ? watchTicksOpening_ + 1 : 0;
    const bool streamUp = captureStream_ && captureStream_->isRunning() && !captureStream_->hasFailed();
    const uint64_t frames = streamUp ? captureStream_->deliveredFrames() : 0;
    if (streamUp && frames != framesSeen_) {
        framesSeen_ = frames;
        watchTicksWithoutAudio_ = 0;
        setAudioMissing(false);
        return;
    }
    framesSeen_ = frames;
    const int silentMs = watchTicksWithoutAudio_++ * kCaptureWatchIntervalMs;
    if (silentMs >= kNoAudioMs)
        setAudioMissing(true);
    // A stream the server ended (or never opened) is replaced at once, then as often as the
    // reopen interval allows; one that runs without audio only once audio counts as missing.
    const bool due = silentMs % kReopenIntervalMs == 0;
    if (due && (!streamUp || silentMs >= kNoAudioMs))
        reopenCapture();
}

void SAudioController::watchRecords()
{
    if (++recordWatchTicks_ % (kReopenIntervalMs / kCaptureWatchIntervalMs) != 0)
        return;
    for (AudioRecorder* recorder : {recorder_.get(), wavRecorder_.get()}) {
        if (recorder && recorder->reopenIfInterrupted())
            qCInfo(lcAudio) << "The record" << recorder->path() << "records again";
    }
}

void SAudioController::reopenCapture()
{
    if (!captureStream_)
        return;
    // A stream still waiting for the server's answer is left to get it (a stopped or busy
    // server answers late), up to a limit; one that failed or runs without audio is replaced.
    if (captureStream_->isOpening()) {
        if (watchTicksOpening_ * kCaptureWatchIntervalMs < kOpeningLimitMs)
            return;
        qCWarning(lcAudio) << "The audio server has not answered the capture stream for" << kOpeningLimitMs / 1000
                           << "s: it is asked for anew";
    }
    captureStream_->logAudioThreadEvents();
    captureStream_->stop();
    watchTicksOpening_ = 0;
    // The new stream counts its frames from zero: only frames it delivers show audio again.
    framesSeen_ = 0;
    if (captureStream_->start()) {
        qCInfo(lcAudio) << "Capture reopens on" << AudioSession::sharedInstance().currentRouteDescription();
        eventLogTimer_.start();
    }
}

void SAudioController::setAudioMissing(bool missing)
{
    if (missing == audioMissing_)
        return;
    audioMissing_ = missing;
    if (missing)
        qCWarning(lcAudio) << "No audio arrives from" << AudioSession::sharedInstance().currentRouteDescription();
    else
        qCInfo(lcAudio) << "Audio arrives again";
    NotificationCenter::defaultCenter().post(AudioMissingChangedNotification, {}, {{QStringLiteral("missing"), missing}});
}

void SAudioController::logAudioThreadEvents()
{
    if (captureStream_)
        captureStream_->logAudioThreadEvents();
    if (bufferManager_)
        bufferManager_->logAudioThreadEvents();
    if (dcRejectionFilter_) {
        const uint32_t resets = dcRejectionFilter_->nonFiniteResets();
        if (resets != loggedFilterResets_)
            qCWarning(lcAudio) << "The DC filter was reset by" << resets - loggedFilterResets_ << "non-finite samples";
        loggedFilterResets_ = resets;
    }
}
