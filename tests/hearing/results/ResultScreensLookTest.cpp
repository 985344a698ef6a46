// Offscreen pictures of the result screens in both colour schemes and two device sizes, saved
// beside the test program ("grabs") for people to look at.
#include <gtest/gtest.h>

#include "startup/AppStartup.h"
#include "services/Utils.h"
#include "hearing/screens/results/HTResultAudiogramViewController.h"
#include "hearing/screens/results/HearingResultPages.h"
#include "hearing/screens/results/HearingResultScenes.h"
#include "hearing/screens/results/HearingTestDashboardViewController.h"
#include "hearing/screens/results/TestingHistoryViewController.h"
#include "HearingResultsScreenSupport.h"
#include "platform/views/Storyboard.h"
#include "ui/PBAppearance.h"

using namespace HearingResultsScreenSupport;

namespace {

// One run's setting: a colour scheme id and a device preset name, used in SetUp and again in the
// saved file names and the test names.
struct ResultLook {
    QString scheme;
    QString device;
};

// Each run of each test gets a fresh fixture: SetUp picks the device, registers components,
// applies the scheme and stores two results before any screen is shown.
class ResultScreensLook : public testing::TestWithParam<ResultLook> {
protected:
    void SetUp() override
    {
        // Comes first in SetUp, so everything after it, including the registration and every
        // screen built later, runs with this profile current.
        DeviceProfile::setCurrent(DeviceProfile::preset(GetParam().device));
        AppStartup::registerComponents();
        PBAppearance::appearance().setSchemeWithId(GetParam().scheme);
        // The rating key is stored before any audiogram screen is built.
        Utils::checkIfFirstTimeAndPutKeyIfSo(QString::fromLatin1(HTResultAudiogramViewController::kRatingKey));
        // Two results are stored, so itemAtIndex(1), read by the audiogram test, has an entry and
        // the history screen has more than one result to list.
        storeResult(resultWithGains(-62, -64));
        storeResult(resultWithGains(-28, -52));
    }

    void show(ViewController* screen)
    {
        // Assigning to the unique_ptr destroys the window shown before it, so the fixture holds at
        // most one window at a time.
        window = showInNavigation(screen);
        TestSupport::spin(150);
    }

    void save(const QString& what)
    {
        // Only the device has its spaces removed, on a copy since the parameter is const; e.g.
        // save("history") in the whiteScheme, iPhone SE run writes
        // hearing-history-whiteScheme-iPhoneSE.png.
        const QString name = QStringLiteral("hearing-%1-%2-%3.png").arg(what, GetParam().scheme, QString(GetParam().device).remove(' '));
        // A failed save ends only this helper, since gtest's ASSERT returns from the function it
        // is in; the test goes on with the failure recorded.
        ASSERT_TRUE(window->grab().save(ScreenTestSupport::grabPath(name)));
    }

    // The window shown last; save reads it, so show or the test itself must set it first.
    std::unique_ptr<Window> window;
};

}  // namespace

TEST_P(ResultScreensLook, AudiogramAndHistory)
{
    auto* audiogram = new HTResultAudiogramViewController();
    audiogram->setResults(HearingTestsDataManager::sharedInstance().itemAtIndex(1));
    show(audiogram);
    save("audiogram");
    // The second audiogram picture is grabbed after leftTap, so the pair shows the screen before
    // and after the tap.
    audiogram->leftTap();
    TestSupport::spin(50);
    save("audiogram-left");
    // The history screen gets a new window; this assignment destroys the audiogram's window.
    show(new TestingHistoryViewController());
    save("history");
}

TEST_P(ResultScreensLook, Dashboard)
{
    // Built from the storyboard's initial controller in a window of its own instead of through
    // show, and sized below to the current device's main screen.
    ViewController* stack = Storyboard::storyboardWithName("HearTest")->instantiateInitialViewController();
    ASSERT_NE(stack, nullptr);
    window = std::make_unique<Window>();
    window->resize(DeviceProfile::current().mainScreenBounds().toSize());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    TestSupport::spin(300);
    save("dashboard");
}

TEST_P(ResultScreensLook, Pages)
{
    show(new HearingLossLevelViewController());
    save("page-level");
    show(new YourBestEarViewController());
    save("page-best-ear");
    show(new HearingCompareToOthersViewController());
    save("page-compare");
}

TEST_P(ResultScreensLook, AfterTestSteps)
{
    // Ten scenes, each instantiated by its id from the same storyboard; the id also names its
    // picture, e.g. hearing-<scene>-default-iPhone12.png.
    for (const char* scene : {HearingResultScenes::kBetweenEars, HearingResultScenes::kTestFinished,
                              HearingResultScenes::kDemographicData, HearingResultScenes::kYourDateOfBirth,
                              HearingResultScenes::kYourGender, HearingResultScenes::kPushNotification,
                              HearingResultScenes::kExportToHealthApp, HearingResultScenes::kImproveSound,
                              HearingResultScenes::kImproveHeadphonesSound, HearingResultScenes::kImproveSoundOpenSettings}) {
        ViewController* screen = Storyboard::storyboardWithName("HearTest")->instantiateViewControllerWithIdentifier(scene);
        // This ASSERT ends the whole test at the first id the storyboard can't build and names
        // that id; the scenes after it get no picture.
        ASSERT_NE(screen, nullptr) << scene;
        show(screen);
        save(QString::fromLatin1(scene));
    }
}

// Two schemes times two devices gives four runs of each test. The name lambda drops spaces and
// dots because gtest only takes letters, digits and underscores in names: "default" with "iPhone
// 12" becomes default_iPhone12.
INSTANTIATE_TEST_SUITE_P(SchemesAndDevices, ResultScreensLook,
                         testing::Values(ResultLook{"default", "iPhone 12"}, ResultLook{"whiteScheme", "iPhone 12"},
                                         ResultLook{"default", "iPhone SE"}, ResultLook{"whiteScheme", "iPhone SE"}),
                         [](const testing::TestParamInfo<ResultLook>& info) {
                             return QString(info.param.scheme + "_" + info.param.device).remove(' ').remove('.').toStdString();
                         });
