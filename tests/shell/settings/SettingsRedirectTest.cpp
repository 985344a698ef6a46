// The ways to settings: the alert that offers the application's settings screen, and the
// desktop's sound settings (stand-in programs on PATH), which fall back to that screen.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "shell/FeatureScreens.h"
#include "shell/SettingsRedirect.h"
#include "support/FakeLaunchers.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace {

/// A phone-sized window whose navigation stack holds one plain screen, with the settings scene
/// standing for a plain screen named "settings screen", so a test sees when the app's settings open.
struct SettingsSceneWindow {
    SettingsSceneWindow()
    {
        FeatureScreens::registerScene(FeatureScreens::kSettings, [] {
            auto* settings = new ViewController;
            settings->setObjectName(QStringLiteral("settings screen"));
            return settings;
        });
        window.resize(390, 844);
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
    }
    /// Waits until the settings screen is on top of the stack.
    bool waitForSettingsScreen() const
    {
        return TestSupport::waitUntil([this] {
            return stack->topViewController() && stack->topViewController()->objectName() == QLatin1String("settings screen");
        });
    }

    Window window;
    ViewController* screen = new ViewController;
    NavigationController* stack = new NavigationController(screen);
};

}  // namespace

TEST(SettingsRedirect, TheSettingsAlertIsTheAppsOwnAlertAndItsSettingsButtonOpensTheSettingsScreen)
{
    SettingsSceneWindow shown;
    ViewController* screen = shown.screen;
    const int windowsBefore = int(QApplication::topLevelWidgets().size());

    SettingsRedirect::sendUserToAppSettingsWithText(QStringLiteral("Allow camera access in Settings"), screen);
    auto* alert = qobject_cast<AlertController*>(screen->presentedViewController());
    ASSERT_NE(alert, nullptr) << "presented on the screen as the app's alert";
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore) << "no separate dialog window";
    EXPECT_EQ(alert->title(), QStringLiteral("Allow camera access in Settings"));
    ASSERT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions().at(0).title, QStringLiteral("Ok"));
    EXPECT_EQ(alert->actions().at(1).title, QStringLiteral("Settings"));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(shown.window));
    alert->buttonForAction(1)->click();
    ASSERT_TRUE(shown.waitForSettingsScreen()) << "the settings screen is pushed";
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST(SettingsRedirect, TheSoundSettingsOpenWithTheFirstSettingsProgramTheDesktopHas)
{
    struct Case {
        QStringList installed;
        QStringList expected;  ///< the program started and its arguments
    };
    const Case cases[] = {
        {{"pavucontrol", "gnome-control-center", "systemsettings"}, {"pavucontrol", "--tab=4"}},
        {{"gnome-control-center", "systemsettings"}, {"gnome-control-center", "sound"}},
        {{"systemsettings"}, {"systemsettings", "kcm_pulseaudio"}},
        {{"systemsettings5"}, {"systemsettings5", "kcm_pulseaudio"}},
    };
    for (const Case& c : cases) {
        const FakeLaunchersOnPath launchers(c.installed.join('+'), c.installed);
        SettingsRedirect::openSoundSettings();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !launchers.launched(c.expected.first()).isEmpty(); }))
            << c.installed.join(',').toStdString();
        EXPECT_EQ(launchers.launched(c.expected.first()), c.expected);
        for (const QString& other : c.installed.mid(1))
            EXPECT_TRUE(launchers.launched(other).isEmpty()) << "only the first is started: " << other.toStdString();
    }
}

TEST(SettingsRedirect, WithoutASoundSettingsProgramTheAppsSettingsScreenOpens)
{
    SettingsSceneWindow shown;
    const FakeLaunchersOnPath nothingInstalled(QStringLiteral("empty"), {});
    SettingsRedirect::openSoundSettings();
    EXPECT_TRUE(shown.waitForSettingsScreen());
}
