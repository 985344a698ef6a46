// The sound-type caption: a scripted classifier stands in for a model (none ships), fed through
// the provider's audio-thread ring and worker.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "support/AppTestSupport.h"
#include "engine/capture/SAudioController.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/captions/SoundTypeSoundLevelDataProvider.h"
#include "meter/captions/SoundTypeTranslations.h"
#include "platform/foundation/Localization.h"
#include "ScriptedSoundClassifier.h"

namespace {

/// Hands `seconds` of a quiet sine to the provider in 512-frame slices from a thread of its
/// own, as the audio thread does.
void feedAudio(SoundTypeSoundLevelDataProvider& provider, double seconds, float amplitude = 0.1f)
{
    // The audio runs on a separate thread and is joined, so the provider is called from outside
    // the test thread and this function returns only after every slice has been handed over.
    std::thread audio([&] {
        std::vector<float> slice(512);
        uint64_t frame = 0;
        // For example, 1.6 s × 44100 = 70,560 frames. Whole slices are sent until at least that
        // many have gone out, which is 138 slices or 70,656 frames.
        const auto frames = uint64_t(seconds * 44100);
        while (frame < frames) {
            for (size_t i = 0; i < slice.size(); ++i)
                slice[i] = amplitude * float(std::sin(2 * M_PI * 1000 * double(frame + i) / 44100));
            AudioSlice s;
            s.samples = slice.data();
            s.frameCount = uint32_t(slice.size());
            s.sampleTime = frame;
            provider.didGetBufferList(s, s.frameCount, frame);
            frame += slice.size();
            std::this_thread::sleep_for(std::chrono::microseconds(500));  // paced, not all at once
        }
    });
    audio.join();
}

class SoundTypeCaptionTest : public ::testing::Test {
protected:
    // Each test gets a fresh scripted classifier, installed as current and with detection enabled
    // before the provider is created.
    void SetUp() override
    {
        classifier = std::make_shared<ScriptedSoundClassifier>();
        SoundClassifier::setCurrent(classifier);
        ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"soundTypeDetectionEnabled": true})"));
        provider = std::make_shared<SoundTypeSoundLevelDataProvider>();
    }

    /// Starts the provider, scripts one window's labels and waits until it was classified.
    void classifyOneWindow(std::vector<SoundClassification> labels)
    {
        classifier->script(std::move(labels));
        provider->startAnalyzing();
        // Checked because a provider without a usable classifier stays idle, as
        // SoundTypeProviderIdleTest shows.
        ASSERT_TRUE(provider->isInProcess());
        // 1.6 s is longer than the 1.5 s window chosen for the default range {0.5, 2.0}, so at
        // least one full window is handed over.
        feedAudio(*provider, 1.6);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return provider->analysedWindows() >= 1; }));
    }

    std::shared_ptr<ScriptedSoundClassifier> classifier;
    std::shared_ptr<SoundTypeSoundLevelDataProvider> provider;
};

struct CaptionCase {
    const char* what;
    std::vector<SoundClassification> labels;
    const char* captionAt60;
    bool tooLoudAt95;
};

class SoundTypeCaptionCases : public SoundTypeCaptionTest, public ::testing::WithParamInterface<CaptionCase> {};

// Any label above 50% makes isTooLoud(95) false, even when the caption falls back to "Safe level".
// When no label passes 50%, 95 counts as too loud.
TEST_P(SoundTypeCaptionCases, CaptionFollowsTheMostConfidentLabelAbove50Percent)
{
    classifyOneWindow(GetParam().labels);
    EXPECT_EQ(provider->stringDescriptionForDbValue(60), QString::fromLatin1(GetParam().captionAt60)) << GetParam().what;
    EXPECT_EQ(provider->isTooLoud(95), GetParam().tooLoudAt95) << GetParam().what;
}

// In "the higher confidence wins", 0.7 beats 0.6. In the first case both 0.4 and 0.45 are under
// 0.5.
INSTANTIATE_TEST_SUITE_P(
    Results, SoundTypeCaptionCases,
    ::testing::Values(
        CaptionCase{"nothing confident: the all-safe verdict", {{"speech", 0.4}, {"dog_bark", 0.45}}, "Safe level", true},
        CaptionCase{"a tie keeps the first", {{"speech", 0.8}, {"dog_bark", 0.8}}, "Speech", false},
        CaptionCase{"the higher confidence wins", {{"dog_bark", 0.6}, {"cat_meow", 0.7}}, "Cat Meow", false},
        CaptionCase{"a name that is never shown", {{"sheep_bleat", 0.9}}, "Safe level", false},
        CaptionCase{"an unknown label falls back", {{"not_a_sound", 0.9}}, "Safe level", false},
        CaptionCase{"no labels at all", {}, "Safe level", true}));

// A window of 1.5 s × 44100 gives 66,150 samples. With amplitude 0.1 the RMS is about 0.0707, and
// no samples are dropped from the ring.
TEST_F(SoundTypeCaptionTest, WindowsAreOneAndAHalfSecondsOfTheAudioHandedOver)
{
    classifyOneWindow({{"speech", 0.9}});
    ASSERT_FALSE(classifier->windowSizes().empty());
    EXPECT_EQ(classifier->windowSizes().front(), 66150u);
    EXPECT_NEAR(classifier->windowRms().front(), 0.1 / std::sqrt(2.0), 0.005);
    EXPECT_EQ(provider->droppedSamples(), 0u);
}

// After the stop, a further 1.6 s of audio plus a 300 ms spin adds no window, and the last
// caption, Speech, stays.
TEST_F(SoundTypeCaptionTest, AfterAStopNoAudioIsTakenAndTheLastLabelStays)
{
    classifyOneWindow({{"speech", 0.9}});
    provider->stopAnalyzing();
    const uint64_t windows = provider->analysedWindows();
    feedAudio(*provider, 1.6);
    TestSupport::spin(300);
    EXPECT_EQ(provider->analysedWindows(), windows);
    EXPECT_EQ(provider->stringDescriptionForDbValue(60), QStringLiteral("Speech"));
}

// Starting does not replace another provider already registered on the controller. Stopping clears
// whatever is registered, even that other provider, and a later start registers this one.
TEST_F(SoundTypeCaptionTest, StartKeepsAnotherReceiverAndStopClearsWhicheverIsRegistered)
{
    SAudioController* controller = snmSpectrum::sharedInstance().spectrumView()->audioController();
    ASSERT_NE(controller, nullptr);
    auto other = std::make_shared<SoundTypeSoundLevelDataProvider>();
    controller->setSoundTypeDataProvider(other);
    provider->startAnalyzing();
    EXPECT_EQ(controller->soundTypeDataProvider(), other.get());
    provider->stopAnalyzing();
    EXPECT_EQ(controller->soundTypeDataProvider(), nullptr);
    provider->startAnalyzing();
    EXPECT_EQ(controller->soundTypeDataProvider(), provider.get());
    provider->stopAnalyzing();
}

// The provider reports itself not in process after a start, and a level of 95 is described purely
// by its loudness.
TEST(SoundTypeProviderIdleTest, WithoutAClassifierTheProviderStaysIdleAndShowsTheLevelVerdict)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"soundTypeDetectionEnabled": true})"));
    auto provider = std::make_shared<SoundTypeSoundLevelDataProvider>();
    provider->startAnalyzing();
    EXPECT_FALSE(provider->isInProcess());
    EXPECT_EQ(provider->stringDescriptionForDbValue(95), QStringLiteral("Too loud"));
    EXPECT_TRUE(provider->isTooLoud(95));
}

struct WindowCase {
    WindowDurationRange range;
    double chosen;
};

class WindowDurationTest : public ::testing::TestWithParam<WindowCase> {};

// The range reads as a start and a length: {0.5, 0.5} spans 0.5 to 1.0, so 1.0 is the nearest end
// to 1.5, and {2.0, 1.0} spans 2.0 to 3.0, giving 2.0.
TEST_P(WindowDurationTest, OneAndAHalfSecondsOrTheNearestEndOfTheRange)
{
    EXPECT_DOUBLE_EQ(chooseWindowDuration(GetParam().range), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Ranges, WindowDurationTest,
                         ::testing::Values(WindowCase{{0.5, 2.0}, 1.5}, WindowCase{{2.0, 1.0}, 2.0}, WindowCase{{0.5, 0.5}, 1.0},
                                           WindowCase{{1.5, 0.0}, 1.5}));

TEST(SoundTypeTranslationsTest, EnglishNamesAreTheIdentifiersWithSpaces)
{
    // The English list holds 303 identifiers. A name is the identifier with spaces for
    // underscores. sheep_bleat gives no name, the same as an unknown word, which is why its
    // caption case falls back to "Safe level".
    EXPECT_EQ(SoundTypeTranslations::identifiers().size(), 303);
    EXPECT_EQ(SoundTypeTranslations::identifiers().first(), QStringLiteral("writing"));
    EXPECT_EQ(SoundTypeTranslations::identifiers().last(), QStringLiteral("silence"));
    EXPECT_EQ(SoundTypeTranslations::localizedStringFromId(QStringLiteral("dog_bark")), QStringLiteral("dog bark"));
    EXPECT_EQ(SoundTypeTranslations::localizedStringFromId(QStringLiteral("sheep_bleat")), std::nullopt);
    EXPECT_EQ(SoundTypeTranslations::localizedStringFromId(QStringLiteral("unicorn")), std::nullopt);
}

TEST(SoundTypeTranslationsTest, TheLocaleOfTheLanguageChoosesItsList)
{
    Localization::setLanguageOverride(QStringLiteral("zh-CN"));
    EXPECT_EQ(SoundTypeTranslations::localizedStringFromId(QStringLiteral("dog_bark")), QStringLiteral("狗吠"));
    EXPECT_EQ(SoundTypeTranslations::localizedStringFromId(QStringLiteral("silence")), QStringLiteral("寂静"));
    EXPECT_EQ(SoundTypeTranslations::displayNames(QStringLiteral("zh-CN")).size(), 303);
    Localization::setLanguageOverride(QString());
    EXPECT_EQ(SoundTypeTranslations::localizedStringFromId(QStringLiteral("dog_bark")), QStringLiteral("dog bark"));
}

}  // namespace
