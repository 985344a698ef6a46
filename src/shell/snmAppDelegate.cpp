/*
 * Holds the process-wide application delegate and runs its launch sequence, then reacts to
 * lifecycle and watch-session callbacks by stopping or starting the shared recorder and switching
 * spectrum drawing. The shared instance is built lazily from a registered LaunchServices maker,
 * and both the instance and the maker are cleared through SharedInstances resets.
 * didFinishLaunching stores the window and runs the numbered start-up steps in order. It defers
 * the recorder hookup until the window's first paint and installs itself as the application's
 * delegate last. Stored "YES" strings under the microphone and background keys decide what the
 * lifecycle handlers stop.
 */
#include "shell/snmAppDelegate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>

#include "platform/device/DeviceProfile.h"
#include "services/StoredSettingDefaults.h"
#include "services/Utils.h"
#include "services/snmEventTracer.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/FeatureScreens.h"
#include "platform/views/Window.h"
#include "ui/PBAppearance.h"

Q_LOGGING_CATEGORY(lcAppDelegate, "sonarium.app")

namespace {
// When this key does not hold "YES", the resign-active, foreground and become-active handlers
// leave spectrum drawing and recording untouched.
const QString kAskedMicrophoneKey = QStringLiteral("HAVE_ASKED_RIGHTS_TO_MICROPHONE");
// "YES" keeps the recorder running, and in the background also the audio session active, when the
// application leaves the foreground.
const QString kRunInBackgroundKey = QStringLiteral("RUN_IN_BACKGROUND_KEY");

// A function-local static, so the maker exists before first use whatever the static initialisation
// order; it is empty until setLaunchServicesMaker is called.
std::function<std::unique_ptr<LaunchServices>()>& launchServicesMaker()
{
    static std::function<std::unique_ptr<LaunchServices>()> maker;
    return maker;
}

// Owns the shared delegate; after a SharedInstances reset, sharedDelegate builds a fresh one.
std::unique_ptr<snmAppDelegate>& sharedSlot()
{
    static std::unique_ptr<snmAppDelegate> delegate;
    return delegate;
}

// Exact comparison: "yes", "1" or a missing value all count as false.
bool storedYes(const QString& key)
{
    return UserDefaults::standard().stringForKey(key) == QLatin1String("YES");
}

/// Runs `work` once on the main queue after the first paint in `window` (shown now or later);
/// at once without a window. Work that may wait (the audio server) then comes after the first
/// frame.
class AfterFirstFrame : public QObject {
public:
    // The filter is installed on the whole application, so it sees paint events of every widget;
    // the object has no parent and deletes itself once it fires.
    AfterFirstFrame(QWidget* window, std::function<void()> work) : window_(window), work_(std::move(work))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Any widget whose top-level window is the watched one counts, so the first paint of a
        // child inside it triggers too. Returning false lets the paint itself go ahead.
        if (event->type() == QEvent::Paint && widget && widget->window() == window_) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The work is posted rather than run here, so it does not execute inside the paint
            // event. Moving work_ out is fine because the filter was removed on the line before.
            MainQueue::async(std::move(work_));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> work_;
};

// Without a window the work runs synchronously in the caller, which in didFinishLaunching means
// before the splash is shown.
void afterFirstFrame(QWidget* window, std::function<void()> work)
{
    if (!window) {
        work();
        return;
    }
    new AfterFirstFrame(window, std::move(work));
}
}  // namespace

snmAppDelegate& snmAppDelegate::sharedDelegate()
{
    auto& slot = sharedSlot();
    // Built on first call with the registered maker when one is set, otherwise with a default
    // LaunchServices; the registered reset lets SharedInstances drop the instance.
    if (!slot) {
        const auto& maker = launchServicesMaker();
        slot = std::make_unique<snmAppDelegate>(maker ? maker() : std::make_unique<LaunchServices>(), &WatchSession::defaultSession());
        SharedInstances::registerReset([] { sharedSlot().reset(); });
    }
    return *slot;
}

void snmAppDelegate::setLaunchServicesMaker(std::function<std::unique_ptr<LaunchServices>()> maker)
{
    launchServicesMaker() = std::move(maker);
    SharedInstances::registerReset([] { launchServicesMaker() = nullptr; });
}

snmAppDelegate::snmAppDelegate(std::unique_ptr<LaunchServices> services, WatchSession* watchSession, QObject* parent)
    : QObject(parent), services_(std::move(services)), watchSession_(watchSession)
{
}

snmAppDelegate::~snmAppDelegate()
{
    // Clears the session's delegate only when it still points here, so a delegate set later by
    // another object stays; the QPointer is null if the session is already gone.
    if (watchSession_ && watchSession_->delegate() == this)
        watchSession_->setDelegate(nullptr);
}

// The numbered comments follow the order listed in the header. Steps 10, 11, 13 and 14 are folded
// into applyAtLaunch, which runs before step 12.
bool snmAppDelegate::didFinishLaunching(Window* window)
{
    window_ = window;
    UserDefaults& store = UserDefaults::standard();

    services_->configureCloudBackend();                                                   // 1
    services_->sendAttributionDataIfNeeded();                                             // 2
    services_->fetchInstallationIdentifierThenRemoteConfiguration();                      // 3
    services_->startIssueReportService();                                                 // 4
    snmEventTracer::setFirebaseUserPropertyString(Localization::localizedString(QStringLiteral("locale")),
                                                  QStringLiteral("userLocale"));          // 5
    services_->setCloudLogLevel(7);                                                       // 6
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Session start"),
                                      {{QStringLiteral("startReason"), QStringLiteral("Other")}});  // 7
    // Written only when absent, so a stored run-at-startup choice survives later launches.
    if (!store.hasStoredValue(QString::fromLatin1(SettingKey::runAtStartup))) {            // 8
        store.setString(QStringLiteral("YES"), QString::fromLatin1(SettingKey::runAtStartup));
        store.synchronize();
    }
    if (Utils::checkIfFirstTimeAndPutKeyIfSo(QStringLiteral("app_first_start_after_install")))  // 9
        services_->queueFirstStartPushRequests();
    // 10, 11, 13 and 14: the setting defaults and the three launch corrections.
    StoredSettingDefaults::applyAtLaunch(store, DeviceProfile::current());
    // The help screen is parented to the delegate and so lives as long as it; a null result leaves
    // helpVC_ empty.
    helpVC_ = FeatureScreens::instantiate(FeatureScreens::kHelp);  // 12
    if (helpVC_)
        helpVC_->setParent(this);
    services_->styleNavigationBars();                                                     // 15
    Application& application = Application::shared();
    application.setIdleTimerDisabled(true);                                               // 16
    // On a desktop the screen saver is held off only while a measurement runs. The measurement
    // controller is followed once the splash is on screen: making it builds the capture chain,
    // which waits for the audio server.
    afterFirstFrame(window_, [&application] {
        // Reads the recorder's state once, then follows activeChanged, so the screen counts as in
        // use exactly while the recorder is active.
        application.setScreenInUse(snmRecorder::sharedInstance().isActive());
        connect(&snmRecorder::sharedInstance(), &snmRecorder::activeChanged, &application, &Application::setScreenInUse);
    });
    // The delegate is set before activateSession is called, and only when a session was supplied
    // and the platform supports one.
    if (WatchSession::isSupported() && watchSession_) {                                   // 17
        watchSession_->setDelegate(this);
        watchSession_->activateSession();
    }
    // The window goes to the appearance before the stored scheme is applied; the event then
    // records whether the default scheme is in use.
    PBAppearance::appearance().setApplicationWindow(window_);
    PBAppearance::applyStoredScheme();                                                    // 18
    snmEventTracer::addEvent(PBAppearance::appearance().isDefaultScheme() ? QStringLiteral("darkThemeUser")
                                                                          : QStringLiteral("whiteThemeUser"));
    services_->configureDocumentDatabase();                                               // 19
    services_->createLongLivedServices();                                                 // 20
    application.beginReceivingRemoteControlEvents();                                      // 21
    services_->installSurveyHandler();                                                    // 22
    application.setApplicationIconBadgeNumber(0);                                         // 23
    ViewController* splashScreen = FeatureScreens::instantiate(FeatureScreens::kLaunchSplash);  // 24
    // Without a window or a splash, launch still continues and answers true; only a critical log
    // line marks it.
    if (window_ && splashScreen) {
        window_->setRootViewController(splashScreen);
        window_->makeKeyAndVisible();
        window_->activateWindow();  // a launched application comes to the front
    } else {
        qCCritical(lcAppDelegate) << "No window or no launch splash: nothing to show";
    }
    services_->requestHearingTestUserId();                                                // 25
    services_->setProgressOverlayDismissTimes(2.0, 0.75);                                 // 26

    // Installed last, so lifecycle callbacks reach this delegate only after the launch steps have
    // run.
    application.setDelegate(this);
    if (window_)
        application.followWindow(window_);
    return true;
}

void snmAppDelegate::setSpectrumDrawing(bool on)
{
    // Not made here if it does not exist yet: that would build the capture chain, and wait for
    // the audio server, inside the launch (the window becomes active there), before the
    // splash's first frame. The choice applies when it is made.
    snmSpectrum::setSharedDrawing(on);
}

// Recording stops here only when the microphone key is set and background running is off;
// "appWasMinimized" is posted in every case.
void snmAppDelegate::applicationWillResignActive()
{
    snmEventTracer::addEvent(QStringLiteral("applicationWillResignActive"));
    if (storedYes(kAskedMicrophoneKey)) {
        setSpectrumDrawing(false);
        if (!storedYes(kRunInBackgroundKey))
            snmRecorder::sharedInstance().stopRecording();
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("appWasMinimized"));
}

// Unlike resign-active, this ignores the microphone key. It also deactivates the audio session
// when background running is off.
void snmAppDelegate::applicationDidEnterBackground()
{
    setSpectrumDrawing(false);
    snmEventTracer::addEvent(QStringLiteral("applicationDidEnterBackground"));
    if (!storedYes(kRunInBackgroundKey)) {
        snmRecorder::sharedInstance().stopRecording();
        AudioSession::sharedInstance().setActive(false);  // errors are the session's to log
    }
    NotificationCenter::defaultCenter().post(QStringLiteral("appWasMinimized"));
}

void snmAppDelegate::applicationWillEnterForeground()
{
    if (storedYes(kAskedMicrophoneKey))
        setSpectrumDrawing(false);
    snmEventTracer::addEvent(QStringLiteral("applicationWillEnterForeground"));
    Application::shared().setApplicationIconBadgeNumber(0);
}

void snmAppDelegate::applicationDidBecomeActive()
{
    if (storedYes(kAskedMicrophoneKey))
        setSpectrumDrawing(true);
    snmEventTracer::addEvent(QStringLiteral("applicationDidBecomeActive"));
    // The delayed call checks both the QPointer to this delegate and mainVC_ again, since either
    // may be gone after 200 ms. startProcessingIfNeeded is called by name through the meta-object
    // system, so mainVC_ must expose it as a slot or invokable.
    QPointer<snmAppDelegate> self(this);
    if (mainVC_) {
        MainQueue::after(kStartProcessingDelayMs, [self] {
            if (self && self->mainVC_)
                QMetaObject::invokeMethod(self->mainVC_, "startProcessingIfNeeded");
        });
    }
    // Posted one second after every activation, whether or not a main screen exists.
    MainQueue::after(kStoredDataUpdateDelayMs, [] {
        NotificationCenter::defaultCenter().post(QStringLiteral("StoredDataUpdateNotification"));
    });
}

void snmAppDelegate::handleActionWithIdentifier(const QString& identifier, const QVariantMap&,
                                                const std::function<void()>& completionHandler)
{
    // The identifier is only logged; every action starts recording.
    qCInfo(lcAppDelegate).noquote() << "Push notification action" << identifier << ": starting a measurement";
    snmRecorder::sharedInstance().startRecording();
    if (completionHandler)
        completionHandler();
}

void snmAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    services_->registerPushDeviceToken(deviceToken);
}

void snmAppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString& error)
{
    services_->reportPushRegistrationFailure(error);
}

void snmAppDelegate::sessionDidReceiveMessage(const QVariantMap& message, const ReplyHandler& replyHandler)
{
    // Drawing is stopped before any message is handled. A message with no "counterValue" is not a
    // stop: it starts recording when idle and gets the readings.
    setSpectrumDrawing(false);
    snmRecorder& recorder = snmRecorder::sharedInstance();
    if (message.value(QStringLiteral("counterValue")) == QStringLiteral("StopMeasurement")) {
        // The stop path returns without calling replyHandler.
        recorder.stopRecording();
        return;
    }
    if (!recorder.isActive())
        recorder.startRecording();
    replyHandler({{QStringLiteral("response"), recorder.getReadings()}});
}
