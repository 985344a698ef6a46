/*
 * Runs the camera screen: a live preview with the meter's readings painted over each frame, and
 * controls to take a photo or record a video that is then offered for sharing. On appearing it
 * builds an AVCameraPainter with an AVFrameDrawer whose repaint block runs on the composer's
 * thread and reads only the shared RepaintState: readings published by a main-thread timer, the
 * recording start time and the chosen item type. A photo is requested after kPhotoDelayMs with the
 * draw service in image capture mode and composed by a copy of the current drawer; a video goes to
 * a temporary file handed to the share screen once the writer finishes. Leaving the screen or a
 * camera failure releases the painter, and the measurement beneath follows the application's
 * active state and is stopped on leaving only if this screen started it.
 */
#include "records/camera/CameraOverlayViewController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPainter>
#include <QVariantAnimation>

#include <functional>

#include "services/PushwooshRequests.h"
#include "services/PushwooshTrackingService.h"
#include "platform/device/SafeArea.h"
#include "services/snmEventTracer.h"
#include "engine/recorder/RecorderWrapper.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/application/Application.h"
#include "platform/camera/CameraFrameSource.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "records/camera/AVCameraPainter.h"
#include "records/camera/AVFrameDrawer.h"
#include "records/camera/CameraPreviewView.h"
#include "records/camera/CameraRecordButton.h"
#include "records/camera/OverlayStyleChooser.h"
#include "records/camera/VideoOverlayData.h"
#include "records/camera/snmDataDrawService.h"
#include "records/camera/snmImageOverlayShareItem.h"
#include "records/camera/snmOverlayShareViewController.h"
#include "records/camera/snmVideoOverlayShareItem.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/NativeUniversalLoadingView.h"
#include "ui/PBSwipeBar.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

Q_LOGGING_CATEGORY(lcCameraScreen, "sonarium.camera.screen")

namespace {
// Layout sizes used by viewDidLayoutSubviews: the bottom controls band, the mode swipe bar, the
// record button, the chooser's full height, the close button and the top bar beneath the safe
// area.
constexpr int kCameraControlsHeight = 150;
constexpr int kCameraSwipeBarHeight = 40;
constexpr int kCameraRecordSide = 76;
constexpr int kCameraChooserHeight = 96;
constexpr int kCameraCloseSide = 40;
constexpr int kCameraTopBarHeight = 52;
const QColor kCameraModeSelected(0xe5, 0x3a, 0x40);

/// Monotonic milliseconds: the repaint interval must not follow changes of the wall clock.
qint64 cameraMonotonicMs()
{
    // Started once, on the first call; every later call, from the main thread or the composer's,
    // reads the time elapsed since then.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

/// A transparent square glyph of `side` points, at twice the pixel density, drawn by `draw`
/// with antialiasing.
QPixmap cameraGlyph(double side, const std::function<void(QPainter&)>& draw)
{
    // Drawing is in points: the pixmap holds side × 2 pixels and the device pixel ratio of 2
    // scales the painter, so a 40-point glyph is 80 × 80 pixels.
    const qreal ratio = 2;
    QPixmap pixmap(QSize(int(side * ratio), int(side * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

QPixmap closeGlyph(double side, const QColor& color)
{
    return cameraGlyph(side, [&](QPainter& painter) {
        painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
        // The cross spans the middle 36% of the square: for side 40 the inset is 12.8, so each
        // stroke runs from 12.8 to 27.2.
        const double inset = side * 0.32;
        painter.drawLine(QPointF(inset, inset), QPointF(side - inset, side - inset));
        painter.drawLine(QPointF(side - inset, inset), QPointF(inset, side - inset));
    });
}

/// Three stacked bands: the overlay styles.
QPixmap overlaysGlyph(double side, const QColor& color)
{
    return cameraGlyph(side, [&](QPainter& painter) {
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(side * 0.18, side * 0.2, side * 0.64, side * 0.6), 4, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The filled strip shares the frame's left, top and width and covers its upper 0.22 of the
        // side.
        painter.drawRoundedRect(QRectF(side * 0.18, side * 0.2, side * 0.64, side * 0.22), 3, 3);
    });
}
}  // namespace

void CameraOverlayViewController::RepaintState::publishReadings(const QVariantMap& values)
{
    // The main-thread timer writes and the composer's repaint block reads; the lock guards the map
    // across both, and readings() hands back a copy so the reader works on it unlocked.
    std::lock_guard lock(readingsMutex_);
    readings_ = values;
}

QVariantMap CameraOverlayViewController::RepaintState::readings() const
{
    std::lock_guard lock(readingsMutex_);
    return readings_;
}

// Only prepares the timers: the photo timeout fires once and the readings timer repeats at the
// repaint interval; neither runs until a photo or capture begins. repaintState_ is made here,
// once, so every painter's repaint block shares the same state.
CameraOverlayViewController::CameraOverlayViewController(QObject* parent)
    : ViewController(parent), repaintState_(std::make_shared<RepaintState>())
{
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    photoTimeout_.setSingleShot(true);
    photoTimeout_.setInterval(kPhotoTimeoutMs);
    connect(&photoTimeout_, &QTimer::timeout, this, &CameraOverlayViewController::photoTimedOut);
    readingsTimer_.setInterval(kRepaintIntervalMs);
    connect(&readingsTimer_, &QTimer::timeout, this, &CameraOverlayViewController::takeOverlayReading);
}

CameraOverlayViewController::~CameraOverlayViewController()
{
    // Stops the timers and camera capture before the painter goes with the screen.
    releasePainter();
}

int CameraOverlayViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait;
}

void CameraOverlayViewController::loadView()
{
    // Builds the widget tree without geometry; viewDidLayoutSubviews places every view. The
    // chooser and the mode buttons are added later, in viewDidLoad.
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, QColor(Qt::black));
    vTopBar_ = new QWidget(root);
    RefreshColorScheme::setBackgroundColor(vTopBar_, ColorPalette::defaultBackground());
    cameraPreview_ = new CameraPreviewView(root);
    vButtonsContainer_ = new QWidget(root);
    RefreshColorScheme::setBackgroundColor(vButtonsContainer_, ColorPalette::defaultBackground());
    swipeBar_ = new PBSwipeBar(vButtonsContainer_);
    btnRecord_ = new CameraRecordButton(vButtonsContainer_);
    btnRecord_->setAccessibleName(QStringLiteral("record"));
    connect(btnRecord_, &QAbstractButton::clicked, this, &CameraOverlayViewController::recordButtonAction);
    btnOverlays_ = new Button(vButtonsContainer_);
    connect(btnOverlays_, &QAbstractButton::clicked, this, &CameraOverlayViewController::btnOverlaysAction);
    lblOverlay_ = new Label(vButtonsContainer_);
    lblOverlay_->setFont(AppFonts::gothamMediumFontWithSize(12));
    lblOverlay_->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    btnClose_ = new Button(vTopBar_);
    btnClose_->setAccessibleName(Localization::localizedString(QStringLiteral("Close")));
    connect(btnClose_, &QAbstractButton::clicked, this, &CameraOverlayViewController::btnCloseAction);
    setView(root);
}

void CameraOverlayViewController::viewDidLoad()
{
    // The draw service must exist before the chooser, which takes it by reference, and before
    // initCameraCapture copies it into the repaint block.
    drawService_ = std::make_shared<snmDataDrawService>();
    chooser_ = new OverlayStyleChooser(*drawService_, view());
    RefreshColorScheme::setBackgroundColor(chooser_, QColor(0, 0, 0, 150));
    // Starts in photo mode; the mode buttons do not exist yet, so its showModeButtons call does
    // nothing until setupModeButtons repeats it.
    btnPhotoAction();
    overlayHiddenPriority_ = kOverlayHiddenPriority;
    lblOverlay_->setText(Localization::localizedString(QStringLiteral("Overlay")));
    setupModeButtons();
    setupSchemeDependentUI();
    ScreenSchemeRefresh::observeColorScheme(this);
    snmEventTracer::addEvent(QStringLiteral("UserDidOpenOverlay"));
    PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshPostEventRequest>(
        PushwooshPostEventRequest::viewShownKey(), QVariantMap{{QStringLiteral("view_name"), QStringLiteral("video_overlay")}}));
}

void CameraOverlayViewController::setupSchemeDependentUI()
{
    // The glyphs are drawn with the colour resolved now, so they follow a palette change only when
    // this runs again.
    const QColor text = ColorPalette::detailsText().resolved();
    btnOverlays_->setImage(overlaysGlyph(36, text));
    btnClose_->setImage(closeGlyph(kCameraCloseSide, text));
    lblOverlay_->setTextColor(ColorPalette::detailsText());
    showModeButtons();
}

void CameraOverlayViewController::setupModeButtons()
{
    // Each mode button is checkable and added to the swipe bar; a click only requests the mode,
    // and showModeButtons then sets the checked state that matches the item type.
    const auto makeModeButton = [this](const QString& key) {
        auto* button = new Button();
        button->setTitle(Localization::localizedString(key).toUpper());
        button->setTitleFont(AppFonts::helveticaBoldFontWithSize(17));
        button->setCheckable(true);
        swipeBar_->addButton(button);
        return button;
    };
    btnPhoto_ = makeModeButton(QStringLiteral("Photo"));
    btnVideo_ = makeModeButton(QStringLiteral("VideoSwitcher"));
    connect(btnPhoto_, &QAbstractButton::clicked, this, &CameraOverlayViewController::btnPhotoAction);
    connect(btnVideo_, &QAbstractButton::clicked, this, &CameraOverlayViewController::btnVideoAction);
    showModeButtons();
}

void CameraOverlayViewController::showModeButtons()
{
    // Skips the call btnPhotoAction makes in viewDidLoad before the buttons are made.
    if (!btnPhoto_)
        return;
    const bool photo = itemType() == ItemType::Photo;
    btnPhoto_->setChecked(photo);
    btnVideo_->setChecked(!photo);
    btnPhoto_->setSelected(photo);
    btnVideo_->setSelected(!photo);
    btnPhoto_->setTitleColor(photo ? PaletteColor(kCameraModeSelected) : ColorPalette::minorText());
    btnVideo_->setTitleColor(photo ? ColorPalette::minorText() : PaletteColor(kCameraModeSelected));
    // Index 0 is photo and 1 video, the order the buttons were added in.
    swipeBar_->scrollContentToItemIndex(photo ? 0 : 1);
}

void CameraOverlayViewController::viewWillAppear(bool)
{
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // The loading view stays up until initCameraCapture has tried the camera.
    NativeUniversalLoadingView::showLoadingView();
    snmEventTracer::addEvent(QStringLiteral("Camera screen"));
}

void CameraOverlayViewController::viewDidAppear(bool)
{
    initCameraCapture();
    // Remembers whether the recorder was idle before this screen starts it, so viewWillDisappear
    // stops only a measurement begun here.
    startedMeasuring_ = !snmRecorder::sharedInstance().isActive();
    RecorderWrapper::recorderObject().startRecording();
    // Kept so viewWillDisappear can drop it; each appearance makes a new connection.
    applicationStateConnection_ = connect(&Application::shared(), &Application::applicationStateChanged, this,
                                          [this](ApplicationState state) { applicationStateChanged(int(state)); });
}

void CameraOverlayViewController::viewWillDisappear(bool)
{
    if (painter_ && painter_->isRecording())
        stopCameraCapture();  // the movie is finished; the share screen follows only while shown
    else
        releasePainter();
    // Clears image capture mode in case a photo was still being taken when the screen left.
    drawService_->setImageCaptureMode(false);
    // A restart of the measurement beneath would begin a new record, whose first readings come
    // before its input is metered and read far too low.
    if (startedMeasuring_)
        RecorderWrapper::recorderObject().stopRecording();
    startedMeasuring_ = false;
    disconnect(applicationStateConnection_);
}

void CameraOverlayViewController::applicationStateChanged(int state)
{
    // Any state other than Active stops the measurement; becoming Active starts it again, whether
    // or not this screen began it.
    if (ApplicationState(state) == ApplicationState::Active)
        RecorderWrapper::recorderObject().startRecording();
    else
        RecorderWrapper::recorderObject().stopRecording();
}

void CameraOverlayViewController::initCameraCapture()
{
    // Any earlier painter is stopped and dropped first, so one capture runs at a time.
    releasePainter();
    painter_ = std::make_unique<AVCameraPainter>(CameraFrameSources::makeDefault());
    auto overlay = std::make_shared<AVFrameDrawer>(AVCameraPainter::kOutputSize);
    // The block holds shared pointers rather than the controller, since it runs on the composer's
    // thread and touches only the state and the draw service.
    std::shared_ptr<RepaintState> state = repaintState_;
    std::shared_ptr<snmDataDrawService> service = drawService_;
    // -1 makes the first frame after this repaint at once.
    state->lastDrawMs = -1;
    overlay->setContextUpdateBlock([state, service](QImage& context, int64_t overlayTimeNs, QSize) {
        const qint64 now = cameraMonotonicMs();
        // Frames within kRepaintIntervalMs of the last repaint keep the previous bitmap and answer
        // false, so the drawer counts no repaint. With an interval of, say, 100 ms and a repaint
        // at 1000, frames at 1040 and 1090 leave it and the frame at 1100 repaints.
        if (state->lastDrawMs >= 0 && now - state->lastDrawMs < kRepaintIntervalMs)
            return false;
        // 0 means no recording is running, and the overlay then gets a null start date.
        const qint64 initMs = state->initDateMs.load();
        VideoOverlayData data(initMs ? QDateTime::fromMSecsSinceEpoch(initMs) : QDateTime(), state->readings(),
                              state->itemType.load() == int(ItemType::Photo));
        // The frame's overlay time from the composer is passed on with the readings.
        data.setTime(overlayTimeNs);
        service->drawDataToContext(data, context);
        // Updated only after drawing, so a skipped frame never pushes the next repaint back.
        state->lastDrawMs = now;
        return true;
    });
    // Audio, overlay recording and the overlay itself are set before capture starts.
    painter_->setShouldCaptureAudio(true);
    painter_->setShouldRecordOverlay(true);
    painter_->setOverlay(overlay);
    connect(painter_.get(), &AVCameraPainter::previewFrame, cameraPreview_, &CameraPreviewView::showFrame);
    // A failed or cancelled recording clears the start date so later overlays get none, and the
    // record button returns to its idle look.
    connect(painter_.get(), &AVCameraPainter::recordingFailed, this, [this](const QString& reason) {
        qCWarning(lcCameraScreen).noquote() << "The video could not be recorded:" << reason;
        repaintState_->initDateMs = 0;
        updateRecordButton();
        InformationMessage::show(Localization::localizedString(QStringLiteral("camera.recording_failed")));
    });
    connect(painter_.get(), &AVCameraPainter::recordingCancelled, this, [this] {
        repaintState_->initDateMs = 0;
        updateRecordButton();
    });
    connect(painter_.get(), &AVCameraPainter::cameraFailed, this, &CameraOverlayViewController::cameraFailed);
    cameraPreview_->clear();
    takeOverlayReading();  // the first frame's overlay already shows a reading
    // The readings timer runs only when the camera started; otherwise the preview shows the
    // no-camera message and the capture controls stay hidden.
    const bool capturing = painter_->startCameraCapture();
    if (capturing)
        readingsTimer_.start();
    cameraPreview_->setMessage(capturing ? QString() : Localization::localizedString(QStringLiteral("camera.no_camera")));
    showCaptureControls(capturing);
    // Hidden whether or not the camera started.
    NativeUniversalLoadingView::hideLoadingView();
}

void CameraOverlayViewController::showCaptureControls(bool shown)
{
    for (QWidget* control : {static_cast<QWidget*>(btnRecord_), static_cast<QWidget*>(swipeBar_), static_cast<QWidget*>(btnOverlays_),
                             static_cast<QWidget*>(lblOverlay_)})
        control->setVisible(shown);
}

void CameraOverlayViewController::cameraFailed(const QString& reason)
{
    qCWarning(lcCameraScreen).noquote() << "The camera stopped working:" << reason;
    drawService_->setImageCaptureMode(false);
    if (painter_ && painter_->isRecording())
        stopCameraCapture();  // what was filmed is finished and offered for sharing
    else
        releasePainter();
    cameraPreview_->clear();
    cameraPreview_->setMessage(Localization::localizedString(QStringLiteral("camera.failed")));
    showCaptureControls(false);
}

void CameraOverlayViewController::takeOverlayReading()
{
    // Runs on the main thread every repaint interval, so the repaint block reads readings at most
    // about one interval old.
    repaintState_->publishReadings(snmRecorder::sharedInstance().getReadings());
}

void CameraOverlayViewController::releasePainter()
{
    // Timers stop even without a painter, so neither a reading nor a photo timeout fires after a
    // release; calling this twice is harmless.
    readingsTimer_.stop();
    photoTimeout_.stop();
    if (!painter_)
        return;
    painter_->stopCameraCapture();
    painter_.reset();
}

void CameraOverlayViewController::recordButtonAction()
{
    // Presses are ignored until the camera is capturing. In photo mode a press takes a photo; in
    // video mode it starts or stops recording.
    if (!painter_ || !painter_->isCapturing())
        return;
    if (itemType() == ItemType::Photo)
        savePhoto();
    else if (painter_->isRecording())
        stopCameraCapture();
    else
        startCameraCapture();
    updateRecordButton();
}

void CameraOverlayViewController::updateRecordButton()
{
    btnRecord_->setMode(itemType() == ItemType::Photo ? CameraRecordButton::Mode::Photo : CameraRecordButton::Mode::Video);
    // Selected only while a recording runs.
    btnRecord_->setSelected(painter_ && painter_->isRecording());
}

void CameraOverlayViewController::startCameraCapture()
{
    // The same temporary name every time, so each recording replaces the previous one.
    outUrl_ = QDir(FileSystem::temporaryDirectory()).filePath(QStringLiteral("file.mov"));
    // The writer only ever creates a new file; removing the name (a link is removed itself,
    // never what it points to) makes room for it. A name that stays taken fails the start,
    // which the screen reports.
    const QFileInfo previous(outUrl_);
    if ((previous.exists() || previous.isSymLink()) && !QFile::remove(outUrl_))
        qCWarning(lcCameraScreen) << "The previous movie could not be deleted:" << outUrl_;
    // Set before the writer starts, so the repaint block sees a start date from the first recorded
    // frame; a failed start clears it again.
    repaintState_->initDateMs = QDateTime::currentMSecsSinceEpoch();
    if (!painter_->startCameraRecording(outUrl_))
        repaintState_->initDateMs = 0;
}

void CameraOverlayViewController::stopCameraCapture()
{
    if (!painter_ || !painter_->isRecording())
        return;
    // The name is copied so the completion uses the file this recording was written to. The
    // completion checks through the QPointer that the screen still exists, releases the painter
    // and opens sharing only while the screen is shown; otherwise the file stays in the temporary
    // directory.
    const QString movie = outUrl_;
    QPointer<CameraOverlayViewController> self(this);
    painter_->stopCameraRecording([self, movie] {
        if (!self)
            return;
        self->releasePainter();
        if (self->appearanceState() == AppearanceState::Appeared)
            self->performSegueWithIdentifier(QStringLiteral("itemSharing"), new snmVideoOverlayShareItem(movie));
    });
    // Cleared at once, not at completion, so frames composed while the writer finishes get no
    // start date.
    repaintState_->initDateMs = 0;
}

void CameraOverlayViewController::savePhoto()
{
    // Image capture mode is set on the draw service before the still is requested and cleared on
    // every ending: composed, refused or timed out.
    drawService_->setImageCaptureMode(true);
    // Readings are sampled at the press, not when the still arrives, with no start date and the
    // photo flag set.
    const VideoOverlayData sample(QDateTime(), snmRecorder::sharedInstance().getReadings(), true);
    QPointer<CameraOverlayViewController> self(this);
    // Both the delayed step and the compose callback check the QPointer, so nothing runs once the
    // screen is gone.
    MainQueue::after(kPhotoDelayMs, [self, sample] {
        if (!self)
            return;
        const auto compose = [self, sample](const QImage& still) {
            if (!self)
                return;
            // A fresh copy of the current drawer, with an empty layout cache, composes the photo,
            // so the live drawer's cache stays sized for the video frames.
            const std::unique_ptr<snmDataDrawer> drawer = self->drawService_->currentDrawerCopy();
            self->photoTimeout_.stop();
            auto* item = new snmImageOverlayShareItem(drawer->drawDataToImage(sample, still));
            self->drawService_->setImageCaptureMode(false);
            self->performSegueWithIdentifier(QStringLiteral("itemSharing"), item);
        };
        // With no painter or a refused request, image capture mode ends at once and no timeout is
        // started.
        if (!self->painter_ || !self->painter_->captureStillImage(compose)) {
            qCWarning(lcCameraScreen) << "No image returned;";
            self->drawService_->setImageCaptureMode(false);
            return;
        }
        // Started only once the request is accepted; the compose callback stops it.
        self->photoTimeout_.start();
    });
}

void CameraOverlayViewController::photoTimedOut()
{
    qCWarning(lcCameraScreen) << "The camera gave no picture for the photo within" << kPhotoTimeoutMs << "ms";
    // Cancels the pending still so a late picture is not composed after the failure message.
    if (painter_)
        painter_->cancelStillImage();
    drawService_->setImageCaptureMode(false);
    InformationMessage::show(Localization::localizedString(QStringLiteral("camera.photo_failed")));
}

void CameraOverlayViewController::btnPhotoAction()
{
    chooseItemType(ItemType::Photo, QStringLiteral("OverlayModeChangedPhoto"));
}

void CameraOverlayViewController::btnVideoAction()
{
    chooseItemType(ItemType::Video, QStringLiteral("OverlayModeChangedVideo"));
}

void CameraOverlayViewController::chooseItemType(ItemType type, const QString& event)
{
    // While recording the mode cannot change: the item type stays, and showModeButtons puts the
    // buttons back to match it, undoing the click's check.
    if (!painter_ || !painter_->isRecording()) {
        repaintState_->itemType = int(type);
        snmEventTracer::addEvent(event);
        updateRecordButton();
    }
    showModeButtons();
}

void CameraOverlayViewController::btnOverlaysAction()
{
    // Toggles between the two priorities and animates the chooser from its current shown share to
    // 1 or 0 over kRepaintIntervalMs; stopping a running animation first lets a quick second tap
    // reverse from where the chooser is.
    overlayHiddenPriority_ = overlayHiddenPriority_ == kOverlayHiddenPriority ? kOverlayShownPriority : kOverlayHiddenPriority;
    const double target = overlayHiddenPriority_ == kOverlayShownPriority ? 1 : 0;
    if (chooserAnimation_)
        chooserAnimation_->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(kRepaintIntervalMs);
    animation->setStartValue(chooserShown_);
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { layoutChooser(value.toDouble()); });
    chooserAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CameraOverlayViewController::btnCloseAction()
{
    // Dismisses through the navigation controller when the screen sits in one, else the screen
    // itself.
    if (NavigationController* navigation = navigationController())
        navigation->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

void CameraOverlayViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender)
{
    // Share items arrive as the segue's sender; the item is set only when both casts succeed.
    auto* share = qobject_cast<snmOverlayShareViewController*>(segue.destinationViewController());
    auto* item = qobject_cast<snmOverlayShareItem*>(sender);
    if (share && item)
        share->setShareItem(item);
}

void CameraOverlayViewController::viewDidLayoutSubviews()
{
    // Example: an 800-high view with safe-area top 44 and bottom 34 gets a 96-high top bar,
    // controls from y 616, a 520-high preview and a 184-high controls band.
    const int w = view()->width(), h = view()->height();
    const int top = int(SafeArea::top()), bottom = int(SafeArea::bottom());
    const int controlsTop = h - bottom - kCameraControlsHeight;
    const int topBarHeight = top + kCameraTopBarHeight;
    vTopBar_->setGeometry(0, 0, w, topBarHeight);
    cameraPreview_->setGeometry(0, topBarHeight, w, controlsTop - topBarHeight);
    vButtonsContainer_->setGeometry(0, controlsTop, w, h - controlsTop);
    swipeBar_->setGeometry(0, 8, w, kCameraSwipeBarHeight);
    // The record button sits 10 below the swipe bar, at y 58 in the controls band.
    const int recordY = 8 + kCameraSwipeBarHeight + 10;
    btnRecord_->setGeometry((w - kCameraRecordSide) / 2, recordY, kCameraRecordSide, kCameraRecordSide);
    const int overlaysX = w * 3 / 4 + 4;
    btnOverlays_->setGeometry(overlaysX, recordY + 6, 44, 44);
    // The 100-wide label starts 28 left of the 44-wide button, so both are centred on x + 22.
    lblOverlay_->setGeometry(overlaysX - 28, recordY + 52, 100, 18);
    btnClose_->setGeometry(10, top + (kCameraTopBarHeight - kCameraCloseSide) / 2, kCameraCloseSide, kCameraCloseSide);
    // Layout changes keep the chooser at its current shown share.
    layoutChooser(chooserShown_);
}

void CameraOverlayViewController::layoutChooser(double shownShare)
{
    // Stored before the guard, so a layout that runs later uses the latest share.
    chooserShown_ = shownShare;
    if (!chooser_ || !cameraPreview_)
        return;
    // The chooser keeps its full height and is shifted so only its top shownShare × 96 rises above
    // the preview's bottom edge, so 0.5 shows 48; the rest lies over the controls band, and
    // raise() keeps it above them.
    const int height = int(std::round(kCameraChooserHeight * shownShare));
    chooser_->setGeometry(0, cameraPreview_->geometry().bottom() + 1 - height, view()->width(), kCameraChooserHeight);
    chooser_->setVisible(height > 0);
    chooser_->raise();
}
