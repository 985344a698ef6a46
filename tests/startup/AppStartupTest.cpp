/*
 * Tests snmAppDelegate's launch sequence. RecordingLaunchServices stands in for the outside
 * services and records each call together with a snapshot of the stored defaults and the
 * application's state at that moment. From the records, the tests check the order of the steps,
 * what earlier steps had already set when each one ran, and the defaults written at launch. They
 * also check that a second launch queues no first-start requests.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <memory>

#include "startup/AppStartup.h"
#include "support/AppTestSupport.h"
#include "shell/snmAppDelegate.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/Window.h"
#include "support/TestSupport.h"

namespace {

/// Records every launch step that reaches an outside service, with a look at the stored state
/// and the application at that moment.
class RecordingLaunchServices : public LaunchServices {
public:
    // One recorded call: its name, plus the snapshot taken when it ran.
    struct Step {
        QString name;
        QVariantMap state;
    };
    // Set by the fixture after the delegate and window exist; record stores an empty map while it
    // is unset.
    std::function<QVariantMap()> snapshot;
    std::vector<Step> steps;

    QStringList names() const
    {
        QStringList list;
        for (const Step& step : steps)
            list << step.name;
        return list;
    }
    // Returns the first step with that name, or nullptr if that service was never called.
    const Step* step(const QString& name) const
    {
        for (const Step& s : steps) {
            if (s.name == name)
                return &s;
        }
        return nullptr;
    }

    void configureCloudBackend() override { record("configureCloudBackend"); }
    void sendAttributionDataIfNeeded() override { record("sendAttributionDataIfNeeded"); }
    void fetchInstallationIdentifierThenRemoteConfiguration() override { record("fetchInstallationIdentifier"); }
    void startIssueReportService() override { record("startIssueReportService"); }
    // Putting the level in the name lets the ordering test check the value 7 as well.
    void setCloudLogLevel(int level) override { record(QStringLiteral("setCloudLogLevel %1").arg(level)); }
    void queueFirstStartPushRequests() override { record("queueFirstStartPushRequests"); }
    void styleNavigationBars() override { record("styleNavigationBars"); }
    void configureDocumentDatabase() override { record("configureDocumentDatabase"); }
    void createLongLivedServices() override { record("createLongLivedServices"); }
    void installSurveyHandler() override { record("installSurveyHandler"); }
    void requestHearingTestUserId() override { record("requestHearingTestUserId"); }
    void setProgressOverlayDismissTimes(double maximum, double minimum) override
    {
        record(QStringLiteral("setProgressOverlayDismissTimes %1 %2").arg(maximum).arg(minimum));
    }

private:
    void record(const QString& name) { steps.push_back({name, snapshot ? snapshot() : QVariantMap()}); }
};

class AppStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        AppStartup::registerComponents();
        // Each fixture gets a uniquely named socket inside its own temporary folder.
        watch = std::make_unique<WatchSession>(folder.filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".sock")));
    }

    /// Runs the launch sequence of a new delegate in a new window.
    RecordingLaunchServices* launch()
    {
        auto services = std::make_unique<RecordingLaunchServices>();
        RecordingLaunchServices* recording = services.get();
        // The delegate takes ownership of the services; the raw pointer stays usable only while
        // this delegate lives.
        delegate = std::make_unique<snmAppDelegate>(std::move(services), watch.get());
        window = std::make_unique<Window>();
        window->resize(390, 844);
        // The snapshot captures this, so it reads whichever delegate and window the fixture
        // currently holds.
        recording->snapshot = [this] {
            UserDefaults& store = UserDefaults::standard();
            Application& application = Application::shared();
            return QVariantMap{
                {"runAtStartup", store.stringForKey("runAtStartup")},
                {"SAVE_TO_HEALTH_APP_KEY stored", store.hasStoredValue("SAVE_TO_HEALTH_APP_KEY")},
                {"weighting", store.stringForKey("weighting")},
                {"helpVC", delegate->helpVC() != nullptr},
                {"idleTimerDisabled", application.isIdleTimerDisabled()},
                {"watchActive", watch->isActivated()},
                {"remoteControl", application.isReceivingRemoteControlEvents()},
                {"splashIsRoot", window->rootViewController() != nullptr},
            };
        };
        // A nonzero badge gives the launch something to clear, which the ordering test checks is
        // 0.
        Application::shared().setApplicationIconBadgeNumber(5);
        EXPECT_TRUE(delegate->didFinishLaunching(window.get()));
        return recording;
    }

    QTemporaryDir folder;
    std::unique_ptr<WatchSession> watch;
    std::unique_ptr<snmAppDelegate> delegate;
    std::unique_ptr<Window> window;
};

TEST_F(AppStartupTest, LaunchStepsRunInTheirOrder)
{
    const RecordingLaunchServices* services = launch();
    EXPECT_EQ(services->names(), (QStringList{"configureCloudBackend", "sendAttributionDataIfNeeded", "fetchInstallationIdentifier",
                                              "startIssueReportService", "setCloudLogLevel 7", "queueFirstStartPushRequests",
                                              "styleNavigationBars", "configureDocumentDatabase", "createLongLivedServices",
                                              "installSurveyHandler", "requestHearingTestUserId",
                                              "setProgressOverlayDismissTimes 2 0.75"}));

    // Reading the snapshot taken at a step shows which launch actions ran before it: runAtStartup
    // is already YES here, but the health key is not yet stored.
    const QVariantMap atPush = services->step("queueFirstStartPushRequests")->state;
    EXPECT_EQ(atPush.value("runAtStartup").toString(), QStringLiteral("YES")) << "step 8 before step 9";
    EXPECT_FALSE(atPush.value("SAVE_TO_HEALTH_APP_KEY stored").toBool()) << "the defaults come after step 9";
    const QVariantMap atNavigationBars = services->step("styleNavigationBars")->state;
    EXPECT_EQ(atNavigationBars.value("weighting").toString(), QStringLiteral("dB-A"));
    EXPECT_TRUE(atNavigationBars.value("helpVC").toBool());
    // The idle timer is off at styleNavigationBars but on by configureDocumentDatabase, when the
    // watch session is also active.
    EXPECT_FALSE(atNavigationBars.value("idleTimerDisabled").toBool());
    const QVariantMap atDocumentDatabase = services->step("configureDocumentDatabase")->state;
    EXPECT_TRUE(atDocumentDatabase.value("idleTimerDisabled").toBool());
    EXPECT_TRUE(atDocumentDatabase.value("watchActive").toBool());
    // Remote-control events start between createLongLivedServices and installSurveyHandler; the
    // root controller is set between installSurveyHandler and requestHearingTestUserId.
    EXPECT_FALSE(services->step("createLongLivedServices")->state.value("remoteControl").toBool());
    EXPECT_TRUE(services->step("installSurveyHandler")->state.value("remoteControl").toBool());
    EXPECT_FALSE(services->step("installSurveyHandler")->state.value("splashIsRoot").toBool());
    EXPECT_TRUE(services->step("requestHearingTestUserId")->state.value("splashIsRoot").toBool());
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
    EXPECT_EQ(window->rootViewController()->sceneIdentifier(), QStringLiteral("animatedSplash"));
    EXPECT_EQ(Window::keyWindow(), window.get());
}

// Values are compared as strings, so 500 and "500" match, and false matches "false".
struct DefaultCase {
    const char* key;
    QVariant value;
};

class LaunchDefaultsTest : public AppStartupTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(LaunchDefaultsTest, EmptyHomeGetsTheDefaults)
{
    launch();
    const QVariant stored = UserDefaults::standard().objectForKey(QString::fromLatin1(GetParam().key));
    EXPECT_TRUE(UserDefaults::standard().hasStoredValue(QString::fromLatin1(GetParam().key)));
    EXPECT_EQ(stored.toString(), GetParam().value.toString()) << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LaunchDefaultsTest,
    ::testing::Values(DefaultCase{"runAtStartup", "YES"}, DefaultCase{"SAVE_TO_HEALTH_APP_KEY", "NO"},
                      DefaultCase{"RESPONSE_TIME_IN_MILLISECONDS", 500}, DefaultCase{"AUTO_SAVE_TIME", 30},
                      DefaultCase{"SPECTROGRAM_PALETTE", "lava"}, DefaultCase{"OCTAVE_GRAPH_TYPE", "bars"},
                      DefaultCase{"OCTAVE_FFT_SIZE", 2048}, DefaultCase{"OCTAVE_HOLD_PEAKS", "Hold"},
                      DefaultCase{"OCTAVE_TYPE", "octave3"}, DefaultCase{"RUN_IN_BACKGROUND_KEY", "NO"},
                      DefaultCase{"FFT_SCALE", "logarithm"}, DefaultCase{"FFT_FFT_SIZE", 2048},
                      DefaultCase{"FFT_HOLD_PEAKS", "Max"}, DefaultCase{"FFT_WINDOW", "Rectangle"},
                      DefaultCase{"CURRENT_TYPE", "fft"}, DefaultCase{"AIM_ENABLED", false},
                      DefaultCase{"weighting", "dB-A"}, DefaultCase{"currentAvg", "PEAK"}));

TEST_F(AppStartupTest, SecondLaunchQueuesNoFirstStartRequestsAndKeepsChoices)
{
    launch();
    // Value first, key second, as everywhere in these tests.
    UserDefaults::standard().setString(QStringLiteral("NO"), QStringLiteral("runAtStartup"));
    UserDefaults::standard().setString(QStringLiteral("dB-B"), QStringLiteral("weighting"));
    window.reset();
    delegate.reset();
    // The second launch keeps the stored runAtStartup "NO" and queues no first-start requests.
    const RecordingLaunchServices* second = launch();
    EXPECT_FALSE(second->names().contains(QStringLiteral("queueFirstStartPushRequests")));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("runAtStartup")), QStringLiteral("NO"));
    // weighting reads dB-A again although dB-B was stored before the relaunch.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("weighting")), QStringLiteral("dB-A"));
}

}  // namespace
