// Every onboarding step rendered offscreen on two devices in both colour schemes, saved as PNGs
// for a look (under /tmp/shots-i21 and the test program's grabs folder).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>

#include <memory>

#include "app/AppStartup.h"
#include "app/DeviceProfile.h"
#include "app/DeviceWindow.h"
#include "onboarding/OnboardingRouters.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"

namespace {

struct GrabbedScene {
    const char* storyboard;
    const char* identifier;
};

using namespace OnboardingSceneNames;

const GrabbedScene kGrabbedScenes[] = {
    {kOnboardingSteps, kWelcome},
    {kOnboardingSteps, kPrivacyPolicy},
    {kOnboardingSteps, kWhyYouNeedApp},
    {kNewOnboarding, kRequestMicrophonePermission},
    {kNewOnboarding, kRequestNotificationPermission},
    {kProfilesOnboarding, kProfilesInitial},
    {kProfilesOnboarding, kProfilesHeadphones},
    {kProfilesOnboarding, kProfilesAirpods},
    {kProfilesOnboarding, kProfilesOther},
};

class OnboardingStepGrabs : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { AppStartup::registerComponents(); }
    void TearDown() override { PBAppearance::appearance().setSchemeWithId(QStringLiteral("default")); }
};

TEST_P(OnboardingStepGrabs, EveryStepRendersOnTheDeviceInBothSchemes)
{
    const QString device = QString::fromLatin1(GetParam());
    DeviceProfile::setCurrent(DeviceProfile::preset(device));
    const QString folder = QStringLiteral("/tmp/shots-i21");
    QDir().mkpath(folder);
    for (const char* scheme : {"default", "whiteScheme"}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        for (const GrabbedScene& scene : kGrabbedScenes) {
            SCOPED_TRACE(scene.identifier);
            Window window;
            DeviceWindow::bind(&window);
            ViewController* screen = Storyboard::storyboardWithName(QString::fromLatin1(scene.storyboard))
                                         ->instantiateViewControllerWithIdentifier(QString::fromLatin1(scene.identifier));
            ASSERT_NE(screen, nullptr);
            window.setRootViewController(screen);
            window.makeKeyAndVisible();
            ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
            TestSupport::spin(150);  // one frame of the animations
            const QImage image = window.grab().toImage();
            ASSERT_FALSE(image.isNull());
            const QString name = QStringLiteral("%1-%2-%3.png")
                                     .arg(QString::fromLatin1(scene.identifier), device.simplified().replace(QLatin1Char(' '), QLatin1Char('_')),
                                          QString::fromLatin1(scheme));
            EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name));
            image.save(ScreenTestSupport::grabPath(name));
            // Nothing the user must read or press falls outside the screen or is squeezed away.
            for (QWidget* part : screen->view()->findChildren<QWidget*>()) {
                auto* label = qobject_cast<Label*>(part);
                if (!part->isVisibleTo(screen->view()) || !(label || qobject_cast<QAbstractButton*>(part))
                    || (label && label->text().isEmpty()))
                    continue;
                const QRect onScreen(part->mapTo(&window, QPoint(0, 0)), part->size());
                EXPECT_TRUE(window.rect().contains(onScreen)) << part->metaObject()->className() << " at " << onScreen.x()
                                                              << "," << onScreen.y() << " " << onScreen.width() << "x"
                                                              << onScreen.height();
                EXPECT_GT(onScreen.height(), 0) << part->metaObject()->className();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, OnboardingStepGrabs, ::testing::Values("iPhone 12", "iPhone SE"));

}  // namespace
