// Every onboarding step rendered offscreen on two devices in both colour schemes, saved as PNGs
// for a look (in the test program's grabs folder).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>

#include <memory>

#include "startup/AppStartup.h"
#include "support/AppTestSupport.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Localization.h"
#include "platform/web/WebView.h"
#include "services/Localised.h"
#include "shell/LocalPageViewController.h"
#include "shell/DeviceWindow.h"
#include "onboarding/OnboardingRouters.h"
#include "onboarding/PrivacyPolicyViewController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "support/ColorContrast.h"
#include "support/ScreenTestSupport.h"
#include "platform/views/KeyboardActivation.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"

namespace {

// A storyboard name and a scene identifier, which is all Storyboard needs to build a step.
struct GrabbedScene {
    const char* storyboard;
    const char* identifier;
};

using namespace OnboardingSceneNames;

// The steps that render with the default settings. The long-read steps are kept apart because they
// need a remote configuration applied first.
const GrabbedScene kGrabbedScenes[] = {
    {kOnboardingSteps, kWelcome},
    {kOnboardingSteps, kPrivacyPolicy},
    {kOnboardingSteps, kWhyYouNeedApp},
    {kOnboardingSteps, kAppHasTwoModes},
    {kOnboardingSteps, kSelectAppIcon},
    {kOnboardingSteps, kSelectNewYearIcon},
    {kOnboardingSteps, kSelectGauge},
    {kOnboardingSteps, kLoudOnWatch},
    {kOnboardingSteps, kLoudOnWatchExplain},
    {kNewOnboarding, kRequestMicrophonePermission},
    {kNewOnboarding, kRequestNotificationPermission},
    {kProfilesOnboarding, kProfilesInitial},
    {kProfilesOnboarding, kProfilesHeadphones},
    {kProfilesOnboarding, kProfilesAirpods},
    {kProfilesOnboarding, kProfilesOther},
};

/// The steps whose content comes with the remote configuration (the article topics) or that
/// scroll (the placebo long read).
const GrabbedScene kLongReadScenes[] = {
    {kOnboardingSteps, kBlogPostsTableView},
    {kOnboardingSteps, kPlacebo},
};

/// True when `part` sits on a scrolling page, where it may lie below the fold.
bool isOnScrollingPage(QWidget* part)
{
    // Walks the parent chain up to the top. Any QScrollArea ancestor counts, so a part inside one
    // is exempt from the on-screen check even when it is already in view.
    for (QWidget* parent = part->parentWidget(); parent; parent = parent->parentWidget())
        if (qobject_cast<QScrollArea*>(parent))
            return true;
    return false;
}

// The parameter is a device preset name. TearDown puts the default scheme back, so a test that
// stops in whiteScheme does not leave it to the next test.
class OnboardingStepGrabs : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { AppStartup::registerComponents(); }
    void TearDown() override { PBAppearance::appearance().setSchemeWithId(QStringLiteral("default")); }
};

/// Renders `scenes` on `device` in both schemes and checks that what must be read or pressed
/// lies on the screen.
template <std::size_t N>
void grabScenes(const GrabbedScene (&scenes)[N], const QString& device, const QString& language = QString())
{
    // The device profile is set once here and stays set for the rest of the test.
    DeviceProfile::setCurrent(DeviceProfile::preset(device));
    for (const char* scheme : {"default", "whiteScheme"}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        for (const GrabbedScene& scene : scenes) {
            SCOPED_TRACE(scene.identifier);
            // Each scene gets a fresh stack-allocated window, destroyed at the end of its
            // iteration together with its screen.
            Window window;
            DeviceWindow::bind(&window);
            ViewController* screen = Storyboard::storyboardWithName(QString::fromLatin1(scene.storyboard))
                                         ->instantiateViewControllerWithIdentifier(QString::fromLatin1(scene.identifier));
            ASSERT_NE(screen, nullptr);
            window.setRootViewController(screen);
            window.makeKeyAndVisible();
            ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
            // The grab is taken 150 ms after the transitions end, so screens that animate in show
            // one frame of motion.
            TestSupport::spin(150);  // one frame of the animations
            const QImage image = window.grab().toImage();
            ASSERT_FALSE(image.isNull());
            // For example, a grab in language "zh-CN" on "iPhone SE" in whiteScheme is named
            // "<identifier>-zh-CN-iPhone_SE-whiteScheme.png". simplified() collapses runs of
            // spaces before they become underscores.
            const QString name = QStringLiteral("%1%2-%3-%4.png")
                                     .arg(QString::fromLatin1(scene.identifier), language.isEmpty() ? QString() : QLatin1Char('-') + language,
                                          device.simplified().replace(QLatin1Char(' '), QLatin1Char('_')), QString::fromLatin1(scheme));
            // EXPECT rather than ASSERT, so a failed save is reported but the layout checks below
            // still run.
            EXPECT_TRUE(image.save(ScreenTestSupport::grabPath(name)));
            // Nothing the user must read or press falls outside the screen or is squeezed away.
            for (QWidget* part : screen->view()->findChildren<QWidget*>()) {
                auto* label = qobject_cast<Label*>(part);
                // Only what is visible relative to the screen's view and is a button or a Label
                // with text is checked. Empty labels, hidden parts and layout containers are
                // skipped.
                if (!part->isVisibleTo(screen->view()) || !(label || qobject_cast<QAbstractButton*>(part))
                    || (label && label->text().isEmpty()))
                    continue;
                // The part's top-left corner is mapped into window coordinates, and the whole
                // rectangle must lie inside the window. A zero height counts as squeezed away even
                // when its position is on screen.
                const QRect onScreen(part->mapTo(&window, QPoint(0, 0)), part->size());
                EXPECT_TRUE(isOnScrollingPage(part) || window.rect().contains(onScreen))
                    << part->metaObject()->className() << " at " << onScreen.x() << "," << onScreen.y() << " "
                    << onScreen.width() << "x" << onScreen.height();
                EXPECT_GT(onScreen.height(), 0) << part->metaObject()->className();
            }
        }
    }
}

TEST_P(OnboardingStepGrabs, EveryStepRendersOnTheDeviceInBothSchemes)
{
    grabScenes(kGrabbedScenes, QString::fromLatin1(GetParam()));
}

TEST_P(OnboardingStepGrabs, TheLongReadStepsRenderOnTheDeviceInBothSchemes)
{
    // Five topics, more than the single topic used in the queue tests, so the topics step has a
    // longer list to lay out.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"blog_posts_segmentation_json":
        "[{\"title\": \"Noise at work\"}, {\"title\": \"Sleep and noise\"}, {\"title\": \"Concerts and festivals\"}, {\"title\": \"Hearing health\"}, {\"title\": \"Quiet homes\"}]"})"));
    grabScenes(kLongReadScenes, QString::fromLatin1(GetParam()));
}

TEST_P(OnboardingStepGrabs, ThePrivacyStepAndThePolicyRenderInEveryLanguageInBothSchemes)
{
    // The scope guard clears the language override when the test leaves, including through a
    // failed ASSERT, so later tests run in the default language.
    const auto offLanguage = qScopeGuard([] { Localization::setLanguageOverride(QString()); });
    const GrabbedScene privacyStep[] = {{kOnboardingSteps, kPrivacyPolicy}};
    const QString device = QString::fromLatin1(GetParam());
    // For each language: the privacy step is grabbed in both schemes, its title and body are
    // checked for full height, and then the policy page is grabbed in both schemes.
    for (const char* language : {"en", "zh-CN"}) {
        SCOPED_TRACE(language);
        Localization::setLanguageOverride(QString::fromLatin1(language));
        grabScenes(privacyStep, device, QString::fromLatin1(language));
        {
            // The whole summary is laid out, none of it squeezed behind the buttons; where the
            // screen is too small for it, it scrolls.
            Window window;
            DeviceWindow::bind(&window);
            auto* step = qobject_cast<PrivacyPolicyViewController*>(
                Storyboard::storyboardWithName(QString::fromLatin1(kOnboardingSteps))->instantiateViewControllerWithIdentifier(QString::fromLatin1(kPrivacyPolicy)));
            ASSERT_NE(step, nullptr);
            window.setRootViewController(step);
            window.makeKeyAndVisible();
            ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
            for (Label* text : {step->lblTitle(), step->lblBody()}) {
                // A label at least as tall as its size hint has room for all its text. The message
                // names the label by the first 30 characters of its text.
                EXPECT_GE(text->height(), text->sizeHint().height()) << text->text().left(30).toStdString();
                const QRect onScreen(text->mapTo(&window, QPoint(0, 0)), text->size());
                EXPECT_TRUE(isOnScrollingPage(text) || window.rect().contains(onScreen));
            }
        }
        for (const char* scheme : {"default", "whiteScheme"}) {
            SCOPED_TRACE(scheme);
            PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
            Window window;
            DeviceWindow::bind(&window);
            // The page address is the localised value of "privacyPolicyURL", so each language
            // loads its own page. The wait below covers text that arrives after the transition has
            // ended.
            auto* policy = new LocalPageViewController(QUrl(localised(QStringLiteral("privacyPolicyURL"))));
            window.setRootViewController(policy);
            window.makeKeyAndVisible();
            ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !policy->webView()->toPlainText().isEmpty(); }));
            const QImage image = window.grab().toImage();
            EXPECT_TRUE(image.save(ScreenTestSupport::grabPath(
                QStringLiteral("privacy-policy-page-%1-%2-%3.png")
                    .arg(QString::fromLatin1(language), device.simplified().replace(QLatin1Char(' '), QLatin1Char('_')), QString::fromLatin1(scheme)))));
            // The page is the language's own, and its Done button and text lie on the screen.
            EXPECT_TRUE(policy->webView()->toPlainText().startsWith(localised(QStringLiteral("Privacy policy"))))
                << policy->webView()->toPlainText().left(40).toStdString();
            // Unlike the step checks, neither the Done button nor the web view gets the scrolling
            // exemption.
            for (QWidget* part : {static_cast<QWidget*>(policy->doneButton()), static_cast<QWidget*>(policy->webView())}) {
                const QRect onScreen(part->mapTo(&window, QPoint(0, 0)), part->size());
                EXPECT_TRUE(window.rect().contains(onScreen)) << part->metaObject()->className();
                EXPECT_GT(onScreen.height(), 0) << part->metaObject()->className();
            }
        }
    }
}

/// The largest contrast between `focused` and `plain` along the edge band of `area`, where a
/// focus ring is drawn.
static double strongestChangeAlongTheEdge(const QImage& focused, const QImage& plain, const QRect& logicalArea)
{
    // The grabs are in device pixels, so the logical rectangle is scaled and rounded. At ratio 3,
    // a 60×60 control at (10, 20) becomes 180×180 at (30, 60).
    const qreal scale = focused.devicePixelRatio();
    const QRect area(QPoint(qRound(logicalArea.x() * scale), qRound(logicalArea.y() * scale)),
                     QSize(qRound(logicalArea.width() * scale), qRound(logicalArea.height() * scale)));
    // Starts at 1, the ratio of two equal colours, so an area whose edge band did not change
    // returns 1.
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // The band is 6 device pixels wide on each side inside the area. Pixels that fall
            // outside either image are skipped.
            const bool onEdge = x - area.left() < 6 || area.right() - x < 6 || y - area.top() < 6 || area.bottom() - y < 6;
            if (onEdge && focused.valid(x, y) && plain.valid(x, y))
                strongest = std::max(strongest, ColorContrast::ratio(focused.pixelColor(x, y), plain.pixelColor(x, y)));
        }
    return strongest;
}

TEST_P(OnboardingStepGrabs, TheKeyboardFocusIsVisibleOnEveryKindOfControlInBothSchemes)
{
    DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam())));
    const GrabbedScene scenes[] = {
        {kOnboardingSteps, kPrivacyPolicy}, {kOnboardingSteps, kWhyYouNeedApp}, {kOnboardingSteps, kSelectAppIcon},
        {kOnboardingSteps, kSelectGauge}};
    for (const char* scheme : {"default", "whiteScheme"}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        for (const GrabbedScene& scene : scenes) {
            SCOPED_TRACE(std::string(scene.identifier) + " " + scheme);
            Window window;
            DeviceWindow::bind(&window);
            ViewController* screen = Storyboard::storyboardWithName(QString::fromLatin1(scene.storyboard))
                                         ->instantiateViewControllerWithIdentifier(QString::fromLatin1(scene.identifier));
            ASSERT_NE(screen, nullptr);
            window.setRootViewController(screen);
            window.makeKeyAndVisible();
            // The window is activated and awaited so that the Tab key press reaches it and
            // keyboard focus can land on a control.
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
            // A single Tab must reach a control whose focus ring is shown.
            QTest::keyClick(&window, Qt::Key_Tab);
            QWidget* control = QApplication::focusWidget();
            ASSERT_NE(control, nullptr) << "Tab reaches a control";
            ASSERT_TRUE(KeyboardActivation::isFocusRingShown(control)) << control->metaObject()->className();
            const QImage focused = window.grab().toImage();
            // The second grab differs from the first only by the focus, so any contrast found
            // along the edge comes from the ring.
            control->clearFocus();
            const QImage plain = window.grab().toImage();
            const QRect area(control->mapTo(&window, QPoint(0, 0)), control->size());
            // The ring must reach a contrast ratio of at least 3.0 against the unfocused pixels
            // somewhere along the edge band.
            EXPECT_GE(strongestChangeAlongTheEdge(focused, plain, area), 3.0) << "the ring stands out from what it covers";
            // The result of this save is not checked. Spaces in the device name become underscores
            // without simplified().
            focused.save(ScreenTestSupport::grabPath(QStringLiteral("%1-focus-%2-%3.png")
                                                         .arg(QString::fromLatin1(scene.identifier),
                                                              QString::fromLatin1(GetParam()).replace(QLatin1Char(' '), QLatin1Char('_')),
                                                              QString::fromLatin1(scheme))));
        }
    }
}

// Every TEST_P above runs once for each of the two device presets.
INSTANTIATE_TEST_SUITE_P(Devices, OnboardingStepGrabs, ::testing::Values("iPhone 12", "iPhone SE"));

}  // namespace
