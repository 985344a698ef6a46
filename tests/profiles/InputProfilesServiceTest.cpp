// The profile service: applying, the ignore switch, the profile in force, list changes, and
// what the engine gets from it.
#include <gtest/gtest.h>

#include <QDateTime>

#include "ProfileTestSupport.h"
#include "engine/inputs/DeviceInputsService.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "profiles/CalibrationPointList.h"
#include "profiles/ProfileEnableSource.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace ProfileTestSupport;

// The fixture records, in order, the profile carried by each CurrentProfileChanged notification,
// and it checks that every one is delivered on the main thread.
class ProfilesService : public ServiceTest {
protected:
    /// Profiles announced by "InputProfilesService.CurrentProfileChanged", in order.
    QList<std::shared_ptr<InputProfile>> announced;

    void SetUp() override
    {
        ServiceTest::SetUp();
        NotificationCenter::defaultCenter().addObserver(
            nullptr, InputProfilesService::CurrentProfileChangedNotification, [this](const Notification& note) {
                EXPECT_TRUE(MainQueue::isMainThread());
                // A notification with no profile under NewProfileKey is recorded as nullptr, which
                // the route-loss test below relies on.
                announced.append(note.userInfo.value(InputProfilesService::NewProfileKey)
                                     .value<std::shared_ptr<InputProfile>>());
            });
    }
};

TEST_F(ProfilesService, EnablingInstallsTheCurveThenTheGainThenSelectsTheInputAndAnnouncesAfterReturning)
{
    // Profile 5 has 11 band values and a gain of -6.
    const auto profile = tunedProfile(5, "Desk", headsetInput(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, -6);
    TestSupport::LogCapture log;
    // The second argument is free text and shows up in the log line in parentheses after the
    // profile name.
    EXPECT_TRUE(service().enableProfile(profile, "any text at all"));

    ASSERT_EQ(spectrum.calibrations.size(), 1);
    EXPECT_EQ(spectrum.calibrations.last(), profile->calibrationValues());
    EXPECT_EQ(spectrum.mainGainDb, -6) << "the gain goes into every level";
    // The profile gain sets the recorder coefficient to 0, so the level is not raised twice.
    EXPECT_EQ(snmRecorder::sharedInstance().globalCalibrationCoef(), 0) << "and is not added to dB-A a second time";
    EXPECT_EQ(routes->preferredInputs, QStringList{Ports::headset().UID}) << "the profile's input is preferred";
    EXPECT_EQ(DeviceInputsService::sharedService().currentDevice()->portId(), Ports::headset().UID);
    EXPECT_EQ(service().selectedProfileId(), 5);
    EXPECT_EQ(service().appliedMainGain(), -6);
    EXPECT_TRUE(log.contains("profile applied: Desk ( any text at all )"));
    // The notification is still empty when enableProfile returns and arrives later from the main
    // queue.
    EXPECT_TRUE(announced.isEmpty()) << "announced from the main queue, after the call";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !announced.isEmpty(); }));
    EXPECT_EQ(announced, QList<std::shared_ptr<InputProfile>>{profile});
}

TEST_F(ProfilesService, AProfilesGainStandsInForTheStoredCoefficientAndWithoutOneItComesBack)
{
    // A stored coefficient of 3 is replaced by 0 while a profile with a gain is applied, and it
    // comes back when a profile with no gain (nullopt) is applied.
    snmRecorder::sharedInstance().setGlobalCoef(3);
    service().enableProfile(tunedProfile(1, "gain", headsetInput(), {}, 9), ProfileEnableSource::initial);
    EXPECT_EQ(spectrum.mainGainDb, 9);
    EXPECT_EQ(snmRecorder::sharedInstance().globalCalibrationCoef(), 0);
    service().enableProfile(tunedProfile(2, "none", headsetInput(), {}, std::nullopt), ProfileEnableSource::initial);
    EXPECT_EQ(spectrum.mainGainDb, 0);
    EXPECT_EQ(snmRecorder::sharedInstance().globalCalibrationCoef(), 3);
    EXPECT_EQ(service().appliedMainGain(), std::nullopt);
}

TEST_F(ProfilesService, AStartOfMeasuringKeepsTheAppliedProfilesGain)
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    recorder.setGlobalCoef(3);
    service().enableProfile(tunedProfile(1, "gain", headsetInput(), {}, 6), ProfileEnableSource::initial);
    // Starting a measurement keeps the gain of 6 and does not bring the stored coefficient of 3
    // back on top of it.
    recorder.startRecording();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.isActive(); }));
    EXPECT_EQ(spectrum.mainGainDb, 6);
    EXPECT_EQ(recorder.globalCalibrationCoef(), 0) << "the stored coefficient is not added on top of the gain";
    recorder.stopRecording();

    service().enableProfile(tunedProfile(2, "none", headsetInput(), {}, std::nullopt), ProfileEnableSource::initial);
    recorder.startRecording();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.isActive(); }));
    EXPECT_EQ(recorder.globalCalibrationCoef(), 3) << "a profile without gain leaves the stored coefficient";
}

TEST_F(ProfilesService, IgnoringInstallsTheFlatCurveEachTimeAndClearsThePreferredInput)
{
    AudioSession::sharedInstance().setPreferredInput("some.source");
    // Each true installs the flat curve again, so two calls give two installs, and the preferred
    // input is cleared.
    service().setIgnoreProfiles(true);
    service().setIgnoreProfiles(true);
    ASSERT_EQ(spectrum.calibrations.size(), 2);
    for (const QVariantList& curve : spectrum.calibrations)
        EXPECT_EQ(curve, CalibrationPointList::flat());
    EXPECT_TRUE(AudioSession::sharedInstance().preferredInput().isEmpty());

    // With no profile selected, turning ignore off installs nothing.
    service().setIgnoreProfiles(false);
    service().setIgnoreProfiles(false);
    EXPECT_EQ(spectrum.calibrations.size(), 2) << "nothing is selected, nothing comes back";
}

TEST_F(ProfilesService, SwitchingProfilesBackOnReappliesTheSelectedProfileOfTheCurrentInputOnly)
{
    const auto headsetProfile = tunedProfile(5, "Desk", headsetInput(), {4}, 2);
    service().addProfile(headsetProfile);
    service().enableProfile(headsetProfile, ProfileEnableSource::selectedFromTable);
    service().setIgnoreProfiles(true);
    // true followed by false reinstalls the selected profile's curve, but a second false in a row
    // installs nothing.
    service().setIgnoreProfiles(false);
    EXPECT_EQ(spectrum.calibrations.last(), headsetProfile->calibrationValues()) << "re-applied";

    service().setIgnoreProfiles(false);
    const qsizetype installs = spectrum.calibrations.size();
    service().setIgnoreProfiles(false);
    EXPECT_EQ(spectrum.calibrations.size(), installs) << "false after false does nothing";

    service().setIgnoreProfiles(true);
    // The current input is switched to the phone microphone while profiles are ignored, so the
    // headset profile is not reapplied and the flat curve stays last.
    DeviceInputsService::sharedService().setCurrentDevice(DeviceInputDescription::initWithPort(Ports::phoneMicrophone()));
    service().setIgnoreProfiles(false);
    EXPECT_EQ(spectrum.calibrations.last(), CalibrationPointList::flat()) << "the input changed: nothing re-applied";
}

// currentProfile needs the selected profile of the current input and an installed curve equal to
// that profile's values.
TEST_F(ProfilesService, TheCurrentProfileIsTheSelectedOneOfTheCurrentInputWhileItsCurveIsInstalled)
{
    EXPECT_FALSE(service().currentProfile());
    const auto tuned = tunedProfile(5, "Desk", headsetInput(), {4}, 2);
    service().addProfile(tuned);
    service().enableProfile(tuned, ProfileEnableSource::selectedFromTable);
    EXPECT_EQ(service().currentProfile(), tuned);

    service().setIgnoreProfiles(true);
    EXPECT_FALSE(service().currentProfile()) << "the flat curve is installed";

    const auto fresh = tunedProfile(6, "Flat", headsetInput(), {}, 0);
    service().addProfile(fresh);
    service().enableProfile(fresh, ProfileEnableSource::selectedFromTable);
    service().setIgnoreProfiles(true);
    // A profile whose curve is flat stays current under ignore, because the flat curve matches its
    // own values.
    EXPECT_EQ(service().currentProfile(), fresh) << "a flat profile stays current";

    // Appending a curve that matches no profile makes currentProfile empty, so it compares against
    // the last installed curve.
    spectrum.calibrations.append(QVariantList{QStringLiteral("not a point")});
    EXPECT_FALSE(service().currentProfile());
}

TEST_F(ProfilesService, DeletingTheAppliedProfileRemovesItsCurveAndGain)
{
    snmRecorder::sharedInstance().setGlobalCoef(3);
    const auto other = tunedProfile(4, "Other", headsetInput(), {2}, 5);
    const auto applied = tunedProfile(5, "Desk", headsetInput(), {-8}, 8);
    service().addProfile(other);
    service().addProfile(applied);
    service().enableProfile(applied, ProfileEnableSource::selectedFromTable);
    ASSERT_EQ(spectrum.mainGainDb, 8);

    // Deleting a profile that is not applied leaves the gain of 8 and the installed curve alone.
    service().deleteProfile(other);
    EXPECT_EQ(spectrum.mainGainDb, 8) << "another profile's deletion changes nothing";
    EXPECT_EQ(spectrum.calibrations.last(), applied->calibrationValues());

    // Deleting the applied profile installs the flat curve, sets the gain to 0, restores the
    // stored coefficient of 3 and clears the selection.
    service().deleteProfile(applied);
    EXPECT_EQ(spectrum.calibrations.last(), CalibrationPointList::flat());
    EXPECT_EQ(spectrum.mainGainDb, 0);
    EXPECT_EQ(snmRecorder::sharedInstance().globalCalibrationCoef(), 3) << "the stored coefficient is back";
    EXPECT_EQ(service().selectedProfileId(), std::nullopt);
    EXPECT_EQ(service().appliedMainGain(), std::nullopt);
    EXPECT_FALSE(service().currentProfile());
}

TEST_F(ProfilesService, ListChangesKeepOrderIdentityAndTheStore)
{
    const auto a = tunedProfile(1, "a", headsetInput(), {}, 0);
    const auto b = tunedProfile(2, "b", headsetInput(), {}, 0);
    const auto c = tunedProfile(3, "c", headsetInput(), {}, 0);
    for (const auto& p : {a, b, c})
        service().addProfile(p);

    const auto bEdited = tunedProfile(2, "b edited", headsetInput(), {7}, 0);
    service().updateProfile(bEdited);
    // An update removes the old entry and appends the edited one, so b moves behind c.
    EXPECT_EQ(service().profiles(), (QList<std::shared_ptr<InputProfile>>{a, c, bEdited}));

    const QByteArray stored = UserDefaults::standard().dataForKey("profilesStorage");
    // A fresh profile with the same id and content as a is not a, so nothing is removed and the
    // store is not rewritten; deletion goes by the stored object.
    service().deleteProfile(tunedProfile(1, "a", headsetInput(), {}, 0));
    EXPECT_EQ(service().profiles().size(), 3) << "a copy is not the stored profile";
    EXPECT_EQ(UserDefaults::standard().dataForKey("profilesStorage"), stored) << "nothing written";
    service().deleteProfile(a);
    EXPECT_EQ(service().profiles(), (QList<std::shared_ptr<InputProfile>>{c, bEdited}));

    // After relaunch the two remaining profiles come back from storage in order, and the edited
    // name and band value of 7 are kept.
    relaunch();
    const auto restored = InputProfilesService::sharedService().profiles();
    ASSERT_EQ(restored.size(), 2);
    EXPECT_EQ(restored[1]->displayName(), "b edited");
    EXPECT_EQ(restored[1]->tuneBands()[0]->fixValue(), 7);
}

TEST_F(ProfilesService, NewIdentifiersAreTheTimeUnlessTakenThenOneMoreThanTheLargest)
{
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // A new id is the current second since the epoch when no profile holds it, so it lies between
    // the two clock reads.
    const qint64 first = service().newProfileId();
    EXPECT_GE(first, before);
    EXPECT_LE(first, QDateTime::currentSecsSinceEpoch());

    service().addProfile(tunedProfile(first, "a", headsetInput(), {}, 0));
    service().addProfile(tunedProfile(first + 40, "b", headsetInput(), {}, 0));
    const qint64 second = service().newProfileId();
    // With first and first + 40 taken, the next id is first + 41, one more than the largest; if
    // the clock has moved to a free second, it is only required to be greater than first.
    if (second != first + 41)  // the clock moved on to a free second
        EXPECT_GT(second, first);
    EXPECT_NE(second, first);
}

TEST_F(ProfilesService, ConnectionFlagsFollowTheConnectedInputsOnEveryRead)
{
    const auto profile = tunedProfile(1, "Desk", headsetInput(), {}, 0);
    service().addProfile(profile);
    DeviceInputsService& inputs = DeviceInputsService::sharedService();

    inputs.updateExternalInputs();
    // Connection flags are recomputed on each read, so once the headset is missing from the route
    // inputs the same profile reports that it is not connected.
    EXPECT_TRUE(service().userDefinedProfiles().first()->inputDevice()->inputDeviceConnected());

    routes->inputs = {Ports::phoneMicrophone()};
    inputs.updateExternalInputs();
    EXPECT_FALSE(service().userDefinedProfiles().first()->inputDevice()->inputDeviceConnected())
        << "an unplugged input is no longer connected";
}

TEST_F(ProfilesService, ProfilesForInputsListsUserProfilesThenFactoryOnes)
{
    const auto headset = tunedProfile(1, "Desk", headsetInput(), {}, 0);
    const auto handsFree = tunedProfile(2, "Mine", DeviceInputDescription::initWithPort(Ports::airPodsPro()), {}, 0);
    service().addProfile(headset);
    service().addProfile(handsFree);

    // For the headset, only the user profile made for it is listed.
    const auto forHeadset = service().profilesForInputs({headsetInput()});
    EXPECT_EQ(forHeadset, QList<std::shared_ptr<InputProfile>>{headset});

    const auto forAirPods = service().profilesForInputs({DeviceInputDescription::initWithPort(Ports::airPodsPro())});
    // For AirPods Pro, the user profile comes first, followed by three factory profiles, the first
    // of which is "AirPods Max"; an empty input list gives no profiles.
    ASSERT_EQ(forAirPods.size(), 4);
    EXPECT_EQ(forAirPods[0], handsFree);
    EXPECT_EQ(forAirPods[1]->displayName(), "AirPods Max");
    EXPECT_TRUE(service().profilesForInputs({}).isEmpty());
}

TEST_F(ProfilesService, TheDefaultProfileIsTheFactoryProfileOfTheDefaultBuiltInPort)
{
    const auto profile = service().defaultConnectedProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->inputDevice()->portId(), Ports::phoneMicrophone().UID);
    EXPECT_EQ(profile->displayName(), "Built-in Microphone (Front)")
        << "the data source in use: another would switch the microphone for every program";
    ASSERT_TRUE(service().enableDefaultConnectedProfile(ProfileEnableSource::initial));
    // Enabling the default profile asks the phone microphone only for data source 2, the one
    // already in use.
    EXPECT_EQ(routes->dataSources, (QList<std::pair<QString, qint64>>{{Ports::phoneMicrophone().UID, 2}}))
        << "only the data source already in use is asked for";

    // With only a headset connected there is no default profile, and enabling it returns false.
    routes->inputs = {Ports::headset()};
    EXPECT_FALSE(service().defaultConnectedProfile());
    EXPECT_FALSE(service().enableDefaultConnectedProfile(ProfileEnableSource::routeDisconnect));
}

// A vanished input, announced from the audio server's own thread, falls back to the default
// profile on the main thread.
TEST_F(ProfilesService, ARouteLossFallsBackToTheDefaultProfileOnTheMainThread)
{
    // The inputs service is created here so that it is already watching routes when the loss is
    // posted.
    DeviceInputsService::sharedService();
    routes->inputs = {Ports::phoneMicrophone()};
    // The loss is posted from the audio server's own thread, and the fallback profile and its
    // curve must still arrive on the main thread.
    ScriptedRouteSession::postInputInUseGoneFromOwnThread(Ports::headset().UID);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !announced.isEmpty(); }));
    EXPECT_EQ(announced.first(), service().defaultConnectedProfile());
    EXPECT_EQ(spectrum.calibrations.last(), service().defaultConnectedProfile()->calibrationValues());
}

// A machine without a built-in microphone: when the input in use goes, capture moves to the
// default source, which the profile of the input that went was never made for.
TEST_F(ProfilesService, ARouteLossWithoutABuiltInMicrophoneRemovesTheCorrectionOfTheInputThatWent)
{
    snmRecorder::sharedInstance().setGlobalCoef(2);
    const auto external = tunedProfile(7, "Lavalier", headsetInput(), {0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0}, 14);
    service().addProfile(external);
    service().enableProfile(external, ProfileEnableSource::selectedFromTable);
    // The test waits until the external profile has been announced, so the next announcement
    // counted is the route loss.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return announced == QList<std::shared_ptr<InputProfile>>{external}; }));
    ASSERT_EQ(spectrum.mainGainDb, 14);

    DeviceInputsService::sharedService();  // watches routes
    // Only a USB interface remains, with no built-in microphone to fall back to.
    routes->inputs = {Ports::port(QStringLiteral("usb-interface"), QStringLiteral("USB Audio Interface"), AudioSessionPortType::USBAudio)};
    ScriptedRouteSession::postInputInUseGoneFromOwnThread(Ports::headset().UID);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return announced.size() == 2; })) << "the change is announced";
    // A nullptr announcement means no profile is in force; the curve, gain and selection are
    // cleared, the stored coefficient of 2 returns, and the profile stays in the list.
    EXPECT_EQ(announced.last(), nullptr) << "no profile is in force: the input plank goes";
    EXPECT_EQ(spectrum.calibrations.last(), CalibrationPointList::flat()) << "the curve went with its input";
    EXPECT_EQ(spectrum.mainGainDb, 0) << "and so did the gain";
    EXPECT_EQ(snmRecorder::sharedInstance().globalCalibrationCoef(), 2) << "the stored coefficient is back";
    EXPECT_EQ(service().selectedProfileId(), std::nullopt);
    EXPECT_EQ(service().appliedMainGain(), std::nullopt);
    EXPECT_FALSE(service().currentProfile());
    EXPECT_EQ(service().profiles().size(), 1) << "the profile itself is kept for when its input comes back";
}

}  // namespace
