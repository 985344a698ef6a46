// The settings screen and its response-time and auto-save lists: rows and their texts, switches
// storing their own state, choices written only on a tap, and grabs in both schemes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include "services/AppSettingsState.h"
#include "services/AppVersionService.h"
#include "support/AppTestSupport.h"
#include "services/Localised.h"
#include "services/RemoteFeatureFlags.h"
#include "profiles/ProfilesScenes.h"
#include "profiles/snmSettingsController.h"
#include "shell/snmRealSettingsViewController.h"
#include "shell/snmSelectAutosaveTimeTableViewController.h"
#include "shell/snmSpeedSelectControllerViewController.h"
#include "shell/snmTableViewCellWithSwitcher.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "dosimeter/LocalNotificationAlertDelivery.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/issuereport/IssueReportService.h"
#include "platform/store/StoreReviewController.h"
#include "platform/foundation/Localization.h"
#include "platform/views/AlertController.h"
#include "platform/views/SafariViewController.h"
#include "platform/web/WebView.h"
#include "shell/LocalPageViewController.h"
#include "shell/snmNavigationController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Switch.h"
#include "platform/views/ViewControllerLookup.h"
#include "platform/views/Window.h"
#include "support/LogCapture.h"
#include "support/ScreenTestSupport.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"

namespace {

using TestSupport::waitUntil;

/// A window whose navigation stack starts with `screen`.
struct Stage {
    Window window;
    NavigationController* navigation;

    // The window takes the current device profile's main screen size, so a test that changes the
    // profile before building a Stage gets that device's window.
    explicit Stage(ViewController* screen) : navigation(new snmNavigationController(screen))
    {
        window.resize(DeviceProfile::current().mainScreenBounds().toSize());
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        // Blocks until the first screen is loaded and visible, so callers can read its table rows
        // right after construction; the wait's result is not checked here.
        waitUntil([&] { return screen->isViewLoaded() && screen->view()->isVisible(); });
    }
};

// Tests compare rows against looked-up texts rather than literals, so the checks follow whatever
// language override is in force.
QString text(const char* key)
{
    return localised(QString::fromLatin1(key));
}

UserDefaults& store()
{
    return UserDefaults::standard();
}

// Yields null when the cell at that index path is not a snmSettingsTableViewCell.
snmSettingsTableViewCell* cellAt(snmRealSettingsViewController* screen, const IndexPath& indexPath)
{
    return dynamic_cast<snmSettingsTableViewCell*>(screen->tableView()->cellForRowAtIndexPath(indexPath));
}

/// The visible rows' titles, section by section.
QStringList visibleTitles(snmRealSettingsViewController* screen)
{
    // Rows laid out with zero height count as hidden and are skipped, so the list matches what a
    // user sees and not every row the data source holds.
    QStringList titles;
    TableView* table = screen->tableView();
    for (int section = 0; section < table->numberOfSections(); ++section)
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
            if (table->rectForRowAtIndexPath({section, row}).height() > 0)
                titles << cellAt(screen, {section, row})->textLabel()->text();
    return titles;
}

// Press and release are sent synchronously to the widget itself at its centre, so the widget's
// handler has run when this returns and no window hit testing is involved.
void click(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// Yields null both when no row carries the title and when that row's cell has no switcher, so
// callers only need to assert on null.
Switch* switchOfRow(snmRealSettingsViewController* screen, const QString& title)
{
    const auto indexPath = screen->indexPathOfRowTitled(title);
    if (!indexPath)
        return nullptr;
    auto* cell = dynamic_cast<snmTableViewCellWithSwitcher*>(screen->tableView()->cellForRowAtIndexPath(*indexPath));
    return cell ? cell->switcher() : nullptr;
}

}  // namespace

TEST(SettingsScreen, ShowsEveryRowWithItsText)
{
    // With 300 ms stored the response-time row is titled "300ms", and with 15 stored the auto-save
    // row carries 15.
    store().setInteger(300, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    store().setInteger(15, QStringLiteral("AUTO_SAVE_TIME"));
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(
        R"({"firstTabBarItemType": 1, "secondTabBarItemType": 2})"));
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);

    // The auto-save title is the prefix text, the stored minutes and the "min." text joined
    // together; with 15 stored it is prefix + "15" + suffix.
    const QString autoSave = text("Auto-save 30 min") + QStringLiteral("15") + text("min.");
    // The tab bar offers the dosimeter and the camera overlay; the microphone profiles (always
    // on here) take the place of the older calibration row.
    EXPECT_EQ(visibleTitles(screen), (QStringList{text("Rate App"), text("Feedback"), text("exportRow"), text("lossless_recording"),
                                                  text("tab_bar.microphone_profiles"), text("Feed"), text("Auto-start on launch"),
                                                  text("Run in background"), text("settings.notifications"), autoSave, text("Reset daily noise dose"),
                                                  text("whiteTheme"), text("settings.choose_gauge"), text("settings.choose_icon"),
                                                  QStringLiteral("300ms"), text("HELP"), text("Privacy policy"), text("Terms of use"),
                                                  text("Disclaimer")}));
    // Nineteen visible titles spread over eleven sections, so some sections hold more than one
    // row.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 11);
    EXPECT_EQ(screen->title(), text("Settings"));
    // A text equal to its own key is taken as a missing translation.
    for (const char* key : {"Rate App", "exportRow", "lossless_recording", "whiteTheme", "settings.choose_gauge", "HELP"})
        EXPECT_NE(text(key), QString::fromLatin1(key)) << "a text exists for " << key;
    const QString version = snmRealSettingsViewController::versionLine();
    // The version line holds a "version-" part and a "build-" part joined by three spaces.
    EXPECT_TRUE(version.startsWith(QStringLiteral("version-")) && version.contains(QStringLiteral("   build-"))) << version.toStdString();
}

TEST(SettingsScreen, TheNotificationsRowShowsAndGivesBackTheNotificationPermission)
{
    UserNotificationCenter& center = UserNotificationCenter::current();
    // Starting from a refusal gives the switch a known off state to begin from.
    center.setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);
    Switch* notifications = switchOfRow(screen, text("settings.notifications"));
    ASSERT_NE(notifications, nullptr);
    EXPECT_FALSE(notifications->isOn()) << "a refusal shows as off";

    // The first tap grants and the second revokes; both states are read straight after the click,
    // so the tap sets them before returning.
    click(notifications);
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorizationStatus::Authorized);
    bool authorized = false;
    // The alert delivery answers through a callback, so its answer is waited for rather than read
    // at once.
    LocalNotificationAlertDelivery().isAuthorized([&](bool answer) { authorized = answer; });
    EXPECT_TRUE(waitUntil([&] { return authorized; })) << "the noise alert may notify again";

    click(notifications);
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorizationStatus::Denied);
}

TEST(SettingsScreen, RowsFollowTheTabBarAndTheProfilesFeature)
{
    // Under this configuration the Feed row gives way to the Dosimeter and VideoSwitcher rows, and
    // the profiles row replaces the calibration row.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(
        R"({"firstTabBarItemType": 5, "secondTabBarItemType": 6, "microphoneProfilesVisible": true})"));
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);
    const QStringList titles = visibleTitles(screen);
    EXPECT_FALSE(titles.contains(text("Feed")));
    EXPECT_TRUE(titles.contains(text("Dosimeter")));
    EXPECT_TRUE(titles.contains(text("VideoSwitcher")));
    EXPECT_TRUE(titles.contains(text("tab_bar.microphone_profiles")));
    EXPECT_FALSE(titles.contains(text("CALIBRATION")));
}

TEST(SettingsScreen, WithTheProfilesOffTheCalibrationRowOpensTheCalibrationScreen)
{
    // Registers the profile scenes so that selecting the calibration row has a screen to push.
    ProfilesScenes::registerScenes();
    // The constructor's predicate decides whether the profiles feature is on; returning false
    // brings the calibration row back.
    auto* screen = new snmRealSettingsViewController([] { return false; });
    Stage stage(screen);
    const QStringList titles = visibleTitles(screen);
    EXPECT_FALSE(titles.contains(text("tab_bar.microphone_profiles")));
    ASSERT_TRUE(titles.contains(text("CALIBRATION")));

    const auto indexPath = screen->indexPathOfRowTitled(text("CALIBRATION"));
    ASSERT_TRUE(indexPath);
    // Scrolled into view first because the click goes to the cell's on-screen position.
    screen->tableView()->scrollToRowAtIndexPath(*indexPath);
    QTest::mouseClick(cellAt(screen, *indexPath), Qt::LeftButton);
    // Two separate checks: the calibration screen is in front, and it was pushed onto the settings
    // stack rather than presented.
    EXPECT_TRUE(waitUntil([] { return qobject_cast<snmSettingsController*>(ViewControllerLookup::currentViewController()); }))
        << "the calibration screen is in front";
    EXPECT_NE(qobject_cast<snmSettingsController*>(stage.navigation->topViewController()), nullptr) << "pushed on the settings' stack";
}

TEST(SettingsScreen, ResponseTimeRowTexts)
{
    // 200 ms and 500 ms have named texts; any other value reads as its number followed by "ms",
    // for example 1000 gives "1000ms".
    const QList<QPair<int, QString>> cases{{200, text("Fast")}, {500, text("Slow")}, {300, QStringLiteral("300ms")}, {1000, QStringLiteral("1000ms")}};
    for (const auto& [milliseconds, expected] : cases) {
        store().setInteger(milliseconds, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
        EXPECT_EQ(snmRealSettingsViewController::responseTimeText(), expected) << milliseconds;
    }
    store().removeObject(QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    // With no stored response time the row text is empty.
    EXPECT_EQ(snmRealSettingsViewController::responseTimeText(), QString());
    store().removeObject(QStringLiteral("AUTO_SAVE_TIME"));
    // With no stored auto-save time the title falls back to 30 minutes.
    EXPECT_EQ(snmRealSettingsViewController::autoSaveTitle(), text("Auto-save 30 min") + QStringLiteral("30") + text("min."));
}

TEST(SettingsScreen, EachSwitchStoresItsOwnState)
{
    struct Case {
        const char* title;
        const char* key;
        QVariant on;
        QVariant off;
    };
    // Each key keeps its own stored form: the string YES or NO for three switches and a bool for
    // lossless recording, so the expected values carry the same form.
    const Case cases[] = {
        {"Auto-start on launch", "runAtStartup", QStringLiteral("YES"), QStringLiteral("NO")},
        {"Run in background", "RUN_IN_BACKGROUND_KEY", QStringLiteral("YES"), QStringLiteral("NO")},
        {"lossless_recording", "LOSSLESS_RECORDING_ENABLED_KEY", true, false},
        {"exportRow", "SAVE_TO_HEALTH_APP_KEY", QStringLiteral("YES"), QStringLiteral("NO")},
    };
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        Switch* toggle = switchOfRow(screen, text(c.title));
        ASSERT_NE(toggle, nullptr) << c.title;
        EXPECT_FALSE(toggle->isOn()) << "nothing stored shows off: " << c.title;
        // One tap followed by a read of the key straight from the store, so each step checks what
        // the switch wrote and not what it displays.
        const auto flip = [&] {
            click(toggle);
            QCoreApplication::sendPostedEvents();  // permission answers come back queued
            return store().objectForKey(key);
        };
        EXPECT_EQ(flip(), c.on) << c.title;
        EXPECT_TRUE(toggle->isOn());
        EXPECT_EQ(flip(), c.off) << c.title;
        // The store changed elsewhere while the switch shows off: turning it on stores on.
        store().setObject(c.on, key);
        EXPECT_EQ(flip(), c.on) << "switched on stores on: " << c.title;
        EXPECT_TRUE(toggle->isOn());
    }
    // The auto-save row carries a switch too; its title comes from the stored minutes, and its
    // switch writes AUTO_SAVE_KEY, not the AUTO_SAVE_TIME minutes.
    const QString autoSave = snmRealSettingsViewController::autoSaveTitle();
    Switch* autoSaveSwitch = switchOfRow(screen, autoSave);
    ASSERT_NE(autoSaveSwitch, nullptr);
    click(autoSaveSwitch);
    EXPECT_EQ(store().stringForKey(QStringLiteral("AUTO_SAVE_KEY")), QStringLiteral("YES"));
}

TEST(SettingsScreen, ThemeSwitchChangesTheScheme)
{
    // Starting from the default scheme puts the theme switch in its off state.
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kDefaultSchemeId));
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);
    Switch* toggle = switchOfRow(screen, text("whiteTheme"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isOn());
    click(toggle);
    EXPECT_FALSE(PBAppearance::appearance().isDefaultScheme());
    EXPECT_EQ(store().stringForKey(QString::fromLatin1(PBAppearance::kColorSchemeKey)), QString::fromLatin1(PBAppearance::kWhiteSchemeId));
    // The switch is looked up again after the tap because the table reloads with the new scheme
    // and the row may be built afresh.
    Switch* reloaded = switchOfRow(screen, text("whiteTheme"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->isOn()) << "the table reloads with the scheme";
    click(reloaded);
    EXPECT_TRUE(PBAppearance::appearance().isDefaultScheme());
}

TEST(SettingsScreen, RowsOpenTheirScreensAndMissingScenesOpenNothing)
{
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);
    // Calls the selection handler directly, so rows below the fold can be chosen without scrolling
    // or clicking.
    const auto select = [&](const QString& title) {
        const auto indexPath = screen->indexPathOfRowTitled(title);
        ASSERT_TRUE(indexPath) << title.toStdString();
        screen->didSelectRowAtIndexPath(screen->tableView(), *indexPath);
        ScreenTestSupport::waitForTransitions(stage.window);
    };
    // The response-time row is found by its current text, since its title is the stored value
    // itself.
    select(snmRealSettingsViewController::responseTimeText());
    EXPECT_NE(dynamic_cast<snmSpeedSelectControllerViewController*>(stage.navigation->topViewController()), nullptr);
    stage.navigation->popViewControllerAnimated(false);
    select(snmRealSettingsViewController::autoSaveTitle());
    EXPECT_NE(dynamic_cast<snmSelectAutosaveTimeTableViewController*>(stage.navigation->topViewController()), nullptr);
    stage.navigation->popViewControllerAnimated(false);

    // Capturing starts before the gauge row is chosen so the log entry naming the missing scene
    // can be checked.
    TestSupport::LogCapture log;
    select(text("settings.choose_gauge"));
    // With no scene registered the stack stays on the settings screen instead of pushing anything.
    EXPECT_EQ(stage.navigation->topViewController(), screen) << "no gauge chooser is registered in this test";
    EXPECT_TRUE(log.contains(QStringLiteral("selectGaugeViewController")));
}

TEST(SettingsScreen, FeedbackRowSavesTheMessageWithVersionAndLogInAFileAndSaysWhere)
{
    // Logged before the screen is built, so the saved report has to carry log lines written
    // earlier than the feedback.
    IssueReportService::shared().log(QStringLiteral("a line of the log before the feedback"));
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);
    const auto indexPath = screen->indexPathOfRowTitled(text("Feedback"));
    ASSERT_TRUE(indexPath);
    screen->didSelectRowAtIndexPath(screen->tableView(), *indexPath);
    ScreenTestSupport::waitForTransitions(stage.window);
    auto* form = qobject_cast<AlertController*>(stage.navigation->presentedViewController());
    ASSERT_NE(form, nullptr) << "the row opens the feedback form";
    ASSERT_EQ(form->textFields().size(), 1);
    ASSERT_EQ(form->actions().size(), 2);
    form->textFields().first()->setText(QStringLiteral("The gauge froze after an hour"));
    click(form->buttonForAction(1));  // Save
    AlertController* saved = nullptr;
    // After saving, the form gives way to a second alert whose message names the written file; the
    // loop keeps polling until that alert is presented.
    ASSERT_TRUE(waitUntil([&] {
        saved = qobject_cast<AlertController*>(stage.navigation->presentedViewController());
        return saved && saved->message().contains(QStringLiteral("Sonarium feedback"));
    })) << "the user is told where the file is";

    // Reports go to a Feedback folder under the documents directory; the count of one needs that
    // folder to hold no earlier report matching the pattern.
    const QDir folder(FileSystem::documentsDirectory() + QStringLiteral("/Feedback"));
    const QStringList reports = folder.entryList({QStringLiteral("Sonarium feedback *.txt")}, QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    QFile report(folder.filePath(reports.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(contents.contains(QStringLiteral("The gauge froze after an hour")));
    // The report carries the version as "Version: X (build Y)" with both parts from the version
    // service.
    EXPECT_TRUE(contents.contains(QStringLiteral("Version: %1 (build %2)")
                                      .arg(AppVersionService::sharedInstance().currentVersionNumber(),
                                           AppVersionService::sharedInstance().currentBuildNumber())));
    EXPECT_TRUE(contents.contains(QStringLiteral("a line of the log before the feedback")));
    // The QFile was opened with the full path, so fileName() returns that path, and the message
    // has to contain it.
    EXPECT_TRUE(saved->message().contains(report.fileName())) << qPrintable(saved->message());
}

TEST(SettingsScreen, ResetDailyNoiseDoseAsksFirstAndOnlyResetResets)
{
    int resets = 0;
    QObject observer;
    // Counts every post of the force-update notification, which only the Reset answer should send.
    NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("forceUpdateStoredDataNotificationName"),
                                                    [&](const Notification&) { ++resets; });
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);
    const auto indexPath = screen->indexPathOfRowTitled(text("Reset daily noise dose"));
    ASSERT_TRUE(indexPath);
    // Each call selects the row afresh, answers the confirmation with the given action and waits
    // for the dismissal transition.
    const auto askAndAnswer = [&](int actionIndex) {
        screen->didSelectRowAtIndexPath(screen->tableView(), *indexPath);
        ScreenTestSupport::waitForTransitions(stage.window);
        auto* question = qobject_cast<AlertController*>(stage.navigation->presentedViewController());
        EXPECT_NE(question, nullptr) << "the row asks before resetting";
        if (!question)
            return;
        EXPECT_EQ(question->actions().size(), 2);
        click(question->buttonForAction(actionIndex));
        ScreenTestSupport::waitForTransitions(stage.window);
    };

    askAndAnswer(0);  // Cancel
    EXPECT_EQ(resets, 0) << "Cancel keeps the day's dose";
    EXPECT_EQ(stage.navigation->presentedViewController(), nullptr);

    askAndAnswer(1);  // Reset
    // The reset may be posted later, so the count is waited for rather than read at once.
    EXPECT_TRUE(waitUntil([&] { return resets == 1; }));
}

TEST(SettingsScreen, RateRowShowsTheStoresRatingDialog)
{
    // Holds only under the default remote configuration, which uses the direct link.
    ASSERT_TRUE(RemoteFeatureFlags::useDirectLink()) << "the remote configuration's default: the direct link";
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);
    const auto indexPath = screen->indexPathOfRowTitled(text("Rate App"));
    ASSERT_TRUE(indexPath);
    ASSERT_EQ(text("Rate App"), QStringLiteral("Rate Sonarium"));
    // Taken before the tap so the check works on the increase and not on a total left over from
    // earlier tests.
    const int requests = StoreReviewController::requestCount();
    screen->didSelectRowAtIndexPath(screen->tableView(), *indexPath);
    ScreenTestSupport::waitForTransitions(stage.window);

    EXPECT_EQ(StoreReviewController::requestCount(), requests + 1);
    auto* dialog = qobject_cast<AlertController*>(stage.navigation->presentedViewController());
    ASSERT_NE(dialog, nullptr) << "the row shows the rating dialog";
    EXPECT_EQ(dialog->message(), localised(QStringLiteral("store.review.message")));
    // The rating dialog has to be both presented and visible on screen.
    EXPECT_TRUE(dialog->isViewLoaded() && dialog->view()->isVisible());
}

TEST(SettingsScreen, EveryPageRowShowsItsPageOrSaysItHasNone)
{
    // Rows whose page ships with the application, with the first words the reader sees.
    struct ShippedPage {
        const char* row;
        const char* language;
        const char* address;
        const char* heading;
    };
    const ShippedPage shipped[] = {
        {"Disclaimer", "en", "qrc:/legal/disclaimer.html", "Disclaimer"},
        {"Disclaimer", "zh-CN", "qrc:/legal/zh-CN/disclaimer.html", "免责声明"},
        {"Privacy policy", "en", "qrc:/legal/privacy-policy.html", "Privacy policy"},
        {"Privacy policy", "zh-CN", "qrc:/legal/zh-CN/privacy-policy.html", "隐私政策"},
        {"Terms of use", "en", "qrc:/legal/terms-of-use.html", "Terms of use"},
        {"Terms of use", "zh-CN", "qrc:/legal/zh-CN/terms-of-use.html", "使用条款"},
    };
    // Rows whose page only a web site gives: its setting, and what the row shows without one.
    struct SitePage {
        const char* row;
        const char* setting;
        const char* address;
    };
    const SitePage sites[] = {
        {"Feed", "ArticlesPageURL", "https://example.org/articles/"},
        {"Rate App", "WriteReviewPageURL", "https://example.org/sonarium/review"},
    };
    // Tab bar types 1 and 2 keep the Feed row in the list, and the direct link is switched on for
    // the Rate row.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(
        R"({"firstTabBarItemType": 1, "secondTabBarItemType": 2, "directLink": "1"})"));
    // Clears the language override when the test ends, including an early end from a failed
    // assertion.
    const auto offLanguage = qScopeGuard([] { Localization::setLanguageOverride(QString()); });

    for (const char* language : {"en", "zh-CN"}) {
        SCOPED_TRACE(language);
        Localization::setLanguageOverride(QString::fromLatin1(language));
        // A fresh screen for each language, so its row titles come from that language's texts.
        auto* screen = new snmRealSettingsViewController;
        Stage stage(screen);
        const auto open = [&](const char* row) -> ViewController* {
            const auto indexPath = screen->indexPathOfRowTitled(text(row));
            EXPECT_TRUE(indexPath) << row;
            if (!indexPath)
                return nullptr;
            screen->didSelectRowAtIndexPath(screen->tableView(), *indexPath);
            ScreenTestSupport::waitForTransitions(stage.window);
            // The pages and alerts are presented over the navigation stack, not pushed, so the
            // presented controller is what gets checked.
            return stage.navigation->presentedViewController();
        };
        const auto close = [&](ViewController* presented) {
            presented->dismissViewControllerAnimated(false);
            ASSERT_TRUE(waitUntil([&] { return stage.navigation->presentedViewController() == nullptr; }));
        };

        for (const ShippedPage& page : shipped) {
            // Each language only opens its own shipped pages.
            if (QLatin1String(page.language) != QLatin1String(language))
                continue;
            SCOPED_TRACE(page.row);
            auto* shown = qobject_cast<LocalPageViewController*>(open(page.row));
            ASSERT_NE(shown, nullptr) << "the page ships with the application";
            EXPECT_EQ(shown->url(), QUrl(QString::fromLatin1(page.address)));
            // The page's plain text has to begin with its heading; on failure the first 60
            // characters are printed.
            EXPECT_TRUE(shown->webView()->toPlainText().startsWith(QString::fromUtf8(page.heading)))
                << shown->webView()->toPlainText().left(60).toStdString();
            close(shown);
        }

        for (const SitePage& site : sites) {
            SCOPED_TRACE(site.row);
            // Without a stored address the row has nothing to open and shows an alert instead.
            store().removeObject(QString::fromLatin1(site.setting));
            auto* said = qobject_cast<AlertController*>(open(site.row));
            ASSERT_NE(said, nullptr) << "without an address the row says so";
            EXPECT_NE(said->message(), QString()) << "an empty dialog";
            // Only the Feed row's message is checked word for word; the Rate row only needs a
            // message that is not empty.
            if (QLatin1String(site.setting) == QLatin1String("ArticlesPageURL"))
                EXPECT_EQ(said->message(), text("web_page.none"));
            close(said);

            // Once an address is stored, the same row opens it in the in-app browser sheet.
            store().setString(QString::fromLatin1(site.address), QString::fromLatin1(site.setting));
            auto* sheet = qobject_cast<SafariViewController*>(open(site.row));
            ASSERT_NE(sheet, nullptr) << "the configured page opens";
            EXPECT_EQ(sheet->url(), QUrl(QString::fromLatin1(site.address)));
            close(sheet);
            // Removed again so the next language, and later tests, start without the address.
            store().removeObject(QString::fromLatin1(site.setting));
        }
    }
}

TEST(ResponseTimeList, MarksTheStoredValueAndWritesOnlyOnATap)
{
    store().setInteger(1000, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    // A saved time on the app state, separate from the stored key, so the test can see whether the
    // list clears it.
    AppSettingsState::currentState().setSavedResponseTime(450);
    int writes = 0;
    // Counts every write to the response-time key, including writes that store the same value.
    QObject::connect(&store(), &UserDefaults::valueChanged, [&](const QString& key) {
        if (key == QLatin1String("RESPONSE_TIME_IN_MILLISECONDS"))
            ++writes;
    });
    auto* list = new snmSpeedSelectControllerViewController;
    Stage stage(list);
    EXPECT_EQ(list->title(), text("Response time"));
    QStringList checked;
    for (const QString& title : {text("Slow"), text("Fast"), QStringLiteral("50ms"), QStringLiteral("100ms"),
                                 QStringLiteral("300ms"), QStringLiteral("400ms"), QStringLiteral("1000ms")}) {
        SettingsChoiceCell* cell = list->cellTitled(title);
        ASSERT_NE(cell, nullptr) << title.toStdString();
        if (cell->isChecked())
            checked << title;
    }
    // Only the row that matches the stored 1000 ms is marked.
    EXPECT_EQ(checked, QStringList{QStringLiteral("1000ms")});
    EXPECT_EQ(writes, 0) << "opening the list writes nothing";
    EXPECT_EQ(AppSettingsState::currentState().savedResponseTime(), 450) << "nor clears the arrow gauge's saved time";

    // Choosing Fast stores 200, moves the check mark, clears the saved time to 0 and writes the
    // key once.
    click(list->cellTitled(text("Fast")));
    EXPECT_EQ(store().integerForKey(QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS")), 200);
    EXPECT_TRUE(list->cellTitled(text("Fast"))->isChecked());
    EXPECT_FALSE(list->cellTitled(QStringLiteral("1000ms"))->isChecked());
    EXPECT_EQ(AppSettingsState::currentState().savedResponseTime(), 0);
    EXPECT_EQ(writes, 1);
}

TEST(ResponseTimeList, AValueNoRowHasMarksNothing)
{
    // 250 ms matches no row, so nothing is marked and the stored value stays as it was.
    store().setInteger(250, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    auto* list = new snmSpeedSelectControllerViewController;
    Stage stage(list);
    for (const QString& title : {text("Slow"), text("Fast"), QStringLiteral("300ms")})
        EXPECT_FALSE(list->cellTitled(title)->isChecked()) << title.toStdString();
    EXPECT_EQ(store().integerForKey(QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS")), 250);
}

TEST(AutoSaveList, MarksTheStoredMinutesAndStoresATap)
{
    store().setInteger(30, QStringLiteral("AUTO_SAVE_TIME"));
    auto* list = new snmSelectAutosaveTimeTableViewController;
    Stage stage(list);
    // Row titles are the number of minutes, a space and the localised "minutes".
    const QString thirty = QStringLiteral("30 ") + text("minutes");
    ASSERT_NE(list->cellTitled(thirty), nullptr);
    EXPECT_TRUE(list->cellTitled(thirty)->isChecked());
    // Choosing 10 minutes stores 10 and takes the mark off the 30-minute row.
    click(list->cellTitled(QStringLiteral("10 ") + text("minutes")));
    EXPECT_EQ(store().integerForKey(QStringLiteral("AUTO_SAVE_TIME")), 10);
    EXPECT_FALSE(list->cellTitled(thirty)->isChecked());
}

TEST(ChoiceLists, StretchToATabletWidthWhenTheWindowGrows)
{
    // 500 ms marks the Slow row and 30 marks the 30-minute row, so each list has a marked cell to
    // measure.
    store().setInteger(500, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    store().setInteger(30, QStringLiteral("AUTO_SAVE_TIME"));
    const QList<SettingsChoiceListViewController*> lists{new snmSpeedSelectControllerViewController,
                                                         new snmSelectAutosaveTimeTableViewController};
    for (SettingsChoiceListViewController* list : lists) {
        SCOPED_TRACE(list->storeKey().toStdString());
        Stage stage(list);  // a phone's width first
        // The window first takes the phone size from the Stage, then grows, so the lists have to
        // follow a resize and not only their first layout.
        stage.window.resize(834, 1194);
        TableView* table = list->tableView();
        // A viewport wider than 800 shows the layout has taken the new width; the posted events
        // are then flushed before anything is measured.
        ASSERT_TRUE(waitUntil([&] { return table->viewport()->width() > 800; }));
        QCoreApplication::sendPostedEvents();
        const int width = table->viewport()->width();
        const QImage grab = stage.window.grab().toImage();
        grab.save(ScreenTestSupport::grabPath(QStringLiteral("choice-list-tablet-%1.png").arg(list->storeKey())));
        // Every band of the list (rows, headers and the lines in them) reaches the right edge.
        for (QWidget* band : table->widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!band->isVisible())
                continue;
            EXPECT_EQ(band->width(), width) << band->metaObject()->className();
            // Visible parts one pixel high count as separator lines; each line's right end, mapped
            // into band coordinates, has to equal the width, so with a 834-wide viewport a line
            // starting at x 16 must be 818 wide.
            for (QWidget* part : band->findChildren<QWidget*>())
                if (part->isVisible() && part->height() == 1)
                    EXPECT_EQ(band->mapFromGlobal(part->mapToGlobal(QPoint(part->width(), 0))).x(), width)
                        << "a separator line ends short of the edge in " << band->metaObject()->className();
        }
        SettingsChoiceCell* marked = nullptr;
        for (int section = 0; section < table->numberOfSections(); ++section)
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
                if (auto* cell = dynamic_cast<SettingsChoiceCell*>(table->cellForRowAtIndexPath({section, row})); cell && cell->isChecked())
                    marked = cell;
        ASSERT_NE(marked, nullptr);
        // The marked cell's detail label, which holds the check mark, has to begin within 40
        // pixels of the right edge.
        EXPECT_GT(marked->detailTextLabel()->mapTo(marked, QPoint(0, 0)).x(), width - 40) << "the check mark sits at the right edge";
    }
}

namespace {

// A device preset name and a colour scheme id, one pair for each grab run.
struct GrabCase {
    const char* preset;
    const char* scheme;
};

class SettingsGrabTest : public ::testing::TestWithParam<GrabCase> {};

}  // namespace

TEST_P(SettingsGrabTest, SettingsAndResponseTimeScreensLookFinished)
{
    // Set before the Stage is built, so the window takes the preset's screen size.
    DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam().preset)));
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(GetParam().scheme));
    store().setInteger(500, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    store().setString(QStringLiteral("YES"), QStringLiteral("runAtStartup"));
    auto* screen = new snmRealSettingsViewController;
    Stage stage(screen);
    // Spins the event loop for 50 ms so painting settles before the grab.
    TestSupport::spin(50);
    // Grabs go to the folder named by the grab-directory environment variable, or to a grabs
    // folder next to the test binary.
    const QString folder = qEnvironmentVariable("SONARIUM_GRAB_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/grabs"));
    QDir().mkpath(folder);
    // Spaces in the preset become underscores, so a preset "X 12" with the default scheme gives
    // the suffix "X_12-default.png".
    const QString suffix = QStringLiteral("%1-%2.png").arg(QString::fromLatin1(GetParam().preset).replace(QLatin1Char(' '), QLatin1Char('_')),
                                                            QString::fromLatin1(GetParam().scheme));
    const QImage settings = stage.window.grab().toImage();
    EXPECT_TRUE(settings.save(folder + QStringLiteral("/settings-") + suffix));
    const QRect firstRow = screen->tableView()->rectForRowAtIndexPath({0, 0});
    const int rowMiddle = screen->tableView()->mapTo(&stage.window, firstRow.center()).y();
    QSet<QRgb> colours;
    // Converts the row's window y into image pixels, since the grab may be scaled; with a window
    // 844 high and an image 1688 high, a row middle at 100 becomes 200.
    const int y = rowMiddle * settings.height() / stage.window.height();
    // Every second pixel across the row is sampled; more than three distinct colours means the row
    // shows more than its background.
    for (int x = 0; x < settings.width(); x += 2)
        colours.insert(settings.pixel(x, y));
    EXPECT_GT(colours.size(), 3) << "the first row shows its glyph and title";

    // The response-time row is titled Slow here because 500 ms was stored above.
    screen->didSelectRowAtIndexPath(screen->tableView(), *screen->indexPathOfRowTitled(text("Slow")));
    ScreenTestSupport::waitForTransitions(stage.window);
    TestSupport::spin(50);
    EXPECT_TRUE(stage.window.grab().save(folder + QStringLiteral("/response-time-") + suffix));
    stage.navigation->popViewControllerAnimated(false);
    screen->didSelectRowAtIndexPath(screen->tableView(), *screen->indexPathOfRowTitled(snmRealSettingsViewController::autoSaveTitle()));
    ScreenTestSupport::waitForTransitions(stage.window);
    TestSupport::spin(50);
    EXPECT_TRUE(stage.window.grab().save(folder + QStringLiteral("/auto-save-") + suffix));
    stage.navigation->popViewControllerAnimated(false);

    // The two questions the screen asks: the feedback form and the dose reset.
    for (const char* row : {"Feedback", "Reset daily noise dose"}) {
        screen->didSelectRowAtIndexPath(screen->tableView(), *screen->indexPathOfRowTitled(text(row)));
        ScreenTestSupport::waitForTransitions(stage.window);
        TestSupport::spin(50);
        // The row text with spaces turned into hyphens names the file, for example
        // "Reset-daily-noise-dose-" followed by the suffix.
        EXPECT_TRUE(stage.window.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(row).replace(QLatin1Char(' '), QLatin1Char('-'))
                                             + QLatin1Char('-') + suffix));
        // The form or question is dismissed so the next row is selected with nothing presented.
        stage.navigation->dismissViewControllerAnimated(false);
        ScreenTestSupport::waitForTransitions(stage.window);
    }
}

INSTANTIATE_TEST_SUITE_P(SchemesAndDevices, SettingsGrabTest,
                         ::testing::Values(GrabCase{"iPhone 12", "default"}, GrabCase{"iPhone 12", "whiteScheme"},
                                           GrabCase{"iPhone 8", "default"}, GrabCase{"iPhone 8", "whiteScheme"}),
                         [](const auto& info) {
                             // Test names drop the preset's spaces and join the preset and scheme
                             // with an underscore, because parameter names may only hold letters,
                             // digits and underscores.
                             return QStringLiteral("%1_%2").arg(QString::fromLatin1(info.param.preset).remove(QLatin1Char(' ')),
                                                                QString::fromLatin1(info.param.scheme)).toStdString();
                         });
