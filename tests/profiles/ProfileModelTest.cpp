// The band and profile model: default layout, the point list, matching, and the archive.
#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "engine/inputs/FakeDeviceInputDescription.h"
#include "profiles/CalibrationPointList.h"
#include "profiles/PredefinedInputProfile.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace ProfileTestSupport;

// The frequencies in Hz of the eleven bands of a default profile, from 30 Hz up to 20 kHz.
const QList<qint64> kElevenBands{30, 60, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 20000};

// Returns null when unarchiving fails or when the object read is not an InputProfile.
std::shared_ptr<InputProfile> decode(const QVariantMap& archive)
{
    return std::dynamic_pointer_cast<InputProfile>(
        KeyedArchiver::unarchiveDictionary(archive, InputProfilesStorage::allowedClasses()));
}

// Builds the archived form of a plain band with the given frequency and fix value. Later tests
// splice it in where another class is expected.
QVariantMap bandArchive(qint64 frequency, qint64 fix)
{
    return KeyedArchiver::archivedDictionary(SoundTuneBandModel(frequency, fix, 0));
}

TEST(InputProfileModel, ANewProfileHasElevenFlatBandsAndAZeroMainGain)
{
    const InputProfile profile(7, "Desk mic", headsetInput());
    EXPECT_EQ(frequencies(profile), kElevenBands);
    EXPECT_EQ(corrections(profile), QList<qint64>(11, 0));
    ASSERT_TRUE(profile.mainGain());
    EXPECT_EQ(profile.mainGain()->frequency(), 0);
    EXPECT_EQ(profile.mainGain()->fixValue(), 0);
    EXPECT_TRUE(profile.editable());
    // The count reads ten although eleven bands are held, as the archive test below also shows.
    EXPECT_EQ(profile.bandsCount(), BandsCount::ten);

    const QVariantList points = profile.calibrationValues();
    ASSERT_EQ(points.size(), 11);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QVariantMap point = points[i].toMap();
        // QVariantMap keys come out in sorted order, so the expected list is alphabetical rather
        // than in insertion order.
        EXPECT_EQ(point.keys(), (QStringList{"frequency", "phase", "volume"}));
        EXPECT_EQ(point["frequency"].toLongLong(), kElevenBands[i]);
        EXPECT_EQ(point["volume"].toLongLong(), 0);
        EXPECT_EQ(point["phase"].toLongLong(), 0);
    }
}

TEST(InputProfileModel, PointListFollowsTheBandsAndLeavesTheMainGainOut)
{
    // The main gain of -3 is set here but never shows up among the eleven points.
    const auto profile = tunedProfile(1, "p", headsetInput(), {-5, 6, 1, 5, 0, 5, -4, 4, 1, 2, 2}, -3);
    QList<qint64> volumes;
    for (const QVariant& point : profile->calibrationValues())
        volumes.append(point.toMap()["volume"].toLongLong());
    EXPECT_EQ(volumes, corrections(*profile));

    // With no bands, the point list is empty.
    profile->setTuneBands({});
    EXPECT_TRUE(profile->calibrationValues().isEmpty());
}

TEST(InputProfileModel, MatchesOnlyTheExactListItInstalls)
{
    const auto profile = tunedProfile(1, "p", headsetInput(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 4);
    const QVariantList own = profile->calibrationValues();
    EXPECT_TRUE(profile->matchesCalibrationValues(own));

    // A reversed list still matches, so the comparison ignores order and only checks which points
    // are present.
    QVariantList reversed(own.rbegin(), own.rend());
    EXPECT_TRUE(profile->matchesCalibrationValues(reversed)) << "the order of the points does not matter";

    struct Case {
        const char* change;
        std::function<void(QVariantList&)> apply;
    };
    const Case cases[] = {
        {"one volume changed", [](QVariantList& l) { auto p = l[3].toMap(); p["volume"] = 99; l[3] = p; }},
        {"one phase 1", [](QVariantList& l) { auto p = l[0].toMap(); p["phase"] = 1; l[0] = p; }},
        {"a 12th point", [](QVariantList& l) { l.append(CalibrationPointList::point(40, 0)); }},
        {"only 10 points", [](QVariantList& l) { l.removeLast(); }},
        {"a missing key", [](QVariantList& l) { auto p = l[5].toMap(); p.remove("phase"); l[5] = p; }},
        {"a foreign frequency", [](QVariantList& l) { auto p = l[5].toMap(); p["frequency"] = 1234; l[5] = p; }},
    };
    // Each case edits a fresh copy of the profile's own list, so the changes never pile up across
    // cases.
    for (const Case& c : cases) {
        QVariantList changed = own;
        c.apply(changed);
        EXPECT_FALSE(profile->matchesCalibrationValues(changed)) << c.change;
    }
}

TEST(InputProfileArchive, RoundTripKeepsEveryStoredFieldAndTheClass)
{
    const auto input = std::make_shared<FakeDeviceInputDescription>("FakeIdAirPods", "AirPods", AudioSessionPortType::BluetoothHFP);
    const PredefinedInputProfile original(42, "AirPods", input);
    // The profile is const, but its bands are reached through pointers, so their values can still
    // be set.
    original.tuneBands()[2]->setFixValue(-7);
    original.tuneBands()[2]->setCurrentValue(3);
    original.mainGain()->setFixValue(-8);

    const QVariantMap archive = KeyedArchiver::archivedDictionary(original);
    // The archive stores bandsCount as 10 even though eleven bands are saved.
    EXPECT_EQ(archive["bandsCount"].toLongLong(), 10) << "10 is written although eleven bands are held";
    const auto restored = decode(archive);
    // The object comes back as the subclass it was saved as, not as a plain InputProfile.
    ASSERT_TRUE(std::dynamic_pointer_cast<PredefinedInputProfile>(restored)) << "read back as a factory profile";
    EXPECT_EQ(restored->profileId(), 42);
    EXPECT_EQ(restored->displayName(), "AirPods");
    EXPECT_TRUE(std::dynamic_pointer_cast<FakeDeviceInputDescription>(restored->inputDevice()));
    EXPECT_EQ(restored->inputDevice()->portId(), "FakeIdAirPods");
    EXPECT_EQ(frequencies(*restored), kElevenBands);
    EXPECT_EQ(restored->tuneBands()[2]->fixValue(), -7);
    EXPECT_EQ(restored->tuneBands()[2]->currentValue(), 3);
    ASSERT_TRUE(restored->mainGain());
    EXPECT_EQ(restored->mainGain()->fixValue(), -8);
    EXPECT_TRUE(restored->editable());
}

// A 20 kHz band is appended only when it is missing. It takes the 16 kHz band's correction if
// there is one, otherwise 0, and its current value is always 0. For example, a ten-band list
// ending with 16000 Hz at -4 gains a 20000 Hz band at -4.
TEST(InputProfileArchive, StoredBandListsGetTheirTwentyKilohertzBandOnlyWhenMissing)
{
    struct Case {
        const char* name;
        QList<std::pair<qint64, qint64>> stored;  // (Hz, dB)
        QList<qint64> expectedFrequencies;
        qint64 expectedTopCorrection;
    };
    const QList<std::pair<qint64, qint64>> tenBands{{30, 1}, {60, 0}, {125, 0}, {250, 0}, {500, 0},
                                                     {1000, 0}, {2000, 0}, {4000, 0}, {8000, 0}, {16000, -4}};
    QList<std::pair<qint64, qint64>> elevenBands = tenBands;
    elevenBands.append({20000, 6});
    const Case cases[] = {
        {"older ten-band layout", tenBands, kElevenBands, -4},
        {"already with 20 kHz", elevenBands, kElevenBands, 6},
        {"neither 16 nor 20 kHz", {{30, 2}, {1000, 5}}, {30, 1000, 20000}, 0},
    };
    for (const Case& c : cases) {
        InputProfile profile(1, "p", headsetInput());
        // The archive starts from a real profile, so only the band list and the count differ
        // between cases.
        QVariantMap archive = KeyedArchiver::archivedDictionary(profile);
        QVariantList bands;
        for (const auto& [frequency, fix] : c.stored)
            bands.append(bandArchive(frequency, fix));
        archive["tuneBands"] = bands;
        archive["bandsCount"] = 11;  // any number is accepted
        const auto restored = decode(archive);
        ASSERT_TRUE(restored) << c.name;
        EXPECT_EQ(frequencies(*restored), c.expectedFrequencies) << c.name;
        EXPECT_EQ(restored->tuneBands().last()->fixValue(), c.expectedTopCorrection) << c.name;
        EXPECT_EQ(restored->tuneBands().last()->currentValue(), 0) << c.name;
    }
}

TEST(InputProfileArchive, OnlyAMainGainObjectIsReadAsTheMainGain)
{
    InputProfile withoutGain(1, "p", headsetInput());
    withoutGain.setMainGain(nullptr);
    QVariantMap archive = KeyedArchiver::archivedDictionary(withoutGain);
    // A null main gain is left out of the archive rather than written as an empty entry.
    EXPECT_FALSE(archive.contains("mainGain"));
    auto restored = decode(archive);
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->mainGain());

    // A band stored under the main-gain key is not taken as a main gain. The profile still loads,
    // just without one.
    archive["mainGain"] = bandArchive(0, 5);  // a plain band
    restored = decode(archive);
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->mainGain());
}

TEST(InputProfileArchive, AProfileWithoutItsRequiredFieldsIsNotRead)
{
    // Each case breaks one field of a fresh copy of this readable archive.
    const QVariantMap good = KeyedArchiver::archivedDictionary(InputProfile(1, "p", headsetInput()));
    ASSERT_TRUE(decode(good));
    struct Case {
        const char* name;
        std::function<void(QVariantMap&)> apply;
    };
    const Case cases[] = {
        {"no name", [](QVariantMap& a) { a.remove("displayName"); }},
        {"name of the wrong kind", [](QVariantMap& a) { a["displayName"] = 12; }},
        {"no input", [](QVariantMap& a) { a.remove("inputDevice"); }},
        {"input of another class", [](QVariantMap& a) { a["inputDevice"] = bandArchive(1, 1); }},
        {"no bands", [](QVariantMap& a) { a.remove("tuneBands"); }},
        {"bands of the wrong kind", [](QVariantMap& a) { a["tuneBands"] = QStringLiteral("30 Hz"); }},
        {"an entry that is no band", [](QVariantMap& a) {
             QVariantList bands = a["tuneBands"].toList();
             bands[0] = QStringLiteral("garbage");
             a["tuneBands"] = bands;
         }},
    };
    for (const Case& c : cases) {
        QVariantMap archive = good;
        c.apply(archive);
        EXPECT_FALSE(decode(archive)) << c.name;
    }
}

TEST(InputProfileModel, PrintCalibrationWritesTheInputNameAndOneLinePerBand)
{
    const auto profile = tunedProfile(1, "p", headsetInput(), {-5, 6, 1, 5, 0, 5, -4, 4, 1, 2, 2}, -3);
    // LogCapture collects output only while it lives, so it must be created before
    // printCalibration runs.
    TestSupport::LogCapture log;
    profile->printCalibration();
    // After the input's name comes one line per band: the frequency, the correction and a third
    // field that is 0 here. For example, the 30 Hz band at -5 prints "30 -5 0".
    EXPECT_TRUE(log.contains("Headset Microphone\n30 -5 0\n60 6 0\n"));
    EXPECT_TRUE(log.contains("16000 2 0\n20000 2 0\n"));
}

}  // namespace
