// The icon chooser and the watch steps as widgets: preselection, confirming, the stored
// choice and window icon, the watch step's layout table, continue and skip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>

#include <memory>

#include "services/Constants.h"
#include "shell/AlternateAppIcons.h"
#include "startup/AppStartup.h"
#include "support/AppTestSupport.h"
#include "services/DesktopEntry.h"
#include "platform/device/DeviceProfile.h"
#include "services/Localised.h"
#include "onboarding/ChooseAppIconViewController.h"
#include "onboarding/LoudOnWatchViewController.h"
#include "onboarding/OnboardingRouters.h"
#include "platform/application/Application.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

#include "FlowOwner.h"

namespace {

using namespace OnboardingSceneNames;

// Runs the icon and watch steps through OnboardingFlowTest, whose startStepsFlow, owner and window
// the tests use, and adds a typed look-up of the screen a router shows.
class IconAndWatchStepsTest : public OnboardingFlowTest {
protected:
    void TearDown() override
    {
        OnboardingFlowTest::TearDown();
        // Runs after the base teardown and clears the shared application's alternate icon, so a
        // name set in one test neither changes the icon nor shapes the chooser's preselection in
        // the next.
        Application::shared().setAlternateIconName({});
    }

    template <class T>
    T* shown(const BaseAppOnboardingRouter& router) const
    {
        // dynamic_cast yields nullptr when the router's last known screen is of another class,
        // which callers can assert on before using the result.
        return dynamic_cast<T*>(router.lastKnownViewController());
    }
};

TEST_F(IconAndWatchStepsTest, AFirstVisitPreselectsNothingAndConfirmingSwitchesAndStoresTheIcon)
{
    const auto router = startStepsFlow({QString::fromLatin1(kSelectAppIcon)});
    auto* chooser = shown<ChooseAppIconViewController>(*router);
    ASSERT_NE(chooser, nullptr);
    // With nothing checked, the continue button is both disabled and dimmed to alpha 0.6; these
    // are separate states, so both are checked.
    EXPECT_FALSE(chooser->btnContinue()->isEnabled());
    EXPECT_DOUBLE_EQ(ViewTools::alpha(chooser->btnContinue()), 0.6);
    for (const auto& option : chooser->options())
        EXPECT_FALSE(chooser->isChecked(option.iconName));
    EXPECT_EQ(chooser->lblChangeLater()->text(), localised(QStringLiteral("select_app_icon.change_later")));

    chooser->selectIcon(QStringLiteral("vibrancyIcon"));
    EXPECT_TRUE(chooser->isChecked(QStringLiteral("vibrancyIcon")));
    // Checking an icon leaves the empty name unchecked; the empty name stands for the primary
    // icon, as the next test's preselection shows.
    EXPECT_FALSE(chooser->isChecked(QString()));
    EXPECT_TRUE(chooser->btnContinue()->isEnabled());
    chooser->btnContinue()->click();
    EXPECT_EQ(Application::shared().alternateIconName(), QStringLiteral("vibrancyIcon"));
    // The flow owner's finishedCount is already 1 once the click returns, with no wait for a
    // transition.
    EXPECT_EQ(owner->finishedCount, 1) << "the router goes on";
    // Confirming sets two flags: that an icon was chosen, which the next test shows changes the
    // preselection, and that the icons step was shown.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(Constants::UserDefaults::appIconSelected)));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(Constants::UserDefaults::iconsAndGaugesWasShown)));

    // The next start shows the chosen icon again.
    Application::shared().setAlternateIconName({});
    // The live icon was just cleared, so the name checked below can only come from what confirming
    // stored and restoreStoredIcon reads back after the relaunch.
    AppTestSupport::relaunch();
    AlternateAppIcons::restoreStoredIcon();
    EXPECT_EQ(Application::shared().alternateIconName(), QStringLiteral("vibrancyIcon"));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST_F(IconAndWatchStepsTest, AnIconTheChooserDoesNotOfferPreselectsThePrimaryIconAfterAnEarlierChoice)
{
    // The chosen flag marks an earlier visit; without it the chooser checks nothing, as the first
    // test shows.
    UserDefaults::standard().setBool(true, QString::fromLatin1(Constants::UserDefaults::appIconSelected));
    // The name is set on the application directly, so the chooser opens on a current icon it has
    // no option for and falls back to checking the empty name.
    Application::shared().setAlternateIconName(QStringLiteral("newYearIcon"));
    const auto router = startStepsFlow({QString::fromLatin1(kSelectAppIcon)});
    auto* chooser = shown<ChooseAppIconViewController>(*router);
    EXPECT_TRUE(chooser->isChecked(QString()));
    EXPECT_TRUE(chooser->btnContinue()->isEnabled());
    chooser->btnContinue()->click();
    EXPECT_EQ(Application::shared().alternateIconName(), QString()) << "confirming restores the primary icon";
}

namespace {

/// The value of `key` in the desktop entry, or nothing when the entry or the key is missing.
QString desktopEntryValue(const QString& key)
{
    // Returns the text after the first line that starts with key and '='. For example,
    // "Type=Application" with key "Type" gives mid(5) = "Application". The '=' must follow the key
    // at once, so "Icon" does not match a line such as "IconX=…".
    QFile entry(DesktopEntry::entryPath());
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return {};
}

}  // namespace

TEST_F(IconAndWatchStepsTest, TheDesktopEntryFollowsTheChoiceAndIsNotWrittenAtStart)
{
    // Deleting the entry first means its absence afterwards shows that restoring at start wrote
    // nothing.
    QFile::remove(DesktopEntry::entryPath());
    AlternateAppIcons::restoreStoredIcon();
    EXPECT_FALSE(QFile::exists(DesktopEntry::entryPath())) << "a start without a chosen icon writes no entry";

    const auto pictureOf = [](const QString& path) { return QImage(path); };
    QString lastIconPath;
    for (const QString& name : {QStringLiteral("vibrancyIcon"), QStringLiteral("updatedWaveIcon")}) {
        // Sets the icon through AlternateAppIcons directly, with no error callback, rather than
        // through the chooser.
        AlternateAppIcons::setAlternateIconName(name, {});
        lastIconPath = desktopEntryValue(QStringLiteral("Icon"));
        ASSERT_FALSE(lastIconPath.isEmpty()) << "an entry names the icon for " << name.toStdString();
        const QImage shown = pictureOf(lastIconPath);
        ASSERT_FALSE(shown.isNull()) << lastIconPath.toStdString();
        // Renders the chosen icon at the file's pixel size and converts it to the file's format,
        // so the comparison is pixel for pixel in one format.
        const QImage chosen = AlternateAppIcons::iconNamed(name).pixmap(shown.size()).toImage().convertToFormat(shown.format());
        EXPECT_EQ(shown, chosen) << "the entry shows " << name.toStdString();
    }
    EXPECT_EQ(desktopEntryValue(QStringLiteral("Name")), QStringLiteral("Sonarium"));
    EXPECT_EQ(desktopEntryValue(QStringLiteral("Type")), QStringLiteral("Application"));
    // Exec holds the running program's path escaped by execValue, whose rules the DesktopEntryExec
    // table checks.
    EXPECT_EQ(desktopEntryValue(QStringLiteral("Exec")), DesktopEntry::execValue(QCoreApplication::applicationFilePath()));

    // The next start leaves the entry as the choice made it.
    QFile::remove(DesktopEntry::entryPath());
    // updatedWaveIcon, stored by the loop's last pass, is still the choice, yet restoring at start
    // does not rewrite the deleted entry.
    AlternateAppIcons::restoreStoredIcon();
    EXPECT_FALSE(QFile::exists(DesktopEntry::entryPath()));

    AlternateAppIcons::setAlternateIconName(QStringLiteral("vibrancyIcon"), {});
    ASSERT_TRUE(QFile::exists(DesktopEntry::entryPath()));
    // The empty name returns to the primary icon; lastIconPath still holds the picture path the
    // entry named in the loop's last pass.
    AlternateAppIcons::setAlternateIconName(QString(), {});
    EXPECT_FALSE(QFile::exists(DesktopEntry::entryPath())) << "the primary icon again: the entry is gone";
    EXPECT_FALSE(QFile::exists(lastIconPath)) << "and so is the picture it named";
}

TEST(DesktopEntryExec, TheProgramPathIsEscapedAsTheEntryFormatAsks)
{
    struct Case {
        QString program;
        QString written;  // as it stands in the file
    };
    // The rows read as rules. A path with nothing special is written unchanged. Each % is doubled,
    // quoted or not, so 100% becomes 100%%. A space, a newline, or characters such as ; ( ) # ~ $
    // ` or a backslash put the whole path in double quotes. Inside the quotes, a double quote, $
    // and ` are each written after two backslashes, one backslash becomes four, and a newline
    // becomes the two characters backslash and n.
    const QList<Case> cases = {
        {"/usr/bin/sonarium", "/usr/bin/sonarium"},
        {"/opt/my apps/sonarium", R"("/opt/my apps/sonarium")"},
        {"/opt/100%/sonarium", "/opt/100%%/sonarium"},
        {"/opt/50% off/sonarium", R"("/opt/50%% off/sonarium")"},
        {"/opt/a;b(c)/sonarium", R"("/opt/a;b(c)/sonarium")"},
        {"/opt/a#b~c/sonarium", R"("/opt/a#b~c/sonarium")"},
        {R"(/opt/say "hi"/sonarium)", R"("/opt/say \\"hi\\"/sonarium")"},
        {"/opt/$HOME/`x`/sonarium", R"("/opt/\\$HOME/\\`x\\`/sonarium")"},
        {R"(/opt/a\b/sonarium)", R"("/opt/a\\\\b/sonarium")"},
        {"/opt/line\nbreak/sonarium", R"("/opt/line\nbreak/sonarium")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopEntry::execValue(c.program), c.written) << c.program.toStdString();
}

TEST_F(IconAndWatchStepsTest, TheMainWindowShowsTheChosenIconFromTheStartAndOnEveryChange)
{
    // Renders an icon at 64 x 64 in ARGB32, so the window's icon and the named icon compare by
    // pixels, whichever QIcon objects hold them.
    const auto imageOf = [](const QIcon& icon) { return icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32); };
    // The name is stored before the Window exists, so restoreStoredIcon applies it first and the
    // new window must show it from construction.
    UserDefaults::standard().setString(QStringLiteral("updatedWaveIcon"), QString::fromLatin1(AlternateAppIcons::kStoredNameKey));
    AlternateAppIcons::restoreStoredIcon();
    Window window;
    ASSERT_FALSE(window.windowIcon().isNull()) << "the window has an icon from the start";
    EXPECT_EQ(imageOf(window.windowIcon()), imageOf(AlternateAppIcons::iconNamed(QStringLiteral("updatedWaveIcon"))));
    // The window is not told of these changes; it must follow each one, including the empty name,
    // which stands for the primary icon.
    for (const QString& name : {QStringLiteral("vibrancyIcon"), QString(), QStringLiteral("defaultImprovedIcon")}) {
        AlternateAppIcons::setAlternateIconName(name, {});
        EXPECT_EQ(imageOf(window.windowIcon()), imageOf(AlternateAppIcons::iconNamed(name)))
            << "the window shows " << (name.isEmpty() ? "the primary icon" : name.toStdString());
    }
}

TEST_F(IconAndWatchStepsTest, UnknownIconNamesAreRefusedAndChangeNothing)
{
    // A known icon is set first, so there is a current and stored choice that the refused call
    // must leave alone.
    AlternateAppIcons::setAlternateIconName(QStringLiteral("updatedWaveIcon"), {});
    QString error;
    // A path-like name is not among the known icons; the callback receives a non-empty message
    // instead.
    AlternateAppIcons::setAlternateIconName(QStringLiteral("../../etc/passwd"), [&](const QString& e) { error = e; });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Application::shared().alternateIconName(), QStringLiteral("updatedWaveIcon"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QString::fromLatin1(AlternateAppIcons::kStoredNameKey)),
              QStringLiteral("updatedWaveIcon"));
}

TEST_F(IconAndWatchStepsTest, FromTheSettingsTheChooserReturnsToTheRootAndSaysNothingAboutLater)
{
    // The chooser is pushed onto a plain navigation stack above a root screen rather than started
    // by a router, as when it is opened from the settings.
    auto* stack = new NavigationController;
    auto* root = new ViewController;
    stack->setViewControllers({root}, false);
    window->setRootViewController(stack);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    auto* chooser = new ChooseAppIconViewController;
    stack->pushViewController(chooser, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !stack->isTransitioning(); }));
    // Here the change-later label is empty, while in the onboarding flow the first test finds the
    // localised hint.
    EXPECT_EQ(chooser->lblChangeLater()->text(), QString());
    chooser->selectIcon(QStringLiteral("defaultImprovedIcon"));
    chooser->btnContinue()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stack->topViewController() == root && !stack->isTransitioning(); }));
    ScreenTestSupport::flushDeferredDeletes();
}

TEST(LoudOnWatchLayout, FollowsTheScreenClassAndTheRussianTexts)
{
    struct Case {
        ScreenType type;
        bool russian;
        // An empty optional means the layout leaves that value unset for the case.
        std::optional<double> title, subtitle, top;
    };
    // Reading the first two rows, which share a screen type: the Russian texts take title size 36
    // and top 128, the others 40 and 158, with subtitle 22 in both. On the mini type only the
    // title size 34 is set.
    const Case cases[] = {
        {ScreenType::iPhone_12_ProMax, true, 36, 22, 128},
        {ScreenType::iPhone_12_ProMax, false, 40, 22, 158},
        {ScreenType::iPhone_XSMax_ProMax, false, 38, {}, 128},
        {ScreenType::iPhones_6_6s_7_8, true, 34, {}, 12},
        {ScreenType::iPhone_12_mini, false, 34, {}, {}},
        {ScreenType::iPhone_12_Pro, true, 36, 16, 44},
        {ScreenType::iPadMini_6, false, 40, 22, 200},
        {ScreenType::iPadPro_11, false, 40, 22, 240},
        {ScreenType::unknown, false, 38, {}, {}},
    };
    for (const Case& c : cases) {
        // Rows share screen types, so the trace labels a failing row with the type's raw value
        // plus " ru" for the Russian case.
        SCOPED_TRACE(ScreenTypes::rawValue(c.type).toStdString() + (c.russian ? " ru" : ""));
        const auto layout = LoudOnWatchViewController::layoutFor(c.type, c.russian);
        EXPECT_EQ(layout.titleSize, c.title);
        EXPECT_EQ(layout.subtitleSize, c.subtitle);
        EXPECT_EQ(layout.titleTop, c.top);
    }
}

TEST_F(IconAndWatchStepsTest, TheWatchStepMarksItselfShownAndContinueQueuesTheExplanation)
{
    // A second step name follows the watch step; after continue, the explanation screen is
    // expected in front instead of it.
    const auto router = startStepsFlow({QString::fromLatin1(kLoudOnWatch), QStringLiteral("unused")});
    auto* watch = shown<LoudOnWatchViewController>(*router);
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(Constants::UserDefaults::loudOnWatchOnboardingShown)));
    watch->btnContinue()->click();
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    EXPECT_NE(shown<LoudOnWatchExplainViewController>(*router), nullptr) << "the explanation comes next";
}

TEST_F(IconAndWatchStepsTest, SkippingTheWatchStepShowsTheButtonBusyAndMovesOn)
{
    const auto router = startStepsFlow({QString::fromLatin1(kLoudOnWatch)});
    auto* watch = shown<LoudOnWatchViewController>(*router);
    watch->btnSkip()->click();
    // Skip turns both buttons off, clears the skip title and puts a child named loadingIndicator
    // in the skip button. The owner counts the flow as finished without any wait.
    EXPECT_FALSE(watch->btnContinue()->isEnabled());
    EXPECT_FALSE(watch->btnSkip()->isEnabled());
    EXPECT_EQ(watch->btnSkip()->title(), QString());
    EXPECT_NE(watch->btnSkip()->findChild<QWidget*>(QStringLiteral("loadingIndicator")), nullptr);
    EXPECT_EQ(owner->finishedCount, 1);
}

}  // namespace
