// The ear-test screens in the flow: the tutorial starts the test, the hearing button takes
// samples while held, the bar buttons pause and stop, and a whole run moves the flow on.
#include <gtest/gtest.h>

#include "HearingFlowSupport.h"
#include "support/AppTestSupport.h"
#include "hearing/FakeHearingClock.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/HearingToneOutputs.h"
#include "hearing/UserTestController.h"
#include "hearing/screens/flow/EarTestViewController.h"
#include "hearing/screens/flow/HTShortTutorialViewController.h"
#include "hearing/screens/flow/HearTestStepBars.h"
#include "platform/audio/OfflineToneOutput.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/Storyboard.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

using HearingFlowSupport::FlowWindow;

namespace {

class EarTestScreensTest : public testing::Test {
protected:
    void SetUp() override
    {
        HearingToneOutputs::setMakerForTesting([] { return std::make_unique<OfflineToneOutput>(); });
        // The page between the ears and the last page come from the results screens; a plain
        // stand-in shows where the flow went.
        for (const char* scene : {UserTestController::kBetweenEarsScene, UserTestController::kFinishedScene})
            Storyboard::registerScene("HearTest", scene, [] { return new BetweenEarsStandIn; });
    }

    /// A tutorial for `headphones` in a presented flow; the test starts from it.
    EarTestViewController* startTest(qint32 headphones)
    {
        auto* tutorial = new HTShortTutorialViewController;
        tutorial->setHeadphonesDescription(std::make_shared<HTHeadphonesDescription>(headphones));
        if (!screen.present(new HearTestTransparentNavigationController(tutorial)))
            return nullptr;
        tutorial->btnOption1()->click();
        return screen.waitForTop<EarTestViewController>();
    }
    PaletteColor hearingButtonColor(EarTestViewController& ear)
    {
        return static_cast<PBStyledButton*>(ear.btnIHearIt())->backgroundColor();
    }

    class BetweenEarsStandIn : public ViewController, public HearingTestFlowStep {
    public:
        void setUserTestController(std::shared_ptr<UserTestController> controller) override { flow = std::move(controller); }
        std::shared_ptr<UserTestController> flow;
    };

    std::shared_ptr<FakeHearingClock> clock = FakeHearingClock::install();
    FlowWindow screen;
};

}  // namespace

TEST_F(EarTestScreensTest, TheTutorialStartsTheLeftEarWithItsBarAndTitle)
{
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    ASSERT_TRUE(dynamic_cast<LeftEarTestViewController*>(ear));
    EXPECT_EQ(ear->testEar(), TestEar::Left);
    EXPECT_EQ(ear->stepNumber(), 1);
    auto* bar = dynamic_cast<HearTestTopStepBarViewController*>(ear->stepViewController());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->currentStep(), 1);
    EXPECT_EQ(ear->lblTitle()->text().section('\n', 0, 0),
              Localization::localizedString(QStringLiteral("hearing_test.testing_left_ear")));
    EXPECT_TRUE(ear->navigationItem().hidesBackButton());
    EXPECT_TRUE(ear->pauseButton());
    EXPECT_FALSE(ear->stopButton());
}

TEST_F(EarTestScreensTest, WithoutHeadphonesBothEarsAreTestedAtOnce)
{
    EarTestViewController* ear = startTest(HTHeadphonesDescription::NoHeadphones);
    ASSERT_TRUE(ear);
    EXPECT_EQ(ear->testEar(), TestEar::Both);
    EXPECT_EQ(ear->stepNumber(), 0);
    EXPECT_EQ(ear->lblTitle()->text().section('\n', 0, 0),
              Localization::localizedString(QStringLiteral("hearing_test.testing_both_ears")));
}

TEST_F(EarTestScreensTest, HoldingTheButtonTakesSamplesAndPausedPressesAreIgnored)
{
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    ASSERT_TRUE(ear && ear->session());
    ASSERT_TRUE(ear->session()->testController().isRunning());
    clock->advance(2'000);
    emit ear->btnIHearIt()->pressed();
    EXPECT_EQ(hearingButtonColor(*ear).resolved(), ColorPalette::colorWithHex(EarTestSession::kPressedColor));
    clock->advance(1'200);
    emit ear->btnIHearIt()->released();
    EXPECT_EQ(hearingButtonColor(*ear).resolved(), ColorPalette::colorWithHex(EarTestSession::kReleasedColor));
    EXPECT_EQ(ear->session()->resultsArray().size(), 3u);
    EXPECT_GT(ear->progress(), 0.0);

    ear->pauseButton()->click();
    EXPECT_TRUE(ear->session()->isPaused());
    emit ear->btnIHearIt()->pressed();
    EXPECT_EQ(hearingButtonColor(*ear).resolved(), ColorPalette::colorWithHex(EarTestSession::kReleasedColor));
    emit ear->btnIHearIt()->released();
    EXPECT_EQ(ear->session()->resultsArray().size(), 3u);

    ear->restartButton()->click();
    EXPECT_TRUE(ear->session()->resultsArray().empty());
    EXPECT_TRUE(ear->session()->isPaused());
    ear->pauseButton()->click();  // now the play button
    EXPECT_FALSE(ear->session()->isPaused());
}

TEST_F(EarTestScreensTest, AWholeLeftRunLeadsToThePageBetweenTheEars)
{
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    ASSERT_TRUE(ear);
    for (int i = 0; i < 16; ++i) {
        clock->advance(5'000);
        emit ear->btnIHearIt()->pressed();
        clock->advance(2'000);
        emit ear->btnIHearIt()->released();
        clock->advance(3'000);
    }
    EXPECT_TRUE(TestSupport::waitUntil([&] { return screen.topAs<BetweenEarsStandIn>() != nullptr; }));
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0) << "nothing stored between the ears";
}

TEST_F(EarTestScreensTest, TheStopButtonLeavesTheFlowWithoutAResult)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"hideInTestBackButton": true})"));
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    ASSERT_TRUE(ear);
    ASSERT_TRUE(ear->stopButton());
    EXPECT_FALSE(ear->pauseButton());
    ear->stopButton()->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
}
