// How long a launch takes, the way a user sees it: from AppStartup::launch() to the first frame
// of the splash on screen (its animation view painted), and to the first live reading (the main
// screen ticking with audio arriving from the input). Each iteration is one launch of a user who
// finished onboarding, with a fresh home folder, in this process; the first iteration is the
// coldest (fonts, resources and the audio connection made for the first time).
//
// Run it against an audio server of its own:
//   QT_QPA_PLATFORM=offscreen scripts/with-own-audio-server build/bench/bench_launch
// It loads a virtual microphone on that server (a remapped source on the default sink's
// monitor) and measures from it.
//
// Counters (averages over the launches; cold_* of the first launch alone): first_frame_ms,
// splash_wait_ms (splash painted -> its animation starts: its 500 ms continuation, or the remote
// configuration's answer), animation_ms, transition_ms (animation end -> main screen shown),
// main_to_reading_ms, first_reading_ms (the whole launch) and overhead_ms: what the launch adds
// beyond the splash's own 500 ms wait, its animation and the transition (target: at most 500).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/snmRecorder.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "meter/MainScreenState.h"
#include "meter/snmMainViewController.h"
#include "onboarding/BaseSplashScreenViewController.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "startup/AppStartup.h"

namespace {

constexpr auto kBenchMicrophone = "sonarium_bench_microphone";
constexpr int kLaunchTimeoutMs = 30000;

/// The moments of one launch, milliseconds from AppStartup::launch(): the first paint of the
/// splash's animation view, the start and end of the splash animation, the main screen shown
/// and its first tick with audio. Polled between event-loop turns (a few ms apart), except the
/// first paint, which an event filter notes as it happens.
class LaunchWatch : public QObject {
public:
    std::optional<qint64> firstFrame, animationStarted, animationEnded, mainScreenShown, firstLiveReading;

    LaunchWatch() { qApp->installEventFilter(this); }
    ~LaunchWatch() override { qApp->removeEventFilter(this); }

    void start() { clock_.start(); }
    qint64 elapsed() const { return clock_.elapsed(); }

    /// Notes what has happened since the last look.
    void look(Window& window)
    {
        grabEveryHalfSecond(window);
        const QList<LottieAnimationView*> animations = window.findChildren<LottieAnimationView*>();
        const bool playing = std::any_of(animations.begin(), animations.end(), [](auto* view) { return view->isAnimationPlaying(); });
        if (playing && !animationStarted)
            animationStarted = elapsed();
        if (!playing && animationStarted && !animationEnded)
            animationEnded = elapsed();
        if (!mainScreenShown && shownMainScreen(window))
            mainScreenShown = elapsed();
        if (!firstLiveReading && hasLiveReading(window))
            firstLiveReading = elapsed();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!firstFrame && event->type() == QEvent::Paint && qobject_cast<LottieAnimationView*>(watched))
            firstFrame = elapsed();
        return false;
    }

private:
    /// With SONARIUM_BENCH_GRABS set to a folder, saves what the window shows every 500 ms from
    /// the first frame until the main screen shows ("launch-<ms>.png"): what a user sees.
    void grabEveryHalfSecond(Window& window)
    {
        const QString folder = qEnvironmentVariable("SONARIUM_BENCH_GRABS");
        if (folder.isEmpty() || !firstFrame || mainScreenShown || elapsed() < nextGrabMs_)
            return;
        window.grab().save(QStringLiteral("%1/launch-%2.png").arg(folder).arg(elapsed(), 5, 10, QLatin1Char('0')));
        nextGrabMs_ = elapsed() + 500;
    }

    qint64 nextGrabMs_ = 0;

    static snmMainViewController* shownMainScreen(Window& window)
    {
        auto* stack = dynamic_cast<NavigationController*>(window.rootViewController());
        auto* screen = stack ? dynamic_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
        return screen && screen->appearanceState() == ViewController::AppearanceState::Appeared ? screen : nullptr;
    }

    /// True once the main screen has ticked with audio arriving from the input.
    static bool hasLiveReading(Window& window)
    {
        const SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
        return shownMainScreen(window) && snmRecorder::sharedInstance().isActive() && spectrum && !spectrum->isAudioMissing() &&
               MainScreenState::shared().lastTickDate.isValid();
    }

    QElapsedTimer clock_;
};

/// Launches once; answers false when the launch did not reach a live reading in time.
bool launchOnce(LaunchWatch& watch)
{
    watch.start();
    std::unique_ptr<Window> window(AppStartup::launch());
    QElapsedTimer waited;
    waited.start();
    while (!watch.firstLiveReading && waited.elapsed() < kLaunchTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        watch.look(*window);
        QThread::usleep(200);
    }
    window.reset();
    return watch.firstLiveReading.has_value();
}

void freshUserWhoFinishedOnboarding()
{
    UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    AudioSession::sharedInstance().setPreferredInput(QString::fromLatin1(kBenchMicrophone));
}

void resetProcessState()
{
    QCoreApplication::sendPostedEvents();
    SharedInstances::resetAllForTesting();
    UserDefaults::resetStandardForTesting();
    NotificationCenter::defaultCenter().resetForTesting();
    QCoreApplication::sendPostedEvents();
}

struct Phases {
    double firstFrame = 0;       ///< launch -> splash painted
    double waitBeforePlay = 0;   ///< splash painted -> animation starts (the splash's wait)
    double animation = 0;        ///< the animation playing
    double transition = 0;       ///< animation end -> main screen shown
    double toFirstReading = 0;   ///< main screen shown -> first tick with audio
    double total = 0;            ///< launch -> first live reading

    void add(const LaunchWatch& watch)
    {
        const double played = double(watch.animationStarted.value_or(*watch.firstFrame));
        const double ended = double(watch.animationEnded.value_or(played));
        firstFrame += double(*watch.firstFrame);
        waitBeforePlay += played - double(*watch.firstFrame);
        animation += ended - played;
        transition += double(*watch.mainScreenShown) - ended;
        toFirstReading += double(*watch.firstLiveReading - *watch.mainScreenShown);
        total += double(*watch.firstLiveReading);
    }
};

void BM_LaunchToFirstFrameAndFirstLiveReading(benchmark::State& state)
{
    Phases sum;
    Phases cold;
    int launches = 0;
    for (auto _ : state) {
        QTemporaryDir home(QDir::tempPath() + QStringLiteral("/sonarium-bench-XXXXXX"));
        qputenv("HOME", home.path().toUtf8());
        freshUserWhoFinishedOnboarding();
        LaunchWatch watch;
        const bool live = launchOnce(watch);
        resetProcessState();
        if (!live || !watch.firstFrame || !watch.mainScreenShown) {
            state.SkipWithError(!watch.firstFrame ? "the splash never painted"
                                : !watch.mainScreenShown ? "the main screen never showed"
                                                         : "no live reading: is an audio server running (scripts/with-own-audio-server)?");
            break;
        }
        state.SetIterationTime(double(*watch.firstLiveReading) / 1000.0);
        if (launches == 0)
            cold.add(watch);
        sum.add(watch);
        ++launches;
    }
    if (launches == 0)
        return;
    const auto average = [launches](double total) { return total / launches; };
    state.counters["first_frame_ms"] = average(sum.firstFrame);
    state.counters["splash_wait_ms"] = average(sum.waitBeforePlay);
    state.counters["animation_ms"] = average(sum.animation);
    state.counters["transition_ms"] = average(sum.transition);
    state.counters["main_to_reading_ms"] = average(sum.toFirstReading);
    state.counters["first_reading_ms"] = average(sum.total);
    state.counters["cold_first_frame_ms"] = cold.firstFrame;
    state.counters["cold_first_reading_ms"] = cold.total;
    // What the launch adds beyond the splash's own 500 ms wait, its animation and the transition.
    state.counters["overhead_ms"] = average(sum.total - sum.animation - sum.transition) -
                                    double(BaseSplashScreenViewController::kContinueDelayMs);
}
BENCHMARK(BM_LaunchToFirstFrameAndFirstLiveReading)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// A virtual microphone on the audio server's default sink, for the app to measure.
bool loadBenchMicrophone()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                                         QStringLiteral("master=@DEFAULT_MONITOR@"),
                                         QStringLiteral("source_name=%1").arg(QString::fromLatin1(kBenchMicrophone))});
    return pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    FileSystem::applyApplicationIdentity();
    if (!loadBenchMicrophone())
        qWarning("bench_launch: could not load a virtual microphone (pactl); the launch will find no input");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
