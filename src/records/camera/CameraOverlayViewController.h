#pragma once
#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/views/ViewController.h"

class AVCameraPainter;
class Button;
class CameraPreviewView;
class CameraRecordButton;
class Label;
class OverlayStyleChooser;
class PBSwipeBar;
class QVariantAnimation;
class snmDataDrawService;

/// The full-screen camera: photos or videos with the live level drawn over the picture in the
/// chosen overlay style, repainted from the measurement controller's readings at most every
/// 0.33 s. It measures while shown. After a photo or a video it pushes the share screen (segue
/// "itemSharing") with the result. Without a camera, or when the camera stops working, it says
/// so and offers nothing to record; a photo whose picture does not come within
/// kPhotoTimeoutMs is given up with a message.
///
/// The movie is "file.mov" in the application's private temporary folder.
///
/// Threads: main thread, except the overlay repaint, which runs on the composer's thread and
/// reads only RepaintState and the draw service (whose choices are atomic). The readings are
/// taken on the main thread (the measurement controller and the audio layer live there) and
/// handed to the repaint through RepaintState.
class CameraOverlayViewController : public ViewController {
    Q_OBJECT
public:
    enum class ItemType { Photo = 0, Video = 1 };
    static constexpr int kRepaintIntervalMs = 330;
    static constexpr int kPhotoDelayMs = 500;
    /// How long a photo waits for the camera's picture before the user is told it failed.
    static constexpr int kPhotoTimeoutMs = 4000;
    /// Priorities of the constraint that hides the style chooser: hidden, shown.
    static constexpr int kOverlayHiddenPriority = 800;
    static constexpr int kOverlayShownPriority = 250;

    explicit CameraOverlayViewController(QObject* parent = nullptr);
    ~CameraOverlayViewController() override;

    ItemType itemType() const { return ItemType(repaintState_->itemType.load()); }
    snmDataDrawService& drawService() const { return *drawService_; }
    AVCameraPainter* painter() const { return painter_.get(); }
    /// The priority that shows (250) or hides (800) the style chooser.
    int overlayHiddenPriority() const { return overlayHiddenPriority_; }
    /// The movie file of the current or last recording.
    QString outUrl() const { return outUrl_; }

    CameraPreviewView* cameraPreview() const { return cameraPreview_; }
    PBSwipeBar* swipeBar() const { return swipeBar_; }
    Button* photoModeButton() const { return btnPhoto_; }
    Button* videoModeButton() const { return btnVideo_; }
    CameraRecordButton* recordButton() const { return btnRecord_; }
    Button* overlaysButton() const { return btnOverlays_; }
    Button* closeButton() const { return btnClose_; }
    Label* overlayLabel() const { return lblOverlay_; }
    OverlayStyleChooser* styleChooser() const { return chooser_; }

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override;

    void recordButtonAction();
    void btnPhotoAction();
    void btnVideoAction();
    void btnOverlaysAction();
    void btnCloseAction();

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void setupSchemeDependentUI() override;

private:
    /// What the overlay repaint reads from the composer's thread.
    struct RepaintState {
        std::atomic<int> itemType{0};
        std::atomic<qint64> initDateMs{0};  ///< start of the running video (ms since the epoch); 0 none
        qint64 lastDrawMs = -1;             ///< composer thread only: monotonic ms of the last repaint

        /// Main thread: the readings the next repaint draws.
        void publishReadings(const QVariantMap& values);
        /// Any thread: the readings published last.
        QVariantMap readings() const;

    private:
        mutable std::mutex readingsMutex_;
        QVariantMap readings_;
    };

    void initCameraCapture();
    void releasePainter();
    void startCameraCapture();
    void stopCameraCapture();
    void savePhoto();
    void setupModeButtons();
    void showModeButtons();
    void updateRecordButton();
    /// Takes a reading for the overlay (main thread, every repaint interval while capturing).
    void takeOverlayReading();
    /// The mode switch: ignored while recording (the buttons keep showing the running mode).
    void chooseItemType(ItemType type, const QString& event);
    void applicationStateChanged(int state);
    void layoutChooser(double shownShare);
    void showCaptureControls(bool shown);
    /// The camera stopped working: a running movie is finished, the preview says so.
    void cameraFailed(const QString& reason);
    /// The photo's picture did not come in time: the photo is given up and the user told.
    void photoTimedOut();

    std::shared_ptr<RepaintState> repaintState_;
    std::shared_ptr<snmDataDrawService> drawService_;
    std::unique_ptr<AVCameraPainter> painter_;
    QTimer readingsTimer_;
    QTimer photoTimeout_;
    QString outUrl_;
    int overlayHiddenPriority_ = kOverlayHiddenPriority;
    double chooserShown_ = 0;  ///< 0 hidden .. 1 shown
    QPointer<QVariantAnimation> chooserAnimation_;
    QMetaObject::Connection applicationStateConnection_;
    /// Whether this screen started the measurement it shows; one that ran beneath it (the main
    /// screen's) goes on when the screen leaves instead of being stopped and restarted.
    bool startedMeasuring_ = false;

    QWidget* vTopBar_ = nullptr;
    CameraPreviewView* cameraPreview_ = nullptr;
    QWidget* vButtonsContainer_ = nullptr;
    PBSwipeBar* swipeBar_ = nullptr;
    Button* btnPhoto_ = nullptr;
    Button* btnVideo_ = nullptr;
    CameraRecordButton* btnRecord_ = nullptr;
    Button* btnOverlays_ = nullptr;
    Label* lblOverlay_ = nullptr;
    Button* btnClose_ = nullptr;
    OverlayStyleChooser* chooser_ = nullptr;
};
