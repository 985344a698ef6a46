// Factory profiles built from the inputs the audio session offers.
#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "engine/inputs/FakeDeviceInputDescription.h"
#include "profiles/PredefinedInputProfile.h"

namespace {

using namespace ProfileTestSupport;

// One factory profile as expected: its display name, its eleven band corrections and its main
// gain's fix value.
struct Expected {
    QString name;
    QList<qint64> bands;
    qint64 gain;
};

// Expected correction lists of eleven values, one per band, in band order. Both headset models
// listed first in kHeadsets share kAirPodsMax.
const QList<qint64> kBack{-5, 6, 1, 5, 0, 5, -4, 4, 1, 2, 2};
const QList<qint64> kFront{-9, 1, 5, 3, 3, 4, 4, 2, 1, 0, 0};
const QList<qint64> kOther{-2, 8, 1, 4, 2, 4, 4, 0, 5, 3, 3};
const QList<qint64> kAirPodsMax{0, 8, 11, 4, 2, -1, -2, -7, 0, 0, 0};
const QList<qint64> kAirPods{-17, 12, 19, 6, 8, 4, 0, -2, 0, 0, 0};

// Profiles are compared index by index, so the build order is checked as well as the contents.
void expectProfiles(const QList<std::shared_ptr<PredefinedInputProfile>>& profiles, const QList<Expected>& expected)
{
    ASSERT_EQ(profiles.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const InputProfile& profile = *profiles[i];
        EXPECT_EQ(profile.displayName(), expected[i].name) << i;
        // Each factory profile is named exactly like its input device.
        EXPECT_EQ(profile.displayName(), profile.inputDevice()->displayName()) << i;
        // The id is checked to be the qHash of the display name, so a factory profile's id follows
        // from its name alone.
        EXPECT_EQ(profile.profileId(), static_cast<qint64>(qHash(expected[i].name))) << i;
        EXPECT_EQ(corrections(profile), expected[i].bands) << expected[i].name.toStdString();
        // An ASSERT here ends the helper before the null main gain is dereferenced on the next
        // line.
        ASSERT_TRUE(profile.mainGain()) << i;
        EXPECT_EQ(profile.mainGain()->fixValue(), expected[i].gain) << expected[i].name.toStdString();
        QList<qint64> installed;
        // The installed point list must carry the same corrections as the bands, in the same
        // order.
        for (const QVariant& point : profile.calibrationValues())
            installed.append(point.toMap()["volume"].toLongLong());
        EXPECT_EQ(installed, expected[i].bands) << i;
    }
}

// Every build ends with these three, after the profiles made from the session's inputs.
const QList<Expected> kHeadsets{{"AirPods Max", kAirPodsMax, -6}, {"AirPods Pro", kAirPodsMax, -6}, {"AirPods", kAirPods, -8}};

TEST(PredefinedProfiles, OnePerBuiltInDataSourceInSessionOrderThenTheThreeHeadsets)
{
    auto routes = std::make_shared<ScriptedRouteSession>();
    // The headset port comes first but yields no profile. Only the phone microphone's three data
    // sources give profiles, ahead of the headsets.
    routes->inputs = {Ports::headset(), Ports::phoneMicrophone()};  // bottom, front, back
    AudioRouteSession::setShared(routes);

    QList<Expected> expected{{"Built-in Microphone (Bottom)", kOther, -2},
                             {"Built-in Microphone (Front)", kFront, 0},
                             {"Built-in Microphone (Back)", kBack, -3}};
    expected.append(kHeadsets);
    const auto profiles = PredefinedProfiles::build();
    expectProfiles(profiles, expected);
    // All three built-in profiles share one connected port: there is one profile per data source,
    // not one per port.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(profiles[i]->inputDevice()->inputDeviceConnected());
        EXPECT_EQ(profiles[i]->inputDevice()->portId(), "Built-In Microphone");
    }
    for (int i = 3; i < 6; ++i) {
        // Headset profiles rest on fake input descriptions of hands-free type, which never show as
        // connected here.
        EXPECT_TRUE(std::dynamic_pointer_cast<FakeDeviceInputDescription>(profiles[i]->inputDevice()));
        EXPECT_EQ(profiles[i]->inputDevice()->portType(), AudioSessionPortType::BluetoothHFP);
        EXPECT_FALSE(profiles[i]->inputDevice()->inputDeviceConnected()) << "no hands-free headset connected";
    }
    EXPECT_EQ(profiles[3]->inputDevice()->portId(), "FakeIdAirPodsMax");
    EXPECT_EQ(profiles[4]->inputDevice()->portId(), "FakeIdAirPodsPro");
    EXPECT_EQ(profiles[5]->inputDevice()->portId(), "FakeIdAirPods");
}

TEST(PredefinedProfiles, ABuiltInPortWithoutDataSourcesGetsTheFlatProfile)
{
    auto routes = std::make_shared<ScriptedRouteSession>();
    // This built-in port has no data sources, so the port itself gets a single profile named after
    // it.
    routes->inputs = {Ports::port("alsa_input.pci", "Internal Microphone", AudioSessionPortType::BuiltInMic)};
    AudioRouteSession::setShared(routes);

    QList<Expected> expected{{"Internal Microphone", QList<qint64>(11, 0), 0}};
    expected.append(kHeadsets);
    expectProfiles(PredefinedProfiles::build(), expected);
}

TEST(PredefinedProfiles, DataSourcesThatDoNotSayWhereTheySitGetTheFlatProfile)
{
    // A desktop sound card with two microphone ports: no orientation is known.
    auto routes = std::make_shared<ScriptedRouteSession>();
    // When the data sources give no orientation, each one still gets a profile. Its name is
    // "Built-in ", then the port name, then the source name in parentheses; every band and the
    // gain are 0.
    routes->inputs = {Ports::port("alsa_input.pci", "Built-in Audio", AudioSessionPortType::BuiltInMic,
                                  {Ports::source(11, "Internal Microphone"), Ports::source(12, "Rear Microphone")}, 11)};
    AudioRouteSession::setShared(routes);

    QList<Expected> expected{{"Built-in Built-in Audio (Internal Microphone)", QList<qint64>(11, 0), 0},
                             {"Built-in Built-in Audio (Rear Microphone)", QList<qint64>(11, 0), 0}};
    expected.append(kHeadsets);
    expectProfiles(PredefinedProfiles::build(), expected);
}

TEST(PredefinedProfiles, WithoutInputsOnlyTheHeadsetsAreBuilt)
{
    // A session with no inputs leaves just the three headset profiles.
    AudioRouteSession::setShared(std::make_shared<ScriptedRouteSession>());
    expectProfiles(PredefinedProfiles::build(), kHeadsets);
}

TEST(PredefinedProfiles, TheServiceBuildsTheListOnceAndMatchesEveryHandsFreeHeadset)
{
    auto routes = std::make_shared<ScriptedRouteSession>();
    routes->inputs = {Ports::phoneMicrophone()};
    AudioRouteSession::setShared(routes);
    InputProfilesService& service = InputProfilesService::sharedService();
    const auto first = service.internalPredefinedProfiles();
    // The inputs are emptied after the first call. A second call returning the same pointers shows
    // the list is built only once.
    routes->inputs.clear();
    EXPECT_EQ(service.internalPredefinedProfiles(), first) << "the same objects, not rebuilt";

    const auto headset = DeviceInputDescription::initWithPort(Ports::airPodsPro());
    // One connected hands-free headset matches all three headset profiles. Only the first and last
    // are checked by name.
    const auto matching = service.profilesForInputs({headset});
    ASSERT_EQ(matching.size(), 3);
    EXPECT_EQ(matching[0]->displayName(), "AirPods Max");
    EXPECT_EQ(matching[2]->displayName(), "AirPods");
}

}  // namespace
