// The camera screen and the share screen over the synthetic camera: taking a photo, recording
// a video, the style chooser, the outline around the result, and pictures of both screens in
// both colour schemes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cmath>
#include <vector>

#include "CameraScreenHarness.h"
#include "MovieDecoding.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioSlice.h"
#include "platform/camera/MovieWriter.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Localization.h"
#include "platform/registry/ServiceSlot.h"
#include "platform/share/ShareService.h"
#include "platform/views/ProgressOverlay.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "records/RecordPlayer.h"
#include "records/camera/AVCameraPainter.h"
#include "records/camera/AVFrameDrawer.h"
#include "records/camera/CameraOverlayViewController.h"
#include "records/camera/CameraPreviewView.h"
#include "records/camera/CameraRecordButton.h"
#include "records/camera/OverlayPreviewBorder.h"
#include "records/camera/OverlayStyleChooser.h"
#include "records/camera/UIImageViewWithRectangle.h"
#include "records/camera/snmDataDrawService.h"
#include "records/camera/snmImageOverlayShareItem.h"
#include "records/camera/snmOverlayShareViewController.h"
#include "records/camera/snmVideoOverlayShareItem.h"
#include "records/camera/snmVideoPreviewView.h"
#include "support/ScreenTestSupport.h"
#include "support/ShareRecorder.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PBSwipeBar.h"
#include "ui/PBAppearance.h"

using CameraTest::CameraScreenHarness;
using TestSupport::waitUntil;

namespace {

// Averages (red + green + blue) / 3 over every pixel of `area`, bounds included, so a white area
// gives 255 and a black one 0. The area must be non-empty and lie inside the image.
double meanBrightness(const QImage& image, QRect area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum += (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0;
        }
    // QRect's width and height count the pixels the loops visit; e.g. QRect(10, 10, 40, 20) sums
    // 800 pixels.
    return sum / (area.width() * area.height());
}

TEST(CameraScreen, OpensFromTheStoryboardWithThePreviewInPhotoMode)
{
    // The default harness uses the iPhone 12 preset over the synthetic camera.
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    EXPECT_EQ(harness.camera->itemType(), CameraOverlayViewController::ItemType::Photo);
    EXPECT_TRUE(harness.camera->photoModeButton()->isChecked());
    EXPECT_EQ(harness.camera->overlayLabel()->text(), QStringLiteral("Overlay"));
    // A non-null frame shows that frames from the synthetic source reach the preview.
    EXPECT_TRUE(waitUntil([&] { return !harness.camera->cameraPreview()->currentFrame().isNull(); }));
    EXPECT_TRUE(harness.camera->painter()->isCapturing());
}

// The overlay is repainted on the composer's thread; the readings it draws are taken on the
// main thread, so the measurement controller and the audio chain behind it are made there.
TEST(CameraScreen, TheMeterBehindTheOverlayLivesOnTheMainThread)
{
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    // Waiting for a repaint means the overlay has already read the meter, so the shared instances
    // exist before their threads are compared.
    ASSERT_TRUE(harness.waitForOverlayRepaint());
    QThread* mainThread = QCoreApplication::instance()->thread();
    EXPECT_EQ(snmRecorder::sharedInstance().thread(), mainThread);
    EXPECT_EQ(snmSpectrum::sharedInstance().thread(), mainThread);
}

TEST(CameraScreen, WithoutACameraItSaysSoAndOffersNothingToRecord)
{
    // With false, the maker returns no frame source.
    CameraScreenHarness harness(QStringLiteral("iPhone 12"), false);
    ASSERT_TRUE(harness.open());
    EXPECT_FALSE(harness.camera->cameraPreview()->message().isEmpty());
    EXPECT_FALSE(harness.camera->recordButton()->isVisible());
    EXPECT_FALSE(harness.camera->swipeBar()->isVisible());
    EXPECT_FALSE(harness.camera->overlaysButton()->isVisible());
    // With no camera, the record action must not lead to a share screen.
    harness.camera->recordButtonAction();  // nothing to take
    EXPECT_EQ(harness.shareScreen(), nullptr);
}

/// A camera that starts but gives no pictures until told, and can be made to fail.
class SilentCamera : public CameraFrameSource {
public:
    // start reports success but never calls the handler, so no frame ever arrives; failNow raises
    // a failure through the base class's reportFailure.
    bool start(FrameHandler) override { return true; }
    void stop() override {}
    QString description() const override { return QStringLiteral("silent test camera"); }
    void failNow(const QString& reason) { reportFailure(reason); }
};

/// A harness over one SilentCamera, reachable through `camera`.
CameraScreenHarness silentCameraHarness(SilentCamera*& camera)
{
    // The lambda writes the address of the camera it makes into the caller's pointer, which stays
    // null until the maker is called; the caller's variable must outlive the harness.
    return CameraScreenHarness(QStringLiteral("iPhone 12"), [&camera]() -> std::unique_ptr<CameraFrameSource> {
        auto made = std::make_unique<SilentCamera>();
        camera = made.get();
        return made;
    });
}

TEST(CameraScreen, ACameraThatStopsWorkingSaysSoAndOffersNothingToRecord)
{
    SilentCamera* silent = nullptr;
    CameraScreenHarness harness = silentCameraHarness(silent);
    ASSERT_TRUE(harness.open());
    // `silent` is checked as well, because it is set only once the maker has run.
    ASSERT_TRUE(waitUntil([&] { return silent && harness.camera->painter() && harness.camera->painter()->isCapturing(); }));
    EXPECT_TRUE(harness.camera->recordButton()->isVisible());

    // The reason given here is not what the preview shows; the check below expects the localised
    // "camera.failed" text.
    silent->failNow(QStringLiteral("the device was unplugged"));
    ASSERT_TRUE(waitUntil([&] { return !harness.camera->cameraPreview()->message().isEmpty(); }));
    EXPECT_EQ(harness.camera->cameraPreview()->message(), Localization::localizedString("camera.failed"));
    // Rules out the lookup returning its key unchanged.
    EXPECT_NE(harness.camera->cameraPreview()->message(), "camera.failed") << "a localised text";
    EXPECT_FALSE(harness.camera->recordButton()->isVisible());
    harness.camera->recordButtonAction();  // nothing to take
    EXPECT_EQ(harness.shareScreen(), nullptr);
}

TEST(CameraScreen, APhotoWhosePictureNeverComesIsGivenUpWithAMessage)
{
    SilentCamera* silent = nullptr;
    CameraScreenHarness harness = silentCameraHarness(silent);
    ASSERT_TRUE(harness.open());
    // The silent camera delivers no picture, so this photo can only end through the give-up path.
    harness.camera->recordButtonAction();
    EXPECT_TRUE(harness.camera->drawService().imageCaptureMode());
    const ProgressOverlay* overlay = nullptr;
    // The progress overlay found on the window is how the failure shows.
    ASSERT_TRUE(waitUntil([&] { return (overlay = ProgressOverlay::overlayForView(harness.window.get())) != nullptr; }))
        << "the user is told";
    EXPECT_EQ(overlay->labelText(), Localization::localizedString("camera.photo_failed"));
    EXPECT_FALSE(harness.camera->drawService().imageCaptureMode()) << "the live overlay shows again";
    EXPECT_EQ(harness.shareScreen(), nullptr);
    EXPECT_TRUE(harness.camera->painter()->isCapturing()) << "the next photo can be tried";
}

TEST(CameraScreen, APhotoReachesTheShareScreenWithItsOverlayAndOutline)
{
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    ASSERT_TRUE(harness.waitForOverlayRepaint());
    // The screen opens in photo mode, so this takes a photo.
    harness.camera->recordButtonAction();
    EXPECT_TRUE(harness.camera->drawService().imageCaptureMode());
    ASSERT_TRUE(harness.waitForShareScreen());
    EXPECT_FALSE(harness.camera->drawService().imageCaptureMode());
    snmOverlayShareViewController* share = harness.shareScreen();
    auto* item = qobject_cast<snmImageOverlayShareItem*>(share->shareItem());
    ASSERT_NE(item, nullptr);
    const QImage photo = item->image();
    // The photo has the synthetic camera's 720 by 1280 size.
    ASSERT_EQ(photo.size(), QSize(720, 1280));
    // The band is painted once, on the photo: the white first bar is dimmed at the top only.
    EXPECT_LT(meanBrightness(photo, QRect(10, 10, 40, 20)), 200);
    // A patch near y 330 stays above 235, while the top patch is below 200: the dimming is at the
    // top only.
    EXPECT_GT(meanBrightness(photo, QRect(10, 330, 40, 20)), 235);
    auto* preview = share->previewContainer()->findChild<UIImageViewWithRectangle*>();
    ASSERT_NE(preview, nullptr);
    // The border is recomputed from the preview's current size on every call, because layout may
    // still resize the preview.
    const auto border = [&] { return OverlayPreviewBorder::rectangle(preview->size(), QSizeF(720, 1280)); };
    // Waits for the layer because its path is only set once the preview has been laid out.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return preview->rectangleLayer().path.boundingRect() == border(); }));
    EXPECT_EQ(preview->rectangleLayer().name, QStringLiteral("rectLayer"));
    EXPECT_EQ(preview->rectangleLayer().path.boundingRect(), border());
    EXPECT_FALSE(share->backgroundView()->image().isNull());

    // A second item replaces the first preview.
    share->setShareItem(new snmImageOverlayShareItem(QImage(400, 400, QImage::Format_RGB32)));
    EXPECT_EQ(share->previewContainer()->findChildren<UIImageViewWithRectangle*>().size(), 1);

    share->closeButtonAction();
    // Closing pops back to the camera, and capture must then resume.
    ASSERT_TRUE(waitUntil([&] { return harness.navigation->topViewController() == harness.camera && ScreenTestSupport::transitionsIdle(*harness.window); }));
    EXPECT_TRUE(waitUntil([&] { return harness.camera->painter() && harness.camera->painter()->isCapturing(); }));
}

TEST(CameraScreen, AVideoIsRecordedAndPlaysInALoopOnTheShareScreen)
{
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    // Switches to video mode, which also puts the record button into its video mode.
    harness.camera->btnVideoAction();
    EXPECT_EQ(harness.camera->itemType(), CameraOverlayViewController::ItemType::Video);
    EXPECT_EQ(harness.camera->recordButton()->mode(), CameraRecordButton::Mode::Video);
    harness.camera->recordButtonAction();
    // The recording must already be running right after the action returns.
    ASSERT_TRUE(harness.camera->painter()->isRecording());
    EXPECT_TRUE(harness.camera->recordButton()->isSelected());
    EXPECT_TRUE(harness.camera->outUrl().startsWith(FileSystem::temporaryDirectory() + QLatin1Char('/')));
    // The directory holding the movie must give no read permission to its group or to others.
    EXPECT_EQ(QFile(QFileInfo(harness.camera->outUrl()).absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // Changing mode is refused while a recording runs, so the video mode and its checked button
    // remain.
    harness.camera->btnPhotoAction();  // ignored while recording
    EXPECT_EQ(harness.camera->itemType(), CameraOverlayViewController::ItemType::Video);
    EXPECT_TRUE(harness.camera->videoModeButton()->isChecked());
    // Waits for recordTime to reach 1500000000 before stopping, so the movie has length to play
    // back in a loop.
    ASSERT_TRUE(waitUntil([&] { return harness.camera->painter()->recordTime() >= 1500000000; }));
    harness.camera->recordButtonAction();
    ASSERT_TRUE(harness.waitForShareScreen());
    auto* item = qobject_cast<snmVideoOverlayShareItem*>(harness.shareScreen()->shareItem());
    ASSERT_NE(item, nullptr);
    // The share item refers to the same file the camera recorded.
    EXPECT_EQ(item->itemUrl(), harness.camera->outUrl());
    EXPECT_FALSE(item->previewImage().isNull());
    auto* preview = harness.shareScreen()->previewContainer()->findChild<snmVideoPreviewView*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->rectangleLayer().path.boundingRect(), OverlayPreviewBorder::rectangle(preview->size(), QSizeF(720, 1280)));
    EXPECT_TRUE(waitUntil([&] { return !preview->currentFrame().isNull(); }));
    // A loop count of at least 1 within 60000 means the preview played to the end and started
    // over.
    EXPECT_TRUE(waitUntil([&] { return preview->loopCount() >= 1; }, 60000));
}

TEST(CameraScreen, ALinkLeftUnderTheMoviesNameIsReplacedNotFollowed)
{
    // The victim file holds "kept", and a symbolic link to it is then placed at the movie's path.
    const QString victim = TestSupport::tempPath(QStringLiteral("elsewhere.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    // The movie is expected at file.mov in the temporary directory, and the check after recording
    // starts confirms that name.
    const QString movie = QDir(FileSystem::temporaryDirectory()).filePath(QStringLiteral("file.mov"));
    // QFile::link makes `movie` a symbolic link pointing at the victim.
    ASSERT_TRUE(QFile::link(victim, movie));

    harness.camera->btnVideoAction();
    harness.camera->recordButtonAction();
    ASSERT_TRUE(harness.camera->painter()->isRecording());
    EXPECT_EQ(harness.camera->outUrl(), movie);
    // Once recording starts, the path must be a regular file and no longer the link.
    EXPECT_FALSE(QFileInfo(movie).isSymLink());
    ASSERT_TRUE(waitUntil([&] { return harness.camera->painter()->recordTime() >= 500000000; }));
    harness.camera->recordButtonAction();
    ASSERT_TRUE(harness.waitForShareScreen());
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The victim's unchanged content shows nothing was written through the link.
    EXPECT_EQ(file.readAll(), "kept");
    EXPECT_GE(CameraTest::decodeMovie(movie, 0.2).lastVideoSeconds, 0.2);
}

TEST(CameraScreen, TheSharePreviewPlaysTheMoviesSoundThroughOurOwnOutput)
{
    // A 2 s movie with a tone in its sound track.
    const QString path = TestSupport::tempPath(QStringLiteral("tone.mov"));
    // The movie is 160 by 288 pixels and is written to a temporary path.
    MovieWriter writer(MovieWriter::Settings{path, QSize(160, 288), true});
    const int64_t start = monotonicNowNs();
    ASSERT_TRUE(writer.start(start, nullptr));
    // 441 samples at 44100 Hz make one 10 ms slice.
    std::vector<float> samples(441);  // 10 ms slices
    uint64_t sampleTime = 0;
    // 60 frames at 30 per second give 2 s of pictures.
    for (int i = 0; i < 60; ++i) {
        // Frame i is stamped i * 1000000000 / 30 after the start; e.g. frame 3 falls at 100000000.
        const int64_t frameNs = int64_t(i) * 1000000000 / 30;
        // Audio slices are appended until their start passes the frame's time, so the sound
        // reaches each frame first. For frame 0 one slice is written, at sample 0; for frame 1
        // (33333333) slices start at 441, 882 and 1323, and 1764 (40 ms) stops the loop.
        for (; int64_t(sampleTime) * 1000000000 / 44100 <= frameNs; sampleTime += samples.size()) {
            for (size_t k = 0; k < samples.size(); ++k)
                samples[k] = 0.3f * float(std::sin(2 * M_PI * 440.0 * double(sampleTime + k) / 44100));
            writer.appendAudio(samples.data(), uint32_t(samples.size()), sampleTime, start + int64_t(sampleTime) * 1000000000 / 44100);
        }
        writer.appendVideoFrame(SyntheticFrameSource::pattern(QSize(160, 288), uint64_t(i)), start + frameNs);
        // Waits until the writer has taken in this frame before the next one is made.
        ASSERT_TRUE(waitUntil([&] { return writer.recordedDurationNs() >= frameNs; }));
    }
    // Atomic because it is set in the finish callback and read in the wait.
    std::atomic<bool> finished{false};
    writer.finish([&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished.load(); }));

    // The application's audio session is active long before anything is shared.
    AudioSession::sharedInstance().setActive(true);
    ASSERT_TRUE(waitUntil([] { return AudioSession::sharedInstance().isServerAvailable(); }));
    snmVideoPreviewView preview(path);
    preview.resize(200, 360);
    preview.show();
    // The sound has to be ready as soon as the preview is shown.
    ASSERT_TRUE(preview.sound().isReady()) << "the movie's sound is played with its pictures";
    EXPECT_TRUE(preview.sound().isPlaying());
    // A current time past 0.2 shows playback is moving forward.
    EXPECT_TRUE(waitUntil([&] { return preview.sound().currentTime() > 0.2; })) << "through the application's own output";
}

TEST(CameraScreen, LeavingWhileRecordingStillFinishesTheMovie)
{
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    harness.camera->btnVideoAction();
    harness.camera->recordButtonAction();
    ASSERT_TRUE(waitUntil([&] { return harness.camera->painter()->recordTime() >= 1200000000; }));
    const QString movie = harness.camera->outUrl();
    // Replacing the root takes the camera scene away while it is still recording.
    harness.window->setRootViewController(new ViewController());
    ASSERT_TRUE(waitUntil([&] { return !harness.camera || !harness.camera->painter(); }));
    // The movie is polled until at least 1.0 s of video decodes, since finishing goes on after the
    // scene has gone.
    ASSERT_TRUE(waitUntil([&] { return CameraTest::decodeMovie(movie, 0.5).lastVideoSeconds >= 1.0; }));
    // Finished, not abandoned: the fragment index that ends a finished movie is there.
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the last 64 bytes are searched, so the marker has to sit at the very end of the file.
    EXPECT_TRUE(file.readAll().right(64).contains("mfro"));
}

TEST(CameraScreen, TheStyleChooserTogglesAndChoosesTheStyle)
{
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    // The test expects 800 with the chooser closed and 250 while it is open.
    EXPECT_EQ(harness.camera->overlayHiddenPriority(), 800);
    harness.camera->btnOverlaysAction();
    EXPECT_EQ(harness.camera->overlayHiddenPriority(), 250);
    ASSERT_TRUE(waitUntil([&] { return harness.camera->styleChooser()->isVisible(); }));
    // Clicking the third cell selects drawer index 2 and leaves only that cell checked.
    harness.camera->styleChooser()->cells().at(2)->click();
    EXPECT_EQ(harness.camera->drawService().currentDrawerIndex(), 2);
    EXPECT_TRUE(harness.camera->styleChooser()->cells().at(2)->isChecked());
    EXPECT_FALSE(harness.camera->styleChooser()->cells().at(0)->isChecked());
    harness.camera->btnOverlaysAction();
    EXPECT_EQ(harness.camera->overlayHiddenPriority(), 800);
    EXPECT_TRUE(waitUntil([&] { return !harness.camera->styleChooser()->isVisible(); }));
}

TEST(CameraScreen, TheOverlayIsRepaintedOnTheFirstFrameAndThenOnlyNowAndThen)
{
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    // The static_cast relies on the default harness having made a SyntheticFrameSource.
    auto* camera = static_cast<SyntheticFrameSource*>(harness.camera->painter()->camera());
    ASSERT_TRUE(waitUntil([&] { return camera->frameNumber() >= 1; }));
    EXPECT_TRUE(waitUntil([&] { return harness.camera->painter()->overlay()->repaintCount() >= 1; }));
    ASSERT_TRUE(waitUntil([&] { return camera->frameNumber() >= 45; }));
    // Fewer repaints than half the frames; e.g. at frame 45 the count may be at most 22.
    EXPECT_LT(harness.camera->painter()->overlay()->repaintCount() * 2, camera->frameNumber());
}

TEST(CameraScreen, SharingHandsOnTheFileAndShowsSuccessOnlyWhenDone)
{
    // The recorder is put into the slot before the harness exists, so every share request lands in
    // it.
    auto sharing = std::make_shared<ShareRecorder>();
    ServiceSlot<ShareService>::set(sharing);
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    // Photo mode is the default, so this produces a photo share item.
    harness.camera->recordButtonAction();
    ASSERT_TRUE(harness.waitForShareScreen());
    snmOverlayShareViewController* share = harness.shareScreen();

    // With handOn false the request is recorded, but no success overlay may appear.
    sharing->handOn = false;  // the user cancels the sheet
    share->shareButtonAction();
    ASSERT_EQ(sharing->requests.size(), 1);
    EXPECT_EQ(ProgressOverlay::overlayForView(harness.window.get()), nullptr);

    sharing->handOn = true;
    share->shareButtonAction();
    ASSERT_EQ(sharing->requests.size(), 2);
    const QStringList files = sharing->requests.last().files;
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(FileSystem::temporaryDirectory()));
    // Loading the shared file as an image confirms it is the full 720 by 1280 photo.
    QImage shared(files.first());
    EXPECT_EQ(shared.size(), QSize(720, 1280));
    ProgressOverlay* done = ProgressOverlay::overlayForView(harness.window.get());
    ASSERT_NE(done, nullptr);
    // The success mark appears only after a share that was handed on.
    EXPECT_EQ(done->indicator(), ProgressOverlay::Indicator::SuccessMark);
}

TEST(OverlayBorder, OutlinesTheFittedPictureTwoPointsInside)
{
    struct Case {
        QSizeF bounds;
        QSizeF content;
        QRectF outline;
    };
    // Each case gives the bounds, the content size and the expected outline. E.g. 720 by 1280 in
    // 358 by 600 fits to about 338 by 600, centred 10 from the left, and 2 points inside that is
    // 12, 2, 334, 596. Empty content gives an empty outline.
    const std::vector<Case> cases{{{358, 600}, {720, 1280}, {12, 2, 334, 596}},
                                  {{400, 400}, {1280, 720}, {2, 90, 396, 221}},
                                  {{300, 300}, {}, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(OverlayPreviewBorder::rectangle(c.bounds, c.content), c.outline);
}

// One instance's colour scheme id and device preset name.
struct CameraLook {
    QString scheme;
    QString device;
};

class CameraScreensLook : public testing::TestWithParam<CameraLook> {
protected:
    void save(QWidget* window, const QString& what)
    {
        // Spaces are removed from the device; e.g. style0 in default on iPhone 12 gives
        // camera-style0-default-iPhone12.png.
        const QString name = QStringLiteral("camera-%1-%2-%3.png").arg(what, GetParam().scheme, QString(GetParam().device).remove(' '));
        ASSERT_TRUE(window->grab().save(ScreenTestSupport::grabPath(name)));
    }
};

TEST_P(CameraScreensLook, EachStyleThePhotoAndTheVideo)
{
    // The harness installs the device profile first, and the scheme is set before open() so the
    // scene is built in it.
    CameraScreenHarness harness(GetParam().device);
    PBAppearance::appearance().setSchemeWithId(GetParam().scheme);
    ASSERT_TRUE(harness.open());
    // For each of the three styles the readings are reseeded and a repaint is awaited, so each
    // picture shows that style with levels.
    for (int style = 0; style < 3; ++style) {
        harness.camera->drawService().setCurrentDrawerIndex(style);
        CameraScreenHarness::seedReadings();
        ASSERT_TRUE(harness.waitForOverlayRepaint());
        // Spins the event loop briefly before grabbing the window.
        TestSupport::spin(100);
        save(harness.window.get(), QStringLiteral("style%1").arg(style));
    }
    // Opens the chooser for its picture, closes it again and goes back to style 0 for the photo.
    harness.camera->btnOverlaysAction();
    TestSupport::spin(500);
    save(harness.window.get(), QStringLiteral("chooser"));
    harness.camera->btnOverlaysAction();
    harness.camera->drawService().setCurrentDrawerIndex(0);
    CameraScreenHarness::seedReadings();
    harness.camera->recordButtonAction();
    ASSERT_TRUE(harness.waitForShareScreen());
    TestSupport::spin(200);
    save(harness.window.get(), QStringLiteral("share-photo"));
    harness.shareScreen()->closeButtonAction();
    // After the share screen closes, capture has to resume before video mode is chosen.
    ASSERT_TRUE(waitUntil([&] { return harness.camera->painter() && harness.camera->painter()->isCapturing(); }));
    harness.camera->btnVideoAction();
    CameraScreenHarness::seedReadings();
    harness.camera->recordButtonAction();
    ASSERT_TRUE(waitUntil([&] { return harness.camera->painter()->recordTime() >= 1500000000; }));
    save(harness.window.get(), QStringLiteral("recording"));
    harness.camera->recordButtonAction();
    ASSERT_TRUE(harness.waitForShareScreen());
    auto* preview = harness.shareScreen()->previewContainer()->findChild<snmVideoPreviewView*>();
    ASSERT_TRUE(preview && waitUntil([&] { return !preview->currentFrame().isNull(); }));
    TestSupport::spin(200);
    save(harness.window.get(), QStringLiteral("share-video"));
}

TEST_P(CameraScreensLook, WithoutACamera)
{
    CameraScreenHarness harness(GetParam().device, false);
    PBAppearance::appearance().setSchemeWithId(GetParam().scheme);
    ASSERT_TRUE(harness.open());
    TestSupport::spin(300);
    save(harness.window.get(), QStringLiteral("no-camera"));
}

INSTANTIATE_TEST_SUITE_P(SchemesAndDevices, CameraScreensLook,
                         testing::Values(CameraLook{"default", "iPhone 12"}, CameraLook{"whiteScheme", "iPhone 12"},
                                         CameraLook{"default", "iPhone SE"}, CameraLook{"whiteScheme", "iPhone SE"}),
                         [](const testing::TestParamInfo<CameraLook>& info) {
                             // The scheme and device are joined with "_" and spaces and dots are
                             // removed, e.g. whiteScheme_iPhoneSE, since test names cannot contain
                             // those characters.
                             return QString(info.param.scheme + "_" + info.param.device).remove(' ').remove('.').toStdString();
                         });

}  // namespace
