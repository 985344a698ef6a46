// The dosimeter's video tutorial through Qt Multimedia: its address (settings, empty by default),
// the background fetch into the cache from a server on 127.0.0.1 (a small video generated with
// the ffmpeg tool) and playback once complete, the cache's limits, the end and restart
// controls, a failure in the middle of the presenting transition or under another screen, an
// unusable address, a failing server and a video over the cache's cap, and grabs of the screen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include "DosimeterTestSupport.h"
#include "services/RemoteFeatureFlags.h"
#include "dosimeter/DecibelmetrViewController.h"
#include "dosimeter/DosimeterScenes.h"
#include "dosimeter/TutorialVideoCache.h"
#include "ui/VideoLayerView.h"
#include "dosimeter/VideoTutorialPlayerViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/AlertController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenTestSupport.h"
#include "support/TestVideo.h"
#include "ui/PBAppearance.h"
#include "ui/PBStyledButton.h"

#include <QMediaPlayer>

using namespace DosimeterTest;

namespace {

// Set once the tutorial has been shown or its address has been found unusable. The tests read it
// to tell whether the tutorial will be offered again.
const QString kShownKey = QStringLiteral("Dosimeter_Video_Tutorial_Shown");
// The plain address and the notched one. The test at the top shows the choice between them follows
// the window's top safe-area inset: a 47-point inset picks the notched one, a 20-point inset the
// plain one.
const QString kAddressKey = QStringLiteral("DosimeterTutorialVideoURL");
const QString kNotchedAddressKey = QStringLiteral("DosimeterTutorialVideoURLNotch");

// Each test gets the dosimeter scene, built from its storyboard, as the root of a 390 × 844
// window. The window's insets select the notched address. Set-up waits until the scene has
// appeared, so presenting from it in a test starts from a screen that is fully on show.
class VideoTutorial : public testing::Test {
protected:
    void SetUp() override
    {
        NoiseAlertDelivery::setRegistered(std::make_shared<RecordingDelivery>());
        DosimeterScenes::registerScenes();
        window = std::make_unique<Window>();
        // A 47-point top inset, so the notched address is the one read by default.
        window->setSafeAreaInsets(QMargins(0, 47, 0, 34));
        window->resize(390, 844);
        auto* scene = Storyboard::storyboardWithName(DosimeterScenes::kStoryboard)
                          ->instantiateViewControllerWithIdentifier(DosimeterScenes::kDosimeterScene);
        screen = qobject_cast<DecibelmetrViewController*>(scene);
        ASSERT_TRUE(screen);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->appearanceState() == ViewController::AppearanceState::Appeared; }));
    }
    // Destroying the window also removes the scene and anything presented over it before the next
    // test.
    void TearDown() override { window.reset(); }

    /// The tutorial at `url` (both settings), asked for by the remote configuration (and, when
    /// `cancelable`, with the close button fading in).
    void configure(const QString& url, bool cancelable = false)
    {
        // Builds the remote configuration that asks for the dosimeter video and says whether it
        // may be cancelled. The value is inserted as a bare JSON boolean.
        const QByteArray json = QStringLiteral(R"({"dosimeterVideo": true, "dosimeterViewCancelable": %1})")
                                    .arg(cancelable ? QStringLiteral("true") : QStringLiteral("false"))
                                    .toUtf8();
        ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(json));
        // Both addresses get the same value, so the result does not depend on which one the
        // window's inset selects.
        UserDefaults::standard().setString(url, kAddressKey);
        UserDefaults::standard().setString(url, kNotchedAddressKey);
    }

    /// Puts `bytes` into the cache as the complete copy of `url`.
    static void keepInCache(const QUrl& url, const QByteArray& bytes)
    {
        // The folder is created first because QFile::open in write mode does not create missing
        // directories.
        QDir().mkpath(TutorialVideoCache::folder());
        // Written under the name the cache gives `url`, so the cache takes these bytes as the
        // complete copy of that address.
        QFile copy(TutorialVideoCache::copyPathFor(url));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        ASSERT_EQ(copy.write(bytes), bytes.size());
    }

    VideoTutorialPlayerViewController* tutorial() const
    {
        // Null both when nothing is presented and when something other than the tutorial is, since
        // qobject_cast returns null on a type mismatch.
        return qobject_cast<VideoTutorialPlayerViewController*>(screen->presentedViewController());
    }

    std::unique_ptr<Window> window;
    DecibelmetrViewController* screen = nullptr;
};

/// Sets the file's modification time `days` days back.
void ageFile(const QString& path, int days)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The file must be open for setFileTime. Only the modification time is moved, and that is the
    // time the cache's age and order checks below rely on.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
}

/// A file of `bytes` bytes at `path` (sparse: no disk space is written).
void makeFileOfSize(const QString& path, qint64 bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Growing an empty file with resize gives it the wanted length without writing its bytes.
    ASSERT_TRUE(file.resize(bytes));
}

}  // namespace

TEST_F(VideoTutorial, TheAddressComesFromTheSettingsAndFollowsTheNotch)
{
    EXPECT_EQ(VideoTutorialPlayerViewController::tutorialVideoURLString(), QString()) << "no address unless the user sets one";
    UserDefaults::standard().setString(QStringLiteral("https://example.org/plain.mp4"), kAddressKey);
    UserDefaults::standard().setString(QStringLiteral("https://example.org/tall.mp4"), kNotchedAddressKey);
    EXPECT_EQ(VideoTutorialPlayerViewController::tutorialVideoURLString(), QStringLiteral("https://example.org/tall.mp4"));
    // A 20-point top inset selects the plain address instead of the notched one.
    window->setSafeAreaInsets(QMargins(0, 20, 0, 0));
    EXPECT_EQ(VideoTutorialPlayerViewController::tutorialVideoURLString(), QStringLiteral("https://example.org/plain.mp4"));
}

TEST_F(VideoTutorial, WithoutAnAddressTheFirstTabOpeningMarksItSeenAndShowsNothing)
{
    // The fixture's configuration asks for the video, but no address is stored.
    ASSERT_TRUE(RemoteFeatureFlags::shouldShowDosimeterVideo());
    screen->showTutorialVideoIfNeeded();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(UserDefaults::standard().boolForKey(kShownKey));
    // Once marked as seen, the remote flag no longer asks for the video.
    EXPECT_FALSE(RemoteFeatureFlags::shouldShowDosimeterVideo());
}

TEST(VideoTutorialProgress, TheClosingReportRoundsDownToTwentyPercentSteps)
{
    // Each reached percentage is rounded down to a multiple of 20: for example, 57 gives 40 and 99
    // gives 80, while 100 stays 100.
    const std::pair<int, int> cases[] = {{0, 0}, {19, 0}, {20, 20}, {57, 40}, {99, 80}, {100, 100}};
    for (const auto& [reached, reported] : cases)
        EXPECT_EQ(VideoTutorialPlayerViewController::reportedPercentage(reached), reported) << reached;
}

TEST_F(VideoTutorial, TheVideoIsFetchedInTheBackgroundAndPlaysOnceCompleteThenFromTheCache)
{
    // An empty result means no video could be generated, and the test is skipped rather than
    // failed.
    const QByteArray video = TestSupport::makeTestVideo(QStringLiteral("tutorial.mp4"));
    if (video.isEmpty())
        GTEST_SKIP() << "the ffmpeg tool could not make a test video";
    // The server sends nothing until the test lets it: a download that takes as long as it takes.
    auto release = std::make_shared<QSemaphore>();
    // The handler blocks in acquire until the test releases the semaphore, so the download stays
    // incomplete for as long as the test needs.
    auto server = std::make_unique<LoopbackHttpServer>([video, release](const LoopbackHttpServer::Request&) {
        release->acquire();
        return LoopbackHttpServer::Response{200, video, {{"Content-Type", "video/mp4"}}};
    });
    const auto letTheServerGo = qScopeGuard([release] { release->release(); });  // also when an assertion fails
    const QUrl address = server->url(QStringLiteral("/tutorial.mp4"));
    configure(address.toString());

    screen->showTutorialVideoIfNeeded();
    // Once the one request has arrived, the queued events run, so a tutorial presented too early
    // would already show.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server->requestCount() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->presentedViewController()) << "nothing covers the tab while the video is fetched";
    EXPECT_FALSE(UserDefaults::standard().boolForKey(kShownKey));
    // One click switches the standard shown on the button, which proves the tab answers input
    // while the fetch is pending.
    QTest::mouseClick(screen->noiseTypeButton(), Qt::LeftButton);
    EXPECT_EQ(screen->noiseTypeButton()->title(), QStringLiteral("Standard: NIOSH")) << "the tab is usable meanwhile";

    // Lets the server answer, which completes the download.
    release->release();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return tutorial() != nullptr; })) << "shown once complete, the tab still in front";
    VideoTutorialPlayerViewController* player = tutorial();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player->isPlaybackStarted(); }));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(kShownKey));
    // The video plays from a complete copy, so no timeout is left waiting.
    EXPECT_FALSE(player->isTimeoutPending());
    EXPECT_FALSE(player->vVideoLayer()->currentFrame().isNull());
    // The player opens the cached file, not the web address.
    EXPECT_EQ(player->player()->source(), QUrl::fromLocalFile(TutorialVideoCache::copyPathFor(address)));
    QFile copy(TutorialVideoCache::copyPathFor(address));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), video) << "the complete video is kept";
    copy.close();
    // The restart button stays hidden while the video plays.
    EXPECT_EQ(ViewTools::alpha(player->btnRestart()), 0.0);
    // One grab under each colour scheme; the default scheme is restored afterwards so the checks
    // and tests that follow run under it.
    for (const char* scheme : {PBAppearance::kDefaultSchemeId, PBAppearance::kWhiteSchemeId}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("tutorial-playing-%1.png").arg(QString::fromLatin1(scheme)))));
    }
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kDefaultSchemeId));

    // At the end of the video the restart and close buttons are fully shown, the video is dimmed
    // to 0.6 and the progress reaches 100.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ViewTools::alpha(player->btnRestart()) > 0.99; }));
    EXPECT_GT(ViewTools::alpha(player->btnClose()), 0.99);
    EXPECT_NEAR(ViewTools::alpha(player->vVideoLayer()), 0.6, 0.01);
    EXPECT_EQ(player->videoPercentage(), 100);
    EXPECT_TRUE(window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("tutorial-finished.png"))));
    player->restartButtonAction();
    // Restarting brings the video back to full opacity at once.
    EXPECT_EQ(ViewTools::alpha(player->vVideoLayer()), 1.0);
    EXPECT_EQ(player->videoPercentage(), 100) << "seeking back never lowers the progress reached";
    player->closeButtonAction();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->presentedViewController(); }));

    // Next time, with the server gone, the kept copy plays at once.
    server.reset();
    // Nothing is fetched this time; the tutorial is checked without waiting, because the complete
    // copy lets it be presented in the same call.
    screen->showTutorialVideoWithoutChecking();
    ASSERT_TRUE(tutorial()) << "presented at once from the cache";
    player = tutorial();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player->isPlaybackStarted(); }));
}

TEST_F(VideoTutorial, AFailureDuringThePresentingTransitionClosesItAndTheTabStaysUsable)
{
    // The address only names a cache entry; the bytes written below are what the player opens.
    const QUrl address(QStringLiteral("http://127.0.0.1:9/tutorial.mp4"));
    configure(address.toString());
    // Bytes that are not a video; the test still raises the error by hand, so its timing does not
    // depend on the decoder.
    keepInCache(address, QByteArrayLiteral("not a video at all"));

    screen->showTutorialVideoWithoutChecking();
    QPointer<VideoTutorialPlayerViewController> player = tutorial();
    ASSERT_TRUE(player);
    // The error is emitted while the cross-dissolve still runs, so it arrives in the middle of the
    // presenting transition.
    ASSERT_TRUE(player->isBeingPresented()) << "the cross-dissolve is still running";
    emit player->player()->errorOccurred(QMediaPlayer::ResourceError, QStringLiteral("cannot open it"));

    // The tutorial closes once the transition has ended, and the shown flag stays unset so it can
    // be offered again.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->presentedViewController(); })) << "closed once the transition ended";
    EXPECT_FALSE(UserDefaults::standard().boolForKey(kShownKey));
    QTest::mouseClick(screen->noiseTypeButton(), Qt::LeftButton);
    EXPECT_EQ(screen->noiseTypeButton()->title(), QStringLiteral("Standard: NIOSH")) << "the tab takes clicks again";
}

TEST_F(VideoTutorial, AFailureUnderAnotherScreenClosesOnlyTheTutorialAndTheNextOpeningOffersItAgain)
{
    const QUrl address(QStringLiteral("http://127.0.0.1:9/tutorial.mp4"));
    configure(address.toString());
    keepInCache(address, QByteArrayLiteral("not a video at all"));

    screen->showTutorialVideoIfNeeded();
    QPointer<VideoTutorialPlayerViewController> player = tutorial();
    ASSERT_TRUE(player);
    // A question shown over the tutorial: it follows the tutorial's own transition.
    auto* question = new AlertController(QStringLiteral("Question"), QString(), AlertController::Style::Alert);
    // An alert with one action is presented over the tutorial without animation.
    question->addAction({QStringLiteral("OK"), AlertAction::Style::Default, {}});
    QPointer<ViewController> over = question;
    player->presentViewController(question, false);
    // Waits until the alert's presenting controller is the tutorial, so the error below arrives
    // with the alert in front.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return over && over->presentingViewController() == player; }));
    // The copy fails on its own or here, with the question in front.
    emit player->player()->errorOccurred(QMediaPlayer::ResourceError, QStringLiteral("cannot open it"));
    // The tutorial counts as closed straight after the error, even though it is still presented
    // beneath the alert.
    ASSERT_TRUE(player->isClosed());
    // Waits for the transitions, runs the queued events, and waits again. Any dismissal queued by
    // the error has then had its chance to run before the alert is checked.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    QCoreApplication::processEvents();
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    ASSERT_TRUE(over) << "the screen in front is not closed for the tutorial";
    EXPECT_EQ(over->presentingViewController(), player);

    // Dismissing the alert leaves the tutorial in front, and the test then expects the tutorial to
    // leave as well.
    over->dismissViewControllerAnimated(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->presentedViewController(); }))
        << "the tutorial leaves once the screen in front has gone";
    EXPECT_FALSE(UserDefaults::standard().boolForKey(kShownKey));

    // The shown flag is still unset, so the next opening presents the tutorial again.
    screen->showTutorialVideoIfNeeded();
    EXPECT_TRUE(tutorial()) << "the next opening offers the tutorial again";
}

TEST_F(VideoTutorial, OnlyWebAddressesArePlayed)
{
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("tutorial.mp4"));
    // Three unusable addresses: a local file, an ftp address and text that is not an address.
    for (const QString& address : {QUrl::fromLocalFile(local).toString(), QStringLiteral("ftp://127.0.0.1/tutorial.mp4"),
                                   QStringLiteral("not an address")}) {
        // The shown flag is cleared on each round, so each address is judged afresh.
        UserDefaults::standard().removeObject(kShownKey);
        configure(address);
        screen->showTutorialVideoWithoutChecking();
        EXPECT_FALSE(screen->presentedViewController()) << address.toStdString();
        EXPECT_TRUE(UserDefaults::standard().boolForKey(kShownKey)) << "an unusable address is not offered again";
    }
}

TEST_F(VideoTutorial, AFailingServerShowsNothingAndLeavesItToBeOfferedAgain)
{
    // Every request gets a 404 answer.
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{404, "missing", {}}; });
    const QUrl address = server.url(QStringLiteral("/missing.mp4"));
    configure(address.toString());
    bool failed = false;
    // The flag is set only by a failure of this address.
    QObject::connect(&TutorialVideoCache::shared(), &TutorialVideoCache::videoFailed, [&](const QUrl& url, const QString&) {
        failed = url == address;
    });
    screen->showTutorialVideoIfNeeded();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failed; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->presentedViewController());
    // A failed download leaves no copy in the cache.
    EXPECT_FALSE(QFile::exists(TutorialVideoCache::copyPathFor(address)));
    EXPECT_TRUE(RemoteFeatureFlags::shouldShowDosimeterVideo()) << "offered again";
}

TEST_F(VideoTutorial, AVideoOverTheCapStopsAtItAndIsNotFetchedAgainUntilItsAddressChanges)
{
    // A 64 KiB cap, far under the 1 MiB video, so the transfer is cut off long before its end.
    constexpr qint64 kTestCap = 64 * 1024;
    TutorialVideoCache::setMaxFolderBytesForTesting(kTestCap);
    // The cap is set back to 0 when the test ends, also after a failed assertion.
    const auto capBack = qScopeGuard([] { TutorialVideoCache::setMaxFolderBytesForTesting(0); });
    // Far over the cap, and sent a byte at a time: the transfer ends before its end only when the
    // client stops it, however fast or slow the client reads.
    const QByteArray video(1024 * 1024, 'v');
    LoopbackHttpServer server([&video](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response answer{200, video, {{"Content-Type", "video/mp4"}}};
        // Sends the body a byte at a time at one-millisecond intervals.
        answer.trickleIntervalMs = 1;
        return answer;
    });
    QList<QUrl> failed;
    // `screen` is the connection's context, so the connection goes when TearDown destroys the
    // screen. After that the lambda can no longer touch the local list.
    QObject::connect(&TutorialVideoCache::shared(), &TutorialVideoCache::videoFailed, screen,
                     [&](const QUrl& url, const QString&) { failed.append(url); });
    const QUrl address = server.url(QStringLiteral("/tutorial-large.mp4"));
    configure(address.toString());

    screen->showTutorialVideoIfNeeded();
    // The first failure is the transfer that went over the cap.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failed.size() == 1; }));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.answersCutShort() == 1; })) << "the client stopped the transfer";
    EXPECT_FALSE(QFile::exists(TutorialVideoCache::copyPathFor(address)));
    EXPECT_FALSE(screen->presentedViewController());

    // The next opening, also after a restart (the settings read again), asks the server nothing.
    UserDefaults::standard().synchronize();
    UserDefaults::resetStandardForTesting();
    screen->showTutorialVideoIfNeeded();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failed.size() == 2; }));
    // The second failure is reported without a new request, so the count stays at one.
    EXPECT_EQ(server.requestCount(), 1) << "a refused address is not fetched again";

    // A new address is fetched.
    const QUrl changed = server.url(QStringLiteral("/tutorial-new.mp4"));
    // A different address is fetched again; it is as large, so it fails too, now as the third
    // failure and the second request.
    configure(changed.toString());
    screen->showTutorialVideoIfNeeded();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return failed.size() == 3; }));
    EXPECT_EQ(failed.last(), changed);
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(VideoTutorial, TheCloseButtonFadesInOnlyWhenTheTutorialMayBeCancelled)
{
    const QByteArray video = TestSupport::makeTestVideo(QStringLiteral("tutorial.mp4"));
    if (video.isEmpty())
        GTEST_SKIP() << "the ffmpeg tool could not make a test video";
    const QUrl address(QStringLiteral("http://127.0.0.1:9/tutorial.mp4"));
    // This configuration allows the tutorial to be cancelled, which lets the close button fade in.
    configure(address.toString(), true);
    // A complete copy in the cache, so the tutorial is presented and plays without a fetch.
    keepInCache(address, video);
    screen->showTutorialVideoWithoutChecking();
    VideoTutorialPlayerViewController* player = tutorial();
    ASSERT_TRUE(player);
    // The close button fades in while the restart button stays hidden, since the video has not
    // ended.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ViewTools::alpha(player->btnClose()) > 0.05; }));
    EXPECT_LT(ViewTools::alpha(player->btnRestart()), 0.01);
}

TEST(TutorialVideoCacheLimits, StaleCopiesAndCopiesNoLongerAskedForGoAndTheOldestGoPastTheCap)
{
    const QUrl current(QStringLiteral("https://example.org/current.mp4"));
    const QUrl notched(QStringLiteral("https://example.org/current-tall.mp4"));
    const QUrl old(QStringLiteral("https://example.org/old.mp4"));
    QDir().mkpath(TutorialVideoCache::folder());
    TutorialVideoCache& cache = TutorialVideoCache::shared();

    // Age: a copy past the limit is gone; one just within stays.
    makeFileOfSize(TutorialVideoCache::copyPathFor(current), 1000);
    // One day past the age limit counts as stale; one day under the limit counts as fresh. `old`
    // keeps its current time but is left out of the addresses given to trim.
    ageFile(TutorialVideoCache::copyPathFor(current), TutorialVideoCache::kMaxAgeDays + 1);
    makeFileOfSize(TutorialVideoCache::copyPathFor(notched), 1000);
    ageFile(TutorialVideoCache::copyPathFor(notched), TutorialVideoCache::kMaxAgeDays - 1);
    makeFileOfSize(TutorialVideoCache::copyPathFor(old), 1000);
    // A stale copy is refused already on lookup, before any trim.
    EXPECT_TRUE(cache.copyOf(current).isEmpty()) << "a stale copy is not played";
    // Trim is given the addresses still asked for; copies of any other address are removed.
    cache.trim({current, notched});
    EXPECT_FALSE(QFile::exists(TutorialVideoCache::copyPathFor(current)));
    EXPECT_TRUE(QFile::exists(TutorialVideoCache::copyPathFor(notched)));
    EXPECT_FALSE(QFile::exists(TutorialVideoCache::copyPathFor(old))) << "its address is no longer asked for";

    // Size: three copies over the cap; the oldest go until the rest fit.
    const qint64 third = TutorialVideoCache::kMaxFolderBytes / 2;
    const QUrl urls[] = {current, notched, old};
    for (int i = 0; i < 3; ++i) {
        makeFileOfSize(TutorialVideoCache::copyPathFor(urls[i]), third);
        // Ages of 3, 2 and 1 days for `current`, `notched` and `old` in turn.
        ageFile(TutorialVideoCache::copyPathFor(urls[i]), 3 - i);  // `current` oldest, `old` newest
    }
    cache.trim({current, notched, old});
    EXPECT_FALSE(QFile::exists(TutorialVideoCache::copyPathFor(current)));
    EXPECT_TRUE(QFile::exists(TutorialVideoCache::copyPathFor(notched)));
    EXPECT_TRUE(QFile::exists(TutorialVideoCache::copyPathFor(old)));
}
