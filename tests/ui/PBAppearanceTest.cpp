/*
 * Tests PBAppearance's colour-scheme handling: applying the stored scheme at startup, the white
 * and dark theme switches, and how the registered window and its alerts follow the scheme.
 * countSchemeNotifications wraps an action with a temporary observer to count
 * kColorSchemeDidChanged posts. The tests share PBAppearance::appearance(),
 * UserDefaults::standard() and the default NotificationCenter, and nothing here resets them
 * between tests. As a result, a scheme or stored key left by one test is visible to the next.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/AlertController.h"
#include "platform/views/ViewController.h"
#include "ui/PBAppearance.h"

namespace {

// Returns how many scheme-change notifications the action posts synchronously.
int countSchemeNotifications(const std::function<void()>& action)
{
    int posts = 0;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto token = center.addObserver(nullptr, PBAppearance::kColorSchemeDidChanged,
                                          [&](const Notification&) { ++posts; });
    action();
    // The observer must be removed before returning because its lambda holds a reference to the
    // local posts counter.
    center.removeObserver(token);
    return posts;
}

// An invalid stored value means nothing is written, which models a fresh install. The other fields
// are the scheme id, default flag and status-bar style expected afterwards.
struct StartupCase {
    const char* name;
    QVariant stored;
    QString expectedScheme;
    bool isDefault;
    PBAppearance::StatusBarStyle statusBar;
};

class StoredSchemeAtStartup : public testing::TestWithParam<StartupCase> {};

TEST_P(StoredSchemeAtStartup, AppliesTheStoredSchemeOrTheDefault)
{
    const StartupCase c = GetParam();
    if (c.stored.isValid())
        UserDefaults::standard().setObject(c.stored, PBAppearance::kColorSchemeKey);
    const int posts = countSchemeNotifications([] { PBAppearance::applyStoredScheme(); });
    const PBAppearance& appearance = PBAppearance::appearance();
    // Exactly one post is expected even when nothing was stored and the default is applied.
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(appearance.currentSchemeId(), c.expectedScheme);
    EXPECT_EQ(appearance.isDefaultScheme(), c.isDefault);
    EXPECT_EQ(appearance.preferredStatusBarStyle(), c.statusBar);
    // Only "whiteScheme" maps to Light. Every other id, including "default" and the unknown
    // "sepia", expects Dark.
    const InterfaceStyle style = c.expectedScheme == "whiteScheme" ? InterfaceStyle::Light : InterfaceStyle::Dark;
    EXPECT_EQ(appearance.interfaceStyle(), style);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSchemeAtStartup,
    testing::Values(StartupCase{"NewInstall", QVariant(), "default", true, PBAppearance::StatusBarStyleLightContent},
                    StartupCase{"EmptyString", QString(""), "default", true, PBAppearance::StatusBarStyleLightContent},
                    StartupCase{"White", QString("whiteScheme"), "whiteScheme", false, PBAppearance::StatusBarStyleDefault},
                    // An unknown identifier is applied as it is: dark window, but not the default.
                    StartupCase{"Unknown", QString("sepia"), "sepia", false, PBAppearance::StatusBarStyleDefault}),
    [](const auto& info) { return std::string(info.param.name); });

// The second setupWhiteTheme call repeats the current scheme and must still post once.
TEST(PBAppearance, ThemeSwitchesStoreTheChoiceAndPostEvenWhenUnchanged)
{
    EXPECT_EQ(countSchemeNotifications([] { PBAppearance::setupWhiteTheme(); }), 1);
    EXPECT_EQ(UserDefaults::standard().stringForKey(PBAppearance::kColorSchemeKey), "whiteScheme");
    EXPECT_EQ(countSchemeNotifications([] { PBAppearance::setupWhiteTheme(); }), 1);
    PBAppearance::setupDarkTheme();
    EXPECT_EQ(UserDefaults::standard().stringForKey(PBAppearance::kColorSchemeKey), "default");
    EXPECT_TRUE(PBAppearance::appearance().isDefaultScheme());
}

// Unlike setupWhiteTheme, setSchemeWithId switches the scheme without writing kColorSchemeKey.
TEST(PBAppearance, SetSchemeWithIdStoresNothing)
{
    PBAppearance::appearance().setSchemeWithId("whiteScheme");
    EXPECT_FALSE(UserDefaults::standard().hasStoredValue(PBAppearance::kColorSchemeKey));
}

}  // namespace

namespace {

TEST(PBAppearance, TheApplicationWindowAndItsAlertsFollowTheScheme)
{
    auto window = std::make_unique<Window>();
    window->resize(390, 844);
    auto* root = new ViewController;
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Registering the window is what lets scheme changes set its overrideUserInterfaceStyle below.
    PBAppearance::appearance().setApplicationWindow(window.get());

    PBAppearance::setupWhiteTheme();
    EXPECT_EQ(window->overrideUserInterfaceStyle(), UserInterfaceStyle::Light);
    auto* alert = new AlertController("Microphone access", "Allow the microphone.", AlertController::Style::Alert);
    alert->addAction({"Ok", AlertAction::Style::Cancel, {}});
    root->presentViewController(alert, false);
    // Point (66, 440) in the 390×844 window is expected to fall on the alert card. A lightness
    // above 128 of 255 counts as a light card.
    EXPECT_GT(window->grab().toImage().pixelColor(66, 440).lightness(), 128) << "light alert card";
    alert->dismissViewControllerAnimated(false);

    PBAppearance::setupDarkTheme();
    EXPECT_EQ(window->overrideUserInterfaceStyle(), UserInterfaceStyle::Dark);

    // The window is destroyed while still registered. The scheme switch that follows must still
    // succeed and update currentSchemeId.
    window.reset();
    PBAppearance::appearance().setSchemeWithId(PBAppearance::kWhiteSchemeId);  // a gone window is skipped
    EXPECT_EQ(PBAppearance::appearance().currentSchemeId(), PBAppearance::kWhiteSchemeId);
}

}  // namespace
