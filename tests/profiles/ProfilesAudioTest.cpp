// Profiles on the real audio road of the private PulseAudio server: a tone's reading follows
// the applied profile, and a source loaded while the app runs is offered a profile.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include <algorithm>

#include "ProfileTestSupport.h"
#include "startup/MeasuringStartup.h"
#include "engine/inputs/DeviceInputsService.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "platform/audio/routes/PulseAudioRouteSession.h"
#include "platform/views/AlertController.h"
#include "profiles/MicProfileSetupViewController.h"
#include "profiles/NewInputOffer.h"
#include "profiles/ProfileEnableSource.h"
#include "profiles/ProfilesScenes.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "support/MeterTicks.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace {

using namespace ProfileTestSupport;

constexpr double kToneHz = 1000.0;
constexpr size_t kToneLoopFrames = 441;  // ten whole periods

/// The median of `samples` values of `read`, one every 100 ms.
template <class Read>
double median(Read read, int samples = 15)
{
    std::vector<double> values;
    for (int i = 0; i < samples; ++i) {
        TestSupport::spin(100);
        values.push_back(read());
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

class ProfileOnTheMeasuringRoad : public testing::Test {
protected:
    void SetUp() override
    {
        SONARIUM_REQUIRE_AUDIO_SERVER();
        MeasuringStartup::registerSharedServices();
        UserDefaults::standard().setString("dB-A", "weighting");
        ASSERT_TRUE(sink.isReady());
        ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(kToneHz, 0.1, kToneLoopFrames)));
        AudioSession::sharedInstance().setPreferredInput(sink.monitorSourceName());
        snmRecorder::sharedInstance().startRecording();
        ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
        ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().calibratedValue() > 50; }));
        ASSERT_NO_FATAL_FAILURE(TestSupport::waitForMeterTicks());  // the average settles on the tone
    }

    static double reading() { return snmRecorder::sharedInstance().calibratedValue(); }

    /// The settled reading after `profile` is applied.
    static double readingWith(const std::shared_ptr<InputProfile>& profile)
    {
        InputProfilesService::sharedService().enableProfile(profile, ProfileEnableSource::selectedFromTable);
        TestSupport::waitForMeterTicks();
        return median(reading);
    }

    PulseTestSink sink{QStringLiteral("profiles-road")};
};

TEST_F(ProfileOnTheMeasuringRoad, TheReadingMovesByTheProfilesGainAndCurve)
{
    const auto input = DeviceInputDescription::initWithPort(Ports::headset());
    const double flat = readingWith(tunedProfile(1, "flat", input, {}, 0));
    const double gained = readingWith(tunedProfile(2, "+6 dB", input, {}, 6));
    EXPECT_NEAR(gained - flat, 6.0, 1.0);

    // +10 dB from 500 Hz to 2 kHz lifts a 1 kHz tone's band level by 10 dB; the dB-A reading
    // follows it by the slope of its formula (about 0.92 dB per dB).
    const double lifted = readingWith(tunedProfile(3, "+10 dB around 1 kHz", input, {0, 0, 0, 0, 10, 10, 10}, 0));
    EXPECT_NEAR(lifted - flat, 9.2, 1.5);

    snmRecorder::sharedInstance().stopRecording();
    snmRecorder::sharedInstance().startRecording();
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    InputProfilesService::sharedService().enableProfile(tunedProfile(4, "+6 dB", input, {}, 6),
                                                        ProfileEnableSource::selectedFromTable);
    snmRecorder::sharedInstance().stopRecording();
    snmRecorder::sharedInstance().startRecording();
    EXPECT_EQ(snmSpectrum::sharedInstance().mainGain(), 6) << "a new measurement keeps the profile's gain";
    EXPECT_EQ(snmRecorder::sharedInstance().globalCalibrationCoef(), 0) << "with nothing added on top";
}

/// Plugs a USB microphone into the private test server while it lives: a source on the server's
/// null sink that names its bus, as a USB device's source does.
class PluggedUsbMicrophone {
public:
    explicit PluggedUsbMicrophone(const QString& name)
    {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                                             QStringLiteral("source_name=") + name,
                                             QStringLiteral("master=sonarium_null.monitor"), QStringLiteral("channels=1"),
                                             QStringLiteral("source_properties='device.description=%1 device.bus=usb'").arg(name)});
        pactl.waitForFinished(10000);
        bool ok = false;
        module_ = QString::fromUtf8(pactl.readAllStandardOutput()).trimmed().toInt(&ok);
        if (!ok)
            module_ = -1;
    }
    ~PluggedUsbMicrophone() { unload(); }
    bool isLoaded() const { return module_ >= 0; }
    void unload()
    {
        if (module_ < 0)
            return;
        QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), QString::number(module_)});
        module_ = -1;
    }

private:
    int module_ = -1;
};

TEST(ProfilesHotPlug, ASourceLoadedWhileRunningIsOfferedAProfileAndDimsWhenUnloaded)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    // A server of the test's own: the setup screen closes whenever any device comes or goes, and
    // other test programs add and remove their sinks on the shared server at any moment.
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    const PulseServerAddress address(server.address());
    ProfilesScenes::registerScenes();
    DeviceInputsService::sharedService();  // watches the server's routes
    const auto routes = std::dynamic_pointer_cast<PulseAudioRouteSession>(AudioRouteSession::shared());
    ASSERT_TRUE(routes);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return routes->hasReadInputs(); })) << "the starting state is known";
    Window window;
    window.resize(390, 844);
    auto* home = new ViewController;
    auto* navigation = new NavigationController(home);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    const QString name = QStringLiteral("sonarium_profiles_mic_%1").arg(QCoreApplication::applicationPid());
    // Other tests may plug their own sinks into the shared server meanwhile: only this source's
    // announcement is offered.
    NotificationCenter::defaultCenter().addObserver(
        home, DeviceInputsService::NewExternalInputNotification,
        [home, name](const Notification& notification) {
            const auto input = notification.userInfo.value(DeviceInputsService::ExternalInputKey)
                                   .value<std::shared_ptr<DeviceInputDescription>>();
            if (input && input->portId() == name)
                NewInputOffer::newInputDeviceDetected(home, notification);
        },
        NotificationCenter::Delivery::MainQueue);

    PluggedUsbMicrophone source(name);
    ASSERT_TRUE(source.isLoaded());
    AlertController* popup = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return (popup = qobject_cast<AlertController*>(home->presentedViewController())); }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    EXPECT_EQ(popup->title(), name + " is connected");

    QTest::mouseClick(popup->buttonForAction(0), Qt::LeftButton);  // add a profile
    AlertController* naming = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return (naming = qobject_cast<AlertController*>(home->presentedViewController())) && naming != popup; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    naming->textFields().first()->setText("Virtual mic");
    QTest::mouseClick(naming->buttonForAction(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* setup = qobject_cast<MicProfileSetupViewController*>(navigation->topViewController());
        return setup && setup->isSetUp();
    }));
    InputProfilesService& service = InputProfilesService::sharedService();
    ASSERT_EQ(service.profiles().size(), 1);
    const auto profile = service.profiles().first();
    EXPECT_EQ(profile->inputDevice()->portId(), name);
    EXPECT_EQ(service.selectedProfileId(), profile->profileId());
    EXPECT_TRUE(service.userDefinedProfiles().first()->inputDevice()->inputDeviceConnected());

    ASSERT_EQ(AudioSession::sharedInstance().preferredInput(), name) << "the new profile's input is in use";
    TestSupport::LogCapture log;
    source.unload();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !service.userDefinedProfiles().first()->inputDevice()->inputDeviceConnected(); }))
        << "the unplugged input's profile is dimmed";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return navigation->topViewController() == home; }))
        << "the setup screen closes when its input goes away";
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    EXPECT_TRUE(AudioSession::sharedInstance().preferredInput().isEmpty()) << "capture no longer asks for the gone source";
    EXPECT_FALSE(log.contains("( mic_profile_setup.disappear )")) << "leaving does not put the gone input's profile back";
}

}  // namespace
