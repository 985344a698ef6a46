// The capture engine end to end: the synthetic camera through the composer with the overlay, a
// movie with the meter's own sound from the real capture chain (a tone in a null sink of the
// private audio server), read back with FFmpeg; the file watch and the writer's failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <optional>

#include "MovieDecoding.h"
#include "engine/capture/SAudioController.h"
#include "platform/audio/AudioSlice.h"
#include "platform/camera/MovieWriter.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "records/camera/AVCameraPainter.h"
#include "records/camera/AVFrameDrawer.h"
#include "records/camera/VideoOverlayData.h"
#include "records/camera/snmDataDrawService.h"
#include "support/PulseTestSink.h"
#include "support/SineInput.h"
#include "support/TestSupport.h"

using namespace CameraTest;
using TestSupport::waitUntil;

namespace {

/// A painter over the synthetic camera whose overlay paints the "Full" style with fixed readings.
struct CapturedScene {
    // Builds a painter over a synthetic camera, keeping a raw pointer to the source before its
    // ownership moves into the painter, so `camera` is valid only while `painter` lives.
    CapturedScene()
    {
        auto source = std::make_unique<SyntheticFrameSource>();
        camera = source.get();
        painter = std::make_unique<AVCameraPainter>(std::move(source));
        overlay = std::make_shared<AVFrameDrawer>(AVCameraPainter::kOutputSize);
        // Each composed picture gets an overlay drawn from fixed readings (peak 64, max 70)
        // stamped with that picture's own time, so any difference between pictures comes from the
        // camera, not the data.
        overlay->setContextUpdateBlock([this](QImage& context, int64_t timeNs, QSize) {
            VideoOverlayData data(QDateTime(), {{QStringLiteral("peak"), 64}, {QStringLiteral("max"), 70}}, false);
            data.setTime(timeNs);
            service.drawDataToContext(data, context);
            return true;
        });
        painter->setOverlay(overlay);
        // The lambda reads the `audio` member on every call, so a test that sets `scene.audio`
        // after construction changes what the painter gets; left null, the painter is handed no
        // controller.
        painter->setAudioControllerProvider([this] { return audio; });
    }
    snmDataDrawService service;
    SyntheticFrameSource* camera = nullptr;
    std::unique_ptr<AVCameraPainter> painter;
    std::shared_ptr<AVFrameDrawer> overlay;
    SAudioController* audio = nullptr;
};

/// Mean of the red, green and blue values over a small square around `point`.
double brightness(const QImage& image, QPoint point)
{
    // Averages a 9 by 9 square (81 pixels) from x-4..x+4 and y-4..y+4, so `point` needs at least 4
    // pixels of margin inside the image.
    double sum = 0;
    int count = 0;
    for (int y = point.y() - 4; y <= point.y() + 4; ++y)
        for (int x = point.x() - 4; x <= point.x() + 4; ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum += (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0;
            ++count;
        }
    return sum / count;
}

/// The band darkens the white first bar at the top; below the band the bar stays white.
void expectBandOverWhiteBar(const QImage& picture)
{
    ASSERT_FALSE(picture.isNull());
    // A white bar averages 255: under 200 at the top means the overlay's band covers it, over 235
    // lower down means the bar below the band is untouched.
    EXPECT_LT(brightness(picture, {30, 20}), 200);
    EXPECT_GT(brightness(picture, {30, 330}), 235);
}

TEST(CameraCapture, MisuseIsRefusedAndChangesNothing)
{
    CapturedScene scene;
    // Recording and stills are refused before capture starts, and the refused recording leaves the
    // painter not recording.
    EXPECT_FALSE(scene.painter->startCameraRecording(TestSupport::tempPath(QStringLiteral("early.mov"))));
    EXPECT_FALSE(scene.painter->isRecording());
    EXPECT_FALSE(scene.painter->captureStillImage([](const QImage&) {}));
    ASSERT_TRUE(scene.painter->startCameraCapture());
    // Once capture runs, the overlay and the overlay-recording switch are refused, and the earlier
    // values stay in place.
    EXPECT_FALSE(scene.painter->setOverlay(nullptr));
    EXPECT_EQ(scene.painter->overlay(), scene.overlay.get());
    EXPECT_FALSE(scene.painter->setShouldRecordOverlay(false));
    EXPECT_TRUE(scene.painter->shouldRecordOverlay());
    ASSERT_TRUE(scene.painter->startCameraRecording(TestSupport::tempPath(QStringLiteral("busy.mov"))));
    // A still is refused while a movie is being recorded.
    EXPECT_FALSE(scene.painter->captureStillImage([](const QImage&) {}));
    scene.painter->stopCameraCapture();  // finishes the movie first
    EXPECT_FALSE(scene.painter->isCapturing());
}

TEST(CameraCapture, AStillIsTheNextComposedPictureWithTheOverlay)
{
    CapturedScene scene;
    QSignalSpy previews(scene.painter.get(), &AVCameraPainter::previewFrame);
    ASSERT_TRUE(scene.painter->startCameraCapture());
    ASSERT_TRUE(waitUntil([&] { return scene.overlay->repaintCount() > 0; }));
    QImage still;
    ASSERT_TRUE(scene.painter->captureStillImage([&](const QImage& image) { still = image; }));
    ASSERT_TRUE(waitUntil([&] { return !still.isNull(); }));
    // The still and the preview both come at the painter's 720 by 1280 output size.
    EXPECT_EQ(still.size(), QSize(720, 1280));
    expectBandOverWhiteBar(still);
    EXPECT_TRUE(waitUntil([&] { return previews.count() > 0; }));
    EXPECT_EQ(previews.last().at(0).value<QImage>().size(), QSize(720, 1280));
}

TEST(CameraCapture, AMovieWithTheMetersToneDecodesBackWithOverlayAndSound)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink;
    ASSERT_TRUE(TestSupport::useSineAsInput(sink, 0.3));
    SAudioController capture;
    ASSERT_EQ(capture.startIOUnit(), 0);
    // Capture opens without waiting for the server: the movie starts once the tone arrives, so
    // its sound holds the tone from time zero however long the stream took to open.
    ASSERT_TRUE(waitUntil([&] { return capture.getBufferManagerInstance()->mNewFFTDataCount() > 0; }));
    CapturedScene scene;
    // Set before recording starts, so the painter's audio provider hands this controller to the
    // movie.
    scene.audio = &capture;
    const QString path = TestSupport::tempPath(QStringLiteral("file.mov"));
    ASSERT_TRUE(scene.painter->startCameraCapture());
    ASSERT_TRUE(scene.painter->startCameraRecording(path));
    // A busy machine writes fewer pictures a second: record until the file holds enough of them.
    constexpr int kPictures = 21;
    ASSERT_TRUE(waitUntil(
        [&] {
            QThread::msleep(50);  // the file is read back between its fragments
            // Both conditions are needed: two seconds of recorded time and at least 21 pictures in
            // the file, with up to 60 s allowed for a slow machine.
            return scene.painter->recordTime() >= 2000000000 && writtenPictures(path) >= kPictures;
        },
        60000));
    bool finished = false;
    scene.painter->stopCameraRecording([&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(scene.painter->isRecording());
    capture.stopIOUnit();

    const DecodedMovie movie = decodeMovie(path, 1.0);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.videoCodec, QStringLiteral("h264"));
    EXPECT_EQ(movie.width, 720);
    EXPECT_EQ(movie.height, 1280);
    // Allows a tenth of a second less than the two seconds of recorded time.
    EXPECT_GE(movie.lastVideoSeconds, 1.9);
    EXPECT_GE(movie.videoFrames, kPictures);
    expectBandOverWhiteBar(movie.pictureNear);
    EXPECT_EQ(movie.audioCodec, QStringLiteral("aac"));
    EXPECT_EQ(movie.channels, 1);
    EXPECT_EQ(movie.sampleRate, 44100);
    ASSERT_GT(movie.sound.size(), size_t(1.5 * 44100));
    // Both tracks start at time zero and end when the recording stops.
    EXPECT_NEAR(double(movie.sound.size()) / 44100, movie.lastVideoSeconds, 0.3);
    // The middle second, clear of the encoder's edges.
    const auto middleStart = movie.sound.begin() + std::ptrdiff_t(movie.sound.size() / 2 - 22050);
    const std::vector<float> middle(middleStart, middleStart + 44100);
    EXPECT_GT(meanToneShare(middle, 1000, 44100), 0.8);
}

TEST(CameraCapture, WithoutTheOverlayRecordedTheMovieShowsTheBarePicture)
{
    CapturedScene scene;
    // Both switches must be set before capture starts, since they are refused while it runs.
    ASSERT_TRUE(scene.painter->setShouldRecordOverlay(false));
    ASSERT_TRUE(scene.painter->setShouldCaptureAudio(false));
    QImage preview;
    // Keeps the latest preview, which still shows the band, while the recorded picture's top stays
    // white.
    QObject::connect(scene.painter.get(), &AVCameraPainter::previewFrame, [&](const QImage& frame) { preview = frame; });
    const QString path = TestSupport::tempPath(QStringLiteral("bare.mov"));
    ASSERT_TRUE(scene.painter->startCameraCapture());
    ASSERT_TRUE(scene.painter->startCameraRecording(path));
    ASSERT_TRUE(waitUntil([&] { return scene.painter->recordTime() >= 1200000000; }));
    bool finished = false;
    scene.painter->stopCameraRecording([&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    expectBandOverWhiteBar(preview);
    const DecodedMovie movie = decodeMovie(path, 0.5);
    ASSERT_FALSE(movie.pictureNear.isNull());
    EXPECT_GT(brightness(movie.pictureNear, {30, 20}), 235);
    // With audio capture off the movie has no sound track.
    EXPECT_TRUE(movie.audioCodec.isEmpty());
}

TEST(CameraCapture, DeletingTheMovieWhileRecordingCancelsIt)
{
    CapturedScene scene;
    QSignalSpy cancelled(scene.painter.get(), &AVCameraPainter::recordingCancelled);
    const QString path = TestSupport::tempPath(QStringLiteral("file.mov"));
    ASSERT_TRUE(scene.painter->startCameraCapture());
    ASSERT_TRUE(scene.painter->startCameraRecording(path));
    // Writing to the file does not count: the recording goes on past its first fragment.
    ASSERT_TRUE(waitUntil([&] { return scene.painter->recordTime() >= 1200000000; }));
    EXPECT_TRUE(scene.painter->isRecording());
    // Removing the file is what the file watch reacts to: exactly one recordingCancelled, and the
    // file is not written again.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(waitUntil([&] { return cancelled.count() == 1; }));
    EXPECT_FALSE(scene.painter->isRecording());
    EXPECT_FALSE(QFile::exists(path));
    // Capture goes on and a new recording can start.
    EXPECT_TRUE(scene.painter->isCapturing());
    // The same path can be used again for a new recording.
    EXPECT_TRUE(scene.painter->startCameraRecording(path));
}

/// Limits the size of files this process writes (writes past it fail with EFBIG) while alive.
class FileSizeLimit {
public:
    // Saves the current file size limit and SIGXFSZ handler, then ignores the signal, so a write
    // past the limit fails with EFBIG instead of the signal's default action ending the process;
    // only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the saved limit and the earlier handler, so later writes of the process are not
    // limited.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t previousHandler_ = nullptr;
};

TEST(CameraCapture, AFailingWriterEndsTheRecordingAndSaysWhy)
{
    struct Case {
        const char* what;
        QString path;
        rlim_t fileSizeLimit;  // 0: none
    };
    // The first case names an existing device, which the writer refuses as it refuses any existing
    // name; the second lets the file grow to 64 KiB and then fail mid-recording.
    const std::vector<Case> cases{{"a name taken already (by a device)", QStringLiteral("/dev/full"), 0},
                                  {"a disk that fills while recording", TestSupport::tempPath(QStringLiteral("file.mov")), 64 * 1024}};
    for (const Case& c : cases) {
        CapturedScene scene;
        QSignalSpy failed(scene.painter.get(), &AVCameraPainter::recordingFailed);
        ASSERT_TRUE(scene.painter->startCameraCapture());
        // The limit starts only after capture is running and is dropped as soon as the failure is
        // seen, so no other file written by the test or later tests is capped.
        std::optional<FileSizeLimit> limit;
        if (c.fileSizeLimit)
            limit.emplace(c.fileSizeLimit);
        // The return value is not checked: for both cases the test expects exactly one
        // recordingFailed signal.
        scene.painter->startCameraRecording(c.path);
        ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; })) << c.what;
        limit.reset();
        // The signal's first argument carries a non-empty reason.
        EXPECT_FALSE(failed.first().at(0).toString().isEmpty()) << c.what;
        EXPECT_FALSE(scene.painter->isRecording()) << c.what;
        EXPECT_TRUE(scene.painter->isCapturing()) << c.what;
    }
}

TEST(MovieWriterFile, TheMovieIsAlwaysANewFileOfTheUsersOwnAndNeverWrittenThroughALink)
{
    const QDir folder(TestSupport::tempPath(QStringLiteral("movies")));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString victim = folder.filePath(QStringLiteral("someone-elses.txt"));
    const QByteArray victimText = "not to be overwritten";
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(victimText);
    }
    // This name is never created; the dangling link points at it to show whether writing follows
    // the link.
    const QString dangling = folder.filePath(QStringLiteral("not-there-yet.txt"));
    struct Case {
        const char* what;
        QString name;
        std::function<bool(const QString&)> plant;
    };
    // Each case plants something at the movie's path first: a link to the victim, a link to an
    // unused name, or the victim file itself; start must fail and give an error each time.
    const std::vector<Case> cases{
        {"a link to another file", QStringLiteral("link.mov"), [&](const QString& at) { return QFile::link(victim, at); }},
        {"a link to a name not yet used", QStringLiteral("dangling.mov"), [&](const QString& at) { return QFile::link(dangling, at); }},
        {"an existing file", QStringLiteral("someone-elses.txt"), [](const QString&) { return true; }},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(c.name);
        ASSERT_TRUE(c.plant(path)) << c.what;
        MovieWriter writer(MovieWriter::Settings{path, QSize(160, 288), false});
        QString error;
        // start takes the monotonic time the movie's timeline begins from.
        EXPECT_FALSE(writer.start(monotonicNowNs(), &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    // The victim's text is unchanged and the dangling target still does not exist, so no case
    // wrote through a link or over a file.
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), victimText);
    EXPECT_FALSE(QFileInfo::exists(dangling)) << "nothing is created through a link";

    const QString fresh = folder.filePath(QStringLiteral("fresh.mov"));
    MovieWriter writer(MovieWriter::Settings{fresh, QSize(160, 288), false});
    ASSERT_TRUE(writer.start(monotonicNowNs(), nullptr));
    writer.cancel();
    // Masks out owner and user read and write; any remaining bit, such as group or other access,
    // fails the check.
    EXPECT_EQ(QFile::permissions(fresh) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0)
        << "readable by its owner only";
    // start already wrote bytes that cancel leaves in the file.
    EXPECT_GT(QFileInfo(fresh).size(), 0);
}

TEST(MovieWriterFragments, AMovieCutShortStillPlaysItsWrittenFragments)
{
    const QString path = TestSupport::tempPath(QStringLiteral("cut.mov"));
    auto writer = std::make_unique<MovieWriter>(MovieWriter::Settings{path, QSize(720, 1280), false});
    const int64_t start = monotonicNowNs();
    ASSERT_TRUE(writer->start(start, nullptr));
    // 2.5 s of pictures at 30 per second, handed in as fast as the writer takes them.
    for (int i = 0; i < 75; ++i) {
        QImage frame = SyntheticFrameSource::pattern(QSize(720, 1280), uint64_t(i));
        writer->appendVideoFrame(frame, start + int64_t(i) * 1000000000 / 30);
        ASSERT_TRUE(waitUntil([&] { return writer->recordedDurationNs() >= int64_t(i) * 1000000000 / 30; }));
    }
    writer->cancel();  // no ending written, as after a crash
    const DecodedMovie movie = decodeMovie(path, 0.5);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.videoCodec, QStringLiteral("h264"));
    // The fragments written before the cancel must hold at least 0.9 s of the 2.5 s handed in.
    EXPECT_GE(movie.lastVideoSeconds, 0.9);
    EXPECT_FALSE(movie.pictureNear.isNull());
    EXPECT_TRUE(movie.audioCodec.isEmpty());
}

}  // namespace
