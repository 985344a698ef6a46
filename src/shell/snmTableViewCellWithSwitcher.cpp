/*
 * Gives each settings row a switch bound to one setting. Every prepare method reads the current
 * state and calls prepareSwitch, which replaces any earlier switch and question mark, connects the
 * change callback and lays the row out again. Most callbacks write "YES" or "NO" through
 * storeYesNo. Lossless recording writes a boolean, the theme switch swaps the appearance scheme,
 * and notifications set the notification centre's status. The health switch stores YES only after
 * an asynchronous permission answer; on refusal it turns the switch back off and shows an alert
 * over the front controller.
 */
#include "shell/snmTableViewCellWithSwitcher.h"

#include <QPointer>

#include "services/HealthExportPermission.h"
#include "services/Localised.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/snmEventTracer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/AlertController.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/Switch.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/RefreshColorScheme.h"
#include "ui/StyledViews.h"

namespace {

constexpr auto kRunAtStartupKey = "runAtStartup";
constexpr auto kRunInBackgroundKey = "RUN_IN_BACKGROUND_KEY";
constexpr auto kAutoSaveKey = "AUTO_SAVE_KEY";
constexpr auto kLosslessRecordingKey = "LOSSLESS_RECORDING_ENABLED_KEY";
constexpr auto kSaveToHealthKey = "SAVE_TO_HEALTH_APP_KEY";
// This is the side of the round question mark and of the label that fills it.
constexpr int kMarkSize = 30;
// This gap is used between the right edge and the switch, and again between the switch and the
// mark.
constexpr int kSpacing = 15;

bool storedYes(const char* key)
{
    // Only the exact string "YES" counts as on, so a missing key or any other text reads as off.
    return UserDefaults::standard().stringForKey(QString::fromLatin1(key)) == QLatin1String("YES");
}

void storeYesNo(const char* key, bool on)
{
    UserDefaults& store = UserDefaults::standard();
    store.setString(on ? QStringLiteral("YES") : QStringLiteral("NO"), QString::fromLatin1(key));
    // The store is synchronised after every write so the flip is stored at once.
    store.synchronize();
}

/// A YES/NO switch that logs `eventWhenOn` when turned on.
std::function<void(bool)> yesNoSwitch(const char* key, const char* eventWhenOn)
{
    // The lambda captures the two pointers, not copies of the text. Every caller passes string
    // literals, which outlive the switch.
    return [key, eventWhenOn](bool on) {
        storeYesNo(key, on);
        // Only turning a switch on is logged, and a null event name logs nothing.
        if (on && eventWhenOn)
            snmEventTracer::addEvent(QString::fromLatin1(eventWhenOn));
    };
}

void presentAlert(const QString& title, const QString& message)
{
    ViewController* front = ViewControllerLookup::currentViewController();
    // Without a front controller the alert is skipped silently.
    if (!front)
        return;
    auto* alert = new AlertController(title, message, AlertController::Style::Alert);
    // The unavailable-health event is logged when Ok is tapped, not when the alert appears.
    alert->addAction({QStringLiteral("Ok"), AlertAction::Style::Default,
                      [](const AlertAction&) { snmEventTracer::addEvent(QStringLiteral("iOSForHealthAppNotAvailable")); }});
    front->presentViewController(alert, true);
}

}  // namespace

snmTableViewCellWithSwitcher::snmTableViewCellWithSwitcher(QWidget* parent) : snmSettingsTableViewCell(parent)
{
    setReuseIdentifier(QString::fromLatin1(kReuseIdentifier));
}

void snmTableViewCellWithSwitcher::prepareAndShowSwitch()
{
    // The runAtStartup switch has no mark and logs no event.
    prepareSwitch(storedYes(kRunAtStartupKey), false, yesNoSwitch(kRunAtStartupKey, nullptr));
}

void snmTableViewCellWithSwitcher::prepareAndShowSwitchForNotifications()
{
    // The one place a refused permission can be given again: the noise alert and the reminders
    // depend on it.
    const bool allowed = UserNotificationCenter::current().authorizationStatus() == NotificationAuthorizationStatus::Authorized;
    // The switch writes the authorization status directly, in both directions.
    prepareSwitch(allowed, false, [](bool on) {
        UserNotificationCenter::current().setAuthorizationStatus(on ? NotificationAuthorizationStatus::Authorized
                                                                    : NotificationAuthorizationStatus::Denied);
    });
}

void snmTableViewCellWithSwitcher::prepareAndShowSwitchForBackground()
{
    prepareSwitch(storedYes(kRunInBackgroundKey), false, yesNoSwitch(kRunInBackgroundKey, "enableBackgroundWork"));
}

void snmTableViewCellWithSwitcher::prepareAndShowSwitchForAutoSave()
{
    prepareSwitch(storedYes(kAutoSaveKey), true, yesNoSwitch(kAutoSaveKey, "enableAutoSave"));
}

void snmTableViewCellWithSwitcher::prepareAndShowSwitchForLosslessRecording()
{
    const QString key = QString::fromLatin1(kLosslessRecordingKey);
    // This setting is read and written as a boolean, unlike the YES/NO strings the other switches
    // use.
    prepareSwitch(UserDefaults::standard().boolForKey(key), true, [key](bool on) {
        // The event is logged before the write, and turning the switch off logs nothing.
        if (on)
            snmEventTracer::addAmplitudeEvent(QStringLiteral("Enable Lossless Recording"));
        UserDefaults& store = UserDefaults::standard();
        store.setBool(on, key);
        store.synchronize();
    });
}

void snmTableViewCellWithSwitcher::prepareAndShowSwitchForHealthApp()
{
    // The lambda captures this; the connection made in prepareSwitch uses this cell as its
    // context, so the callback cannot outlive the cell.
    prepareSwitch(storedYes(kSaveToHealthKey), true, [this](bool on) { switchExportHealthApp(on); });
}

void snmTableViewCellWithSwitcher::prepareAndShowSwitchForThemeSelection()
{
    // On means the scheme is not the default one. Turning on sets the white theme and logs an
    // event; turning off sets the dark theme without an event.
    prepareSwitch(!PBAppearance::appearance().isDefaultScheme(), false, [](bool on) {
        if (on) {
            PBAppearance::setupWhiteTheme();
            snmEventTracer::addEvent(QStringLiteral("switchToWhiteInSettings"));
        } else {
            PBAppearance::setupDarkTheme();
        }
    });
}

void snmTableViewCellWithSwitcher::switchExportHealthApp(bool on)
{
    // Turning off needs no permission, so NO is stored and logged at once.
    if (!on) {
        storeYesNo(kSaveToHealthKey, false);
        snmEventTracer::addEvent(QStringLiteral("disableHealthAppExport"));
        return;
    }
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Request HealthApp access"));
    // The answer arrives later, when the switch may have been replaced by another prepareSwitch
    // call or deleted with the cell. The lambda therefore holds only this guarded pointer, which
    // reads as null in that case, and never captures this.
    QPointer<Switch> switcher(switcher_);
    HealthExportPermission::shared().requestdbaValuePermissions([switcher](bool allowed) {
        if (allowed) {
            // YES is stored only once access is allowed, so a refusal leaves the stored value as
            // it was.
            storeYesNo(kSaveToHealthKey, true);
            snmEventTracer::addEvent(QStringLiteral("enableHealthAppExport"));
            return;
        }
        snmEventTracer::addEvent(QStringLiteral("healthAppPermissionsDenied"));
        if (switcher)
            switcher->setOn(false);
        presentAlert(localised(QStringLiteral("Access denied")),
                     localised(QStringLiteral("Please allow Sonarium write data in Health app settings")));
    });
}

void snmTableViewCellWithSwitcher::prepareSwitch(bool on, bool withQuestionSign, std::function<void(bool)> changed)
{
    // Deleting the old switch also drops its connection, so calling a prepare method again leaves
    // only the new callback attached.
    delete switcher_;
    delete questionSign_;
    // The pointer is reset so that layoutSubviews, and a later prepare call without the mark,
    // never touch the deleted widget.
    questionSign_ = nullptr;
    switcher_ = new Switch(contentView());
    switcher_->setTintColor(accentRed());
    switcher_->setOnTintColor(accentRed());
    switcher_->setOn(on);
    // The connection uses this cell as its context, so the callback stops when the cell is
    // destroyed.
    connect(switcher_, &Switch::valueChanged, this, std::move(changed));
    switcher_->show();
    if (withQuestionSign) {
        questionSign_ = new PBStyledView(contentView());
        RefreshColorScheme::setBackgroundColor(questionSign_, QColor(46, 46, 52));
        questionSign_->setRound(true);
        auto* mark = new Label(questionSign_);
        mark->setFont(QFont(QFont().family(), 19));
        mark->setTextColor(QColor(Qt::lightGray));
        mark->setTextAlignment(Qt::AlignCenter);
        mark->setText(QStringLiteral("?"));
        mark->setGeometry(0, 0, kMarkSize, kMarkSize);
        // A click on the mark is a click on its row (which explains the setting); the keyboard
        // reaches the mark too, and Space or Return on it does the same.
        KeyboardActivation::install(questionSign_, [this] { emit tapped(); });
        questionSign_->show();
    }
    // Laying out again puts the new switch and mark in place and shortens the title at once.
    layoutSubviews();
}

void snmTableViewCellWithSwitcher::layoutSubviews()
{
    snmSettingsTableViewCell::layoutSubviews();
    // A cell that has not been prepared keeps the base layout.
    if (!switcher_)
        return;
    const QWidget* content = contentView();
    const QSize size = switcher_->sizeHint();
    // For a switch hint of 51 x 31 in a 375 x 43 content view, the switch sits at x 375 - 15 - 51
    // = 309, y 6. With a mark, the mark sits at 309 - 15 - 30 = 264, y 6.
    const int switchX = content->width() - kSpacing - size.width();
    switcher_->setGeometry(switchX, (content->height() - size.height()) / 2, size.width(), size.height());
    int accessoryX = switchX;
    if (questionSign_) {
        accessoryX = switchX - kSpacing - kMarkSize;
        questionSign_->setGeometry(accessoryX, (content->height() - kMarkSize) / 2, kMarkSize, kMarkSize);
    }
    QRect title = textLabel()->geometry();
    // This only ever narrows the title: the base width (at most 300) is kept when it already ends
    // 8 points before the accessory. With the title at x 50 and the mark at 264, the limit is 264
    // - 8 - 50 = 206.
    title.setWidth(std::max(0, std::min(title.width(), accessoryX - 8 - title.x())));
    textLabel()->setGeometry(title);
}
