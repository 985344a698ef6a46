// The analyser screen's share of the microphone profiles: it applies the default profile after
// loading, and its current-input plank names the applied input and opens the profiles list.
#include <gtest/gtest.h>

#include <QTest>

#include "ProfileTestSupport.h"
#include "startup/AppStartup.h"
#include "platform/device/DeviceProfile.h"
#include "shell/DeviceWindow.h"
#include "services/StoredSettingDefaults.h"
#include "shell/snmAppDelegate.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "profiles/CurrentInputTypePlankView.h"
#include "profiles/InputProfilesTableViewController.h"
#include "profiles/NewInputOffer.h"
#include "spectrum/SpectrumScenes.h"
#include "spectrum/ViewControllerSpectrum.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace {

using namespace ProfileTestSupport;

/// The analyser's side-menu container at the root of a navigation stack in a landscape window,
/// over the scripted phone microphone and headset.
class AnalyserProfileHooks : public ServiceTest {
protected:
    void SetUp() override
    {
        DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPhone 12")).turnedToLandscape(true));
        StoredSettingDefaults::applyAtLaunch(UserDefaults::standard(), DeviceProfile::current());
        AppStartup::registerComponents();
        ServiceTest::SetUp();  // the scripted routes replace the real server's
        routes->inputs = {Ports::phoneMicrophone()};
        ViewController* container =
            Storyboard::storyboardWithName(QString::fromLatin1(SpectrumScenes::kStoryboard))->instantiateInitialViewController();
        ASSERT_NE(container, nullptr);
        navigation = new NavigationController(container);
        DeviceWindow::bind(&window);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        analyser = qobject_cast<ViewControllerSpectrum*>(snmAppDelegate::sharedDelegate().analyzerVC());
        ASSERT_NE(analyser, nullptr);
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    }

    Window window;
    NavigationController* navigation = nullptr;
    ViewControllerSpectrum* analyser = nullptr;
};

TEST_F(AnalyserProfileHooks, TheDefaultProfileIsAppliedAndThePlankNamesItsInputAndOpensTheList)
{
    ASSERT_NE(analyser->vInputPlank(), nullptr);
    auto* plank = qobject_cast<CurrentInputTypePlankView*>(analyser->vInputPlank()->plankView());
    ASSERT_NE(plank, nullptr);
    EXPECT_TRUE(plank->isHidden()) << "hidden until a profile is applied";
    analyser->switchToFFTMode();
    EXPECT_TRUE(plank->isHidden()) << "entering a mode shows no empty plank";

    ASSERT_TRUE(TestSupport::waitUntil([&] { return service().selectedProfileId().has_value(); },
                                       NewInputOffer::kDefaultProfileDelayMs + 8000));
    EXPECT_EQ(service().selectedProfileId(), service().defaultConnectedProfile()->profileId());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return plank->isVisible(); }));
    EXPECT_EQ(plank->title(), "FRONT");

    // Right-aligned under the maximise button, 28 high, at most half the screen wide.
    const QRect maximizer = analyser->btnMaximizer()->geometry();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return plank->geometry().right() == maximizer.right(); }));
    EXPECT_EQ(plank->geometry().top(), maximizer.bottom() + 1 + 8);
    EXPECT_EQ(plank->height(), 28);
    EXPECT_LE(plank->width(), analyser->view()->width() / 2);
    EXPECT_GT(plank->width(), 28) << "wide enough for its title";
    EXPECT_TRUE(window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("profiles-analyser-plank.png"))));

    // The spectrograph hides it with the maximise button it hangs under; the other modes bring it back.
    analyser->switchToSpectrographMode();
    EXPECT_TRUE(plank->isHidden());
    EXPECT_TRUE(analyser->btnMaximizer()->isHidden());
    service().enableProfile(service().defaultConnectedProfile(), QStringLiteral("test"));
    TestSupport::spin(100);  // the change notification is delivered on the main queue
    EXPECT_TRUE(plank->isHidden()) << "a profile change does not bring the plank back over the spectrograph";
    analyser->switchToOctaveMode();
    EXPECT_TRUE(plank->isVisible());
    analyser->switchToSpectrographMode();
    analyser->switchToFFTMode();
    EXPECT_TRUE(plank->isVisible());
    EXPECT_EQ(plank->title(), "FRONT");

    QTest::mouseClick(plank, Qt::LeftButton);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    EXPECT_TRUE(qobject_cast<InputProfilesTableViewController*>(navigation->topViewController()));
}

}  // namespace
