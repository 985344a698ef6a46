// The captions under the level: the three level providers, the manager that keeps the chosen
// kind, and the caption list.
#include <gtest/gtest.h>

#include "support/AppTestSupport.h"
#include "services/PushwooshTrackingService.h"
#include "meter/SoundLevelDataProvidersManager.h"
#include "meter/captions/LevelCaptionProviders.h"
#include "meter/captions/SafeLevelPopupDataManager.h"
#include "meter/captions/SoundTypeSoundLevelDataProvider.h"
#include "platform/foundation/UserDefaults.h"
#include "ScriptedSoundClassifier.h"

namespace {

// The UserDefaults key under which the manager stores the chosen kind as an integer. The tests
// read and plant values under it directly.
const QString kLevelType = QStringLiteral("sound_level_type");

struct KeyCase {
    int level;
    const char* key;
};

class DescriptionKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Halves round up: 4 gives db0, 5 and 14 give db10, and 125 through 134 all give db130.
TEST_P(DescriptionKeyTest, LevelRoundsToTheNearestTenForItsKey)
{
    EXPECT_EQ(HumanDescriptionSoundLevelDataProvider::keyForLevel(GetParam().level), QString::fromLatin1(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(Levels, DescriptionKeyTest,
                         ::testing::Values(KeyCase{0, "db0"}, KeyCase{4, "db0"}, KeyCase{5, "db10"}, KeyCase{14, "db10"},
                                           KeyCase{125, "db130"}, KeyCase{130, "db130"}, KeyCase{134, "db130"}));

// Steps of 5 from 0 to 130 give 27 levels, and each must have a non-empty caption. This provider
// never reports a level as too loud.
TEST(LevelCaptionProvidersTest, DescriptionReadsTheShippedTextAndIsNeverTooLoud)
{
    HumanDescriptionSoundLevelDataProvider description;
    for (int level = 0; level <= 130; level += 5) {
        EXPECT_FALSE(description.stringDescriptionForDbValue(level).isEmpty()) << "every level 0..130 has a caption: " << level;
        EXPECT_FALSE(description.isTooLoud(level));
    }
    // 61 rounds to the db60 key, whose caption is the one expected here.
    EXPECT_EQ(description.stringDescriptionForDbValue(61), QStringLiteral("Normal conversation"));
}

struct VerdictCase {
    bool baby;
    int level;
    const char* caption;
    bool tooLoud;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, VerdictSwitchesAboveTheLimit)
{
    AllSafeSoundLevelDataProvider all;
    BabySafeSoundLevelDataProvider baby;
    // The cast gives both branches of the conditional one base type, so one reference can hold
    // either provider.
    const SoundLevelDataProviderProtocol& provider = GetParam().baby ? static_cast<SoundLevelDataProviderProtocol&>(baby) : all;
    EXPECT_EQ(provider.stringDescriptionForDbValue(GetParam().level), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(provider.isTooLoud(GetParam().level), GetParam().tooLoud);
}

// Each limit is inclusive on the safe side: the everyone provider is safe at 90 and too loud at
// 91, the baby provider safe at 60 and too loud at 61.
INSTANTIATE_TEST_SUITE_P(Limits, VerdictTest,
                         ::testing::Values(VerdictCase{false, 90, "Safe level", false}, VerdictCase{false, 91, "Too loud", true},
                                           VerdictCase{true, 60, "Safe level (for babies)", false},
                                           VerdictCase{true, 61, "Too loud (for babies)", true}));

// On a fresh installation the session shows allSafeLevel while 0 is stored. After relaunch, the
// shared manager reads that 0 and reports description.
TEST(SoundLevelDataProvidersManagerTest, FreshInstallationShowsAllSafeNowAndTheDescriptionFromTheNextStart)
{
    SoundLevelDataProvidersManager& first = SoundLevelDataProvidersManager::shared();
    EXPECT_EQ(first.currentDataProviderType(), SoundLevelType::allSafeLevel);
    EXPECT_NE(dynamic_cast<AllSafeSoundLevelDataProvider*>(first.currentDataProvider()), nullptr);
    EXPECT_EQ(UserDefaults::standard().integerForKey(kLevelType), 0);

    AppTestSupport::relaunch();
    SoundLevelDataProvidersManager& second = SoundLevelDataProvidersManager::shared();
    EXPECT_EQ(second.currentDataProviderType(), SoundLevelType::description);
    EXPECT_NE(dynamic_cast<HumanDescriptionSoundLevelDataProvider*>(second.currentDataProvider()), nullptr);
}

class BadStoredTypeTest : public ::testing::TestWithParam<QVariant> {};

// 7 and -1 are outside the kinds, and "2" is stored as text, so each counts as unset: the kind
// falls back to allSafeLevel and the key is rewritten as qint64 0.
TEST_P(BadStoredTypeTest, AStoredValueThatIsNoKindBehavesLikeAFreshInstallation)
{
    UserDefaults::standard().setObject(GetParam(), kLevelType);
    EXPECT_EQ(SoundLevelDataProvidersManager::shared().currentDataProviderType(), SoundLevelType::allSafeLevel);
    EXPECT_EQ(UserDefaults::standard().objectForKey(kLevelType), QVariant(qint64(0)));
}

INSTANTIATE_TEST_SUITE_P(Values, BadStoredTypeTest,
                         ::testing::Values(QVariant(qint64(7)), QVariant(qint64(-1)), QVariant(QStringLiteral("2"))));

// The remote switch turns on push-service tagging, so every setSoundLevelType call queues one
// request, and two picks add exactly two.
TEST(SoundLevelDataProvidersManagerTest, AChoiceIsStoredAndMakesAFreshProviderEvenWhenUnchanged)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushwooshLogicEnabled": true})"));
    PushwooshTrackingService& pushQueue = PushwooshTrackingService::sharedService();
    const int queuedBefore = pushQueue.queuedRequestCount();
    SoundLevelDataProvidersManager& manager = SoundLevelDataProvidersManager::shared();
    manager.setSoundLevelType(SoundLevelType::babySafeLevel);
    // babySafeLevel is stored as 2, the value relaunch reads back at the end.
    EXPECT_EQ(UserDefaults::standard().integerForKey(kLevelType), 2);
    SoundLevelDataProviderProtocol* baby = manager.currentDataProvider();
    EXPECT_NE(dynamic_cast<BabySafeSoundLevelDataProvider*>(baby), nullptr);
    manager.setSoundLevelType(SoundLevelType::babySafeLevel);
    // Only the addresses are compared: picking the same kind again replaces the provider object.
    EXPECT_NE(manager.currentDataProvider(), baby) << "the same choice again makes a fresh provider";
    EXPECT_NE(dynamic_cast<BabySafeSoundLevelDataProvider*>(manager.currentDataProvider()), nullptr);
    EXPECT_EQ(pushQueue.queuedRequestCount(), queuedBefore + 2) << "every pick queues the push-service tag";
    AppTestSupport::relaunch();
    EXPECT_EQ(SoundLevelDataProvidersManager::shared().currentDataProviderType(), SoundLevelType::babySafeLevel);
}

// No classifier is installed, so the first-start step leaves the kind alone even with the remote
// switch on. It writes no detection flag, and the popup keeps three rows.
TEST(SoundLevelDataProvidersManagerTest, WithoutAClassifierTheFirstStartSwitchIsNotMadeAndTheListHasThreeRows)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"soundTypeDetectionEnabled": true})"));
    SoundLevelDataProvidersManager::shared().initiateFirstStartDefaultValue();
    EXPECT_NE(SoundLevelDataProvidersManager::shared().currentDataProviderType(), SoundLevelType::soundTypeDetection);
    EXPECT_FALSE(UserDefaults::standard().objectForKey(QStringLiteral("sound_level_type_detection_set")).isValid());
    EXPECT_EQ(SafeLevelPopupDataManager().itemsCount(), 3);
}

TEST(SoundLevelDataProvidersManagerTest, WithAClassifierAndTheRemoteSwitchTheSoundTypeIsChosenOnceOnly)
{
    // With a scripted classifier installed, the remote switch alone decides the first-start step.
    // The second call, made with the switch on, does switch.
    SoundClassifier::setCurrent(std::make_shared<ScriptedSoundClassifier>());
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"soundTypeDetectionEnabled": false})"));
    SoundLevelDataProvidersManager::shared().initiateFirstStartDefaultValue();
    EXPECT_NE(SoundLevelDataProvidersManager::shared().currentDataProviderType(), SoundLevelType::soundTypeDetection)
        << "the remote switch is off";
    EXPECT_EQ(SafeLevelPopupDataManager().itemsCount(), 3);

    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"soundTypeDetectionEnabled": true})"));
    SoundLevelDataProvidersManager& manager = SoundLevelDataProvidersManager::shared();
    manager.initiateFirstStartDefaultValue();
    // The current provider is the manager's own detection provider, started by the switch, and the
    // popup gains a fourth row.
    EXPECT_EQ(manager.currentDataProviderType(), SoundLevelType::soundTypeDetection);
    EXPECT_EQ(manager.currentDataProvider(), &manager.soundTypeDetectionProvider());
    EXPECT_TRUE(manager.soundTypeDetectionProvider().isInProcess());
    EXPECT_EQ(SafeLevelPopupDataManager().itemsCount(), 4);

    manager.setSoundLevelType(SoundLevelType::babySafeLevel);
    // Picking another kind stops detection, and the later first-start call leaves the user's pick
    // in place.
    EXPECT_FALSE(manager.soundTypeDetectionProvider().isInProcess());
    manager.initiateFirstStartDefaultValue();
    EXPECT_EQ(manager.currentDataProviderType(), SoundLevelType::babySafeLevel) << "a user's choice is never overridden";
}

TEST(SafeLevelPopupDataManagerTest, RowsOfferForAllForBabiesApproximateAndSoundType)
{
    // Rows are not in numeric kind order: row 0 is kind 1, row 1 kind 2, row 2 kind 0 and row 3
    // kind 3. Index 7, past the last row, gives the same kind and title as row 0.
    SafeLevelPopupDataManager list;
    const struct {
        int row;
        int type;
        const char* title;
    } rows[] = {{0, 1, "Safe level for everyone"}, {1, 2, "Safe level for babies"}, {2, 0, "Approximate sound source"},
                {3, 3, "Sound type detection"},    {7, 1, "Safe level for everyone"}};
    for (const auto& row : rows) {
        EXPECT_EQ(list.typeAtIndex(row.row), row.type) << row.row;
        // itemAtIndex gives the row's kind wrapped in a QVariant, equal to typeAtIndex.
        EXPECT_EQ(list.itemAtIndex(row.row), QVariant(row.type));
        EXPECT_EQ(list.titleAtIndex(row.row), QString::fromLatin1(row.title)) << row.row;
    }
    EXPECT_TRUE(list.hasHelp());
    EXPECT_EQ(list.cellNibName(), QStringLiteral("PopupTableViewCell"));
}

}  // namespace
