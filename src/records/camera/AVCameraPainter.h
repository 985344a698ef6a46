#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class AVFrameDrawer;
class CameraAudioTap;
class CameraFrameSource;
class FileRemovalWatcher;
class FrameComposer;
class MovieWriter;
class SAudioController;

/// The capture engine behind the camera screen: camera frames go to a composer that lays the
/// overlay bitmap over each one (720 × 1280), the composed pictures go to the preview (signal
/// previewFrame), to stills, and, while a video is recorded, to a movie writer together with the
/// meter's own sound (the capture controller's slices, not a second microphone).
///
/// States: idle -> capturing (startCameraCapture) -> capturing and recording
/// (startCameraRecording) -> capturing (the movie finished, was cancelled, failed, or its file
/// was deleted or moved) -> idle (stopCameraCapture, which also finishes a running movie).
/// The overlay and the recording switches change only while idle; misuse is refused and logged.
///
/// Overlay time handed to the overlay's repaint: the recorded duration while recording; else
/// the time since the first composed frame when shouldUseCaptureTime(), else 0 (ns).
///
/// Threads: everything here on the main thread. Frames are composed on the composer's thread,
/// sound arrives on the audio thread and goes straight into the writer's ring, the writer
/// encodes on its own thread; their results come back through the main queue.
class AVCameraPainter : public QObject {
    Q_OBJECT
public:
    static constexpr QSize kOutputSize{720, 1280};

    /// `camera` may be null (no camera: capture cannot start).
    explicit AVCameraPainter(std::unique_ptr<CameraFrameSource> camera, QObject* parent = nullptr);
    ~AVCameraPainter() override;

    bool shouldCaptureAudio() const { return shouldCaptureAudio_; }
    /// Record sound with the video (default true). Refused while capturing.
    bool setShouldCaptureAudio(bool capture);
    bool shouldRecordOverlay() const { return shouldRecordOverlay_; }
    /// Record the composed picture (true, default) or the bare camera picture. Refused while
    /// capturing ("Cannot set 'shouldRecordOverlay' while capturing video").
    bool setShouldRecordOverlay(bool record);
    /// Overlay time since the first frame outside recordings (default false). Refused while capturing.
    bool setShouldUseCaptureTime(bool use);
    AVFrameDrawer* overlay() const { return overlay_.get(); }
    /// Refused while capturing ("Cannot set overlay while capturing video").
    bool setOverlay(std::shared_ptr<AVFrameDrawer> overlay);
    /// Where the sound comes from (default: the application's capture controller).
    void setAudioControllerProvider(std::function<SAudioController*()> provider);

    bool hasCamera() const { return camera_ != nullptr; }
    bool isCapturing() const { return isCapturing_; }
    bool isRecording() const { return isRecording_; }

    /// Starts the camera and the composer; false (logged) without a camera or when it fails.
    bool startCameraCapture();
    /// Finishes a running movie (its completion still runs), stops the camera and the composer.
    void stopCameraCapture();

    /// Starts a movie of `size` at `path` ("Forgot to start camera capture?" when not
    /// capturing); false when already recording or the writer cannot start (reason logged
    /// and sent as recordingFailed).
    bool startCameraRecording(const QString& path, QSize size = kOutputSize);
    /// Finishes the movie with the pictures handed over so far and their sound (which may come
    /// a little later: the sound stays attached until the file is complete); `completion` runs
    /// on the main thread once it is. Does nothing (and the completion never runs) when not
    /// recording or a teardown is under way.
    void stopCameraRecording(std::function<void()> completion);
    /// Abandons the movie (the file keeps what was written). Nothing while a teardown runs.
    void cancelCameraRecording();

    /// The next composed picture, handed to `completion` on the main thread. Refused (false)
    /// while recording or not capturing.
    bool captureStillImage(std::function<void(const QImage&)> completion);
    /// Forgets a still asked for whose picture has not come: its completion is not called.
    void cancelStillImage();

    /// The recorded duration while recording, in ns; −1 otherwise.
    int64_t recordTime() const;
    /// The camera source (tests read its state).
    CameraFrameSource* camera() const { return camera_.get(); }

signals:
    /// A composed picture for the preview (coalesced: the newest one when the main thread is busy).
    void previewFrame(const QImage& frame);
    /// The movie could not be written; the recording has ended.
    void recordingFailed(const QString& reason);
    /// The movie's file was deleted or moved while recording; the recording has been cancelled.
    void recordingCancelled();
    /// The camera stopped working while capturing; no more frames come. Sent once, later
    /// than the camera's report (never from inside it).
    void cameraFailed(const QString& reason);

private:
    void frameComposed(const QImage& composed, const QImage& bare, int64_t timeNs);  // composer thread
    void attachAudio(MovieWriter& writer);
    void removeAudio();
    void writerFailed(const QString& reason);
    void destroyWriter();
    bool refuseWhileCapturing(const char* reason) const;

    std::unique_ptr<CameraFrameSource> camera_;
    std::unique_ptr<FrameComposer> composer_;
    std::shared_ptr<AVFrameDrawer> overlay_;
    std::function<SAudioController*()> audioControllerProvider_;
    bool shouldCaptureAudio_ = true;
    bool shouldRecordOverlay_ = true;
    std::atomic<bool> shouldUseCaptureTime_{false};
    bool isCapturing_ = false;
    bool isRecording_ = false;
    bool tearingDown_ = false;  // a finish or cancel is under way: at most one at a time

    std::shared_ptr<MovieWriter> writer_;
    std::unique_ptr<FileRemovalWatcher> fileObserver_;
    QPointer<SAudioController> audioController_;  // the controller the tap is set on

    // Shared with the composer thread.
    std::mutex framesMutex_;
    std::shared_ptr<MovieWriter> frameWriter_;  // the writer that takes composed frames
    QImage latestPreview_;
    std::atomic<bool> previewPending_{false};
    std::atomic<bool> stillRequested_{false};
    int64_t startTimeNs_ = -1;  // composer thread: the first composed frame's time
    std::function<void(const QImage&)> stillCompletion_;  // main thread
};
