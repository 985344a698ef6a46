/*
 * Runs camera capture and movie recording on the main thread, while composed frames arrive on the
 * composer's thread through frameComposed. The writer is held twice: writer_ for main-thread
 * control, and frameWriter_, guarded by framesMutex_, for the composer thread, which is cleared
 * before a movie is finished or dropped. Finish, cancel, writer failure and destruction all end
 * with removeAudio then destroyWriter, which clears isRecording_ and tearingDown_. Callbacks from
 * other threads reach the painter only through MainQueue::async with a QPointer, so they do
 * nothing once it is destroyed.
 */
#include "records/camera/AVCameraPainter.h"

#include <QLoggingCategory>

#include "engine/capture/SAudioController.h"
#include "platform/audio/AudioSlice.h"
#include "platform/camera/CameraFrameSource.h"
#include "platform/camera/MovieWriter.h"
#include "platform/foundation/FileRemovalWatcher.h"
#include "platform/foundation/MainQueue.h"
#include "records/camera/AVFrameDrawer.h"
#include "records/camera/AudioControllerExtractor.h"
#include "records/camera/CameraAudioTap.h"
#include "records/camera/FrameComposer.h"

Q_LOGGING_CATEGORY(lcCameraPainter, "sonarium.camera.painter")

AVCameraPainter::AVCameraPainter(std::unique_ptr<CameraFrameSource> camera, QObject* parent)
    : QObject(parent),
      camera_(std::move(camera)),
      composer_(std::make_unique<FrameComposer>(kOutputSize)),
      audioControllerProvider_(&AudioControllerExtractor::getAudioController)
{
}

AVCameraPainter::~AVCameraPainter()
{
    // A running movie starts finishing here; its queued callback later finds the painter gone, so
    // the writer is torn down directly below instead.
    stopCameraCapture();
    if (writer_) {  // a finish still under way: abandon it, nobody waits for it any more
        removeAudio();
        destroyWriter();
    }
}

// Answers true (and logs) when refused; capturing or recording both count as busy.
bool AVCameraPainter::refuseWhileCapturing(const char* reason) const
{
    if (!isCapturing_ && !isRecording_)
        return false;
    qCCritical(lcCameraPainter) << reason;
    return true;
}

bool AVCameraPainter::setShouldCaptureAudio(bool capture)
{
    if (refuseWhileCapturing("Cannot set 'shouldCaptureAudio' while capturing video"))
        return false;
    shouldCaptureAudio_ = capture;
    return true;
}

bool AVCameraPainter::setShouldRecordOverlay(bool record)
{
    if (refuseWhileCapturing("Cannot set 'shouldRecordOverlay' while capturing video"))
        return false;
    shouldRecordOverlay_ = record;
    return true;
}

bool AVCameraPainter::setShouldUseCaptureTime(bool use)
{
    if (refuseWhileCapturing("Cannot set 'shouldUseCaptureTime' while capturing video"))
        return false;
    shouldUseCaptureTime_ = use;
    return true;
}

bool AVCameraPainter::setOverlay(std::shared_ptr<AVFrameDrawer> overlay)
{
    if (refuseWhileCapturing("Cannot set overlay while capturing video"))
        return false;
    overlay_ = std::move(overlay);
    return true;
}

void AVCameraPainter::setAudioControllerProvider(std::function<SAudioController*()> provider)
{
    audioControllerProvider_ = std::move(provider);
}

bool AVCameraPainter::startCameraCapture()
{
    // A second start is a no-op that still reports success.
    if (isCapturing_)
        return true;
    if (!camera_) {
        qCWarning(lcCameraPainter) << "No camera to capture from";
        return false;
    }
    // Reset so the first composed frame of this capture becomes the origin for capture-time
    // overlay values.
    startTimeNs_ = -1;
    composer_->start(overlay_.get(), !shouldRecordOverlay_,
                     [this](const QImage& composed, const QImage& bare, int64_t timeNs) { frameComposed(composed, bare, timeNs); });
    // The camera's frame callback holds the composer itself, not the painter, and passes each
    // frame straight to it.
    FrameComposer* composer = composer_.get();
    QPointer<AVCameraPainter> self(this);
    camera_->setFailureHandler([self](const QString& reason) {
        // Queued: the screen may tear the camera down in answer.
        MainQueue::async([self, reason] {
            // Reports arriving after stopCameraCapture are dropped, so cameraFailed is only sent
            // while capturing.
            if (self && self->isCapturing_)
                emit self->cameraFailed(reason);
        });
    });
    if (!camera_->start([composer](const QImage& frame, int64_t timeNs) { composer->submit(frame, timeNs); })) {
        // The composer was already started above, so a failed camera start has to stop it again.
        composer_->stop();
        qCWarning(lcCameraPainter).noquote() << "The camera" << camera_->description() << "did not start";
        return false;
    }
    isCapturing_ = true;
    return true;
}

void AVCameraPainter::stopCameraCapture()
{
    if (!isCapturing_)
        return;
    // The movie is finished before the camera stops, with no completion to run.
    if (isRecording_)
        stopCameraRecording({});
    camera_->stop();
    composer_->stop();
    isCapturing_ = false;
    // No frame will come to answer a pending still, so it is dropped.
    cancelStillImage();
}

bool AVCameraPainter::startCameraRecording(const QString& path, QSize size)
{
    if (!isCapturing_) {
        qCCritical(lcCameraPainter) << "Forgot to start camera capture?";
        return false;
    }
    // Refused during a teardown because writer_ stays occupied until the finish callback destroys
    // it.
    if (isRecording_ || tearingDown_)
        return false;
    MovieWriter::Settings settings;
    settings.path = path;
    settings.size = size;
    settings.withAudio = shouldCaptureAudio_;
    auto writer = std::make_shared<MovieWriter>(settings);
    QPointer<AVCameraPainter> self(this);
    writer->setFailureHandler([self](const QString& reason) {
        MainQueue::async([self, reason] {
            if (self)
                self->writerFailed(reason);
        });
    });
    QString error;
    // On failure nothing is stored: writer_, frameWriter_ and isRecording_ stay unchanged and the
    // local writer is released on return.
    if (!writer->start(monotonicNowNs(), &error)) {
        emit recordingFailed(error);
        return false;
    }
    writer_ = writer;
    {
        std::lock_guard lock(framesMutex_);
        // From here on the composer thread hands pictures to this writer.
        frameWriter_ = writer;
    }
    if (shouldCaptureAudio_)
        attachAudio(*writer);
    fileObserver_ = std::make_unique<FileRemovalWatcher>(path);
    // The check ignores a removal reported once the recording has already ended.
    connect(fileObserver_.get(), &FileRemovalWatcher::removed, this, [this] {
        if (!isRecording_)
            return;
        qCInfo(lcCameraPainter) << "The movie file went away while recording; the recording is cancelled";
        cancelCameraRecording();
        emit recordingCancelled();
    });
    // Set only after every step above has succeeded.
    isRecording_ = true;
    return true;
}

void AVCameraPainter::stopCameraRecording(std::function<void()> completion)
{
    // tearingDown_ lets only one finish or cancel run; isRecording_ stays true until
    // destroyWriter.
    if (!isRecording_ || tearingDown_)
        return;
    tearingDown_ = true;
    {
        std::lock_guard lock(framesMutex_);
        // Cleared first so the composer stops handing pictures over before the writer is asked to
        // finish.
        frameWriter_.reset();
    }
    // Dropped so a move of the file during finishing cannot cancel the movie.
    fileObserver_.reset();
    // The tap stays until the movie is finished: the sound of its last pictures is handed over
    // after this on a busy machine, and the writer waits for it while the capture delivers.
    const bool soundMayStillCome =
        audioController_ && audioController_->isIOUnitRunning() && !audioController_->isAudioMissing();
    QPointer<AVCameraPainter> self(this);
    writer_->finish([self, completion = std::move(completion)] {
        // The finish callback is moved onto the main queue; cleanup and completion run there only
        // if the painter still exists.
        MainQueue::async([self, completion] {
            if (!self)
                return;
            self->removeAudio();
            self->destroyWriter();
            if (completion)
                completion();
        });
    }, soundMayStillCome);
}

void AVCameraPainter::cancelCameraRecording()
{
    if (!isRecording_ || tearingDown_)
        return;
    removeAudio();
    destroyWriter();
}

void AVCameraPainter::writerFailed(const QString& reason)
{
    // A failure reported after the writer was already destroyed is ignored.
    if (!writer_)
        return;
    removeAudio();
    destroyWriter();
    emit recordingFailed(reason);
}

void AVCameraPainter::destroyWriter()
{
    {
        std::lock_guard lock(framesMutex_);
        frameWriter_.reset();
    }
    fileObserver_.reset();
    writer_.reset();  // joins the writer's thread; a cancelled movie is closed as written
    isRecording_ = false;
    tearingDown_ = false;
}

void AVCameraPainter::attachAudio(MovieWriter& writer)
{
    // Either an empty provider or a null controller leaves the movie without sound.
    SAudioController* controller = audioControllerProvider_ ? audioControllerProvider_() : nullptr;
    if (!controller) {
        qCWarning(lcCameraPainter) << "No capture controller: the movie gets a silent sound track";
        return;
    }
    audioController_ = controller;
    // The tap is built around the writer, so the controller's slices go into it.
    controller->setAudioRecorderDelegate(std::make_shared<CameraAudioTap>(writer));
}

void AVCameraPainter::removeAudio()
{
    // Replaced under the audio loop's lock: when this returns the tap is out of the audio thread.
    if (audioController_)
        audioController_->setAudioRecorderDelegate(nullptr);
    // Cleared even when the controller is already gone and the QPointer reads null.
    audioController_.clear();
}

bool AVCameraPainter::captureStillImage(std::function<void(const QImage&)> completion)
{
    // Stills are only served from a capture that is not recording.
    if (isRecording_ || !isCapturing_)
        return false;
    stillCompletion_ = std::move(completion);
    stillRequested_ = true;
    return true;
}

void AVCameraPainter::cancelStillImage()
{
    stillRequested_ = false;
    stillCompletion_ = {};
}

int64_t AVCameraPainter::recordTime() const
{
    // Still reports a duration during a finish in progress, since isRecording_ stays true until
    // destroyWriter.
    return writer_ && isRecording_ ? writer_->recordedDurationNs() : -1;
}

void AVCameraPainter::frameComposed(const QImage& composed, const QImage& bare, int64_t timeNs)
{
    // Runs on the composer thread. Example: a first frame at 5 000 000 000 ns makes a later frame
    // at 5 040 000 000 ns give capture time 40 000 000 ns.
    if (startTimeNs_ < 0)
        startTimeNs_ = timeNs;
    std::shared_ptr<MovieWriter> writer;
    {
        std::lock_guard lock(framesMutex_);
        // The writer is copied under the lock, so it stays alive for the append even if the main
        // thread resets its own references meanwhile.
        writer = frameWriter_;
        latestPreview_ = composed;
    }
    if (writer)
        writer->appendVideoFrame(shouldRecordOverlay_ ? composed : bare, timeNs);

    QPointer<AVCameraPainter> self(this);
    // exchange takes the request atomically, so each request is answered by exactly one composed
    // frame.
    if (stillRequested_.exchange(false)) {
        MainQueue::async([self, composed] {
            // A still cancelled in the meantime has an empty completion, and its picture is
            // dropped.
            if (!self || !self->stillCompletion_)
                return;
            // The completion is taken out and cleared before it runs, so a new request made from
            // inside it is kept.
            const auto completion = std::move(self->stillCompletion_);
            self->stillCompletion_ = {};
            completion(composed);
        });
    }
    // At most one preview task is queued at a time; it reads latestPreview_ when it runs, so a
    // busy main thread gets the newest picture.
    if (!previewPending_.exchange(true)) {
        MainQueue::async([self] {
            if (!self)
                return;
            QImage frame;
            {
                std::lock_guard lock(self->framesMutex_);
                frame = self->latestPreview_;
            }
            self->previewPending_ = false;
            emit self->previewFrame(frame);
        });
    }

    if (overlay_) {
        int64_t overlayTime = writer ? writer->recordedDurationNs() : -1;
        // When there is no writer, or it reports a negative duration, the time falls back to time
        // since the first frame, or 0.
        if (overlayTime < 0)
            overlayTime = shouldUseCaptureTime_ ? timeNs - startTimeNs_ : 0;
        overlay_->frameProcessed(overlayTime);
    }
}
