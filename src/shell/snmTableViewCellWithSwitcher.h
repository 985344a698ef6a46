#pragma once
#include "shell/snmSettingsTableViewCell.h"

class PBStyledView;
class Switch;

/// A settings row with a switch bound to one stored setting, and for three settings a "?" mark
/// before it (the row's tap explains the setting; Tab reaches the mark, and Space or Return on
/// it acts as that tap). Every switch stores its own state the moment it is flipped, and the
/// store is synchronised at once:
///
/// | prepare method                           | setting                          | stored values |
/// | prepareAndShowSwitch                     | "runAtStartup"                   | "YES" / "NO"  |
/// | prepareAndShowSwitchForBackground        | "RUN_IN_BACKGROUND_KEY"          | "YES" / "NO"  |
/// | prepareAndShowSwitchForAutoSave          | "AUTO_SAVE_KEY" (with "?")       | "YES" / "NO"  |
/// | prepareAndShowSwitchForLosslessRecording | "LOSSLESS_RECORDING_ENABLED_KEY" (with "?") | boolean |
/// | prepareAndShowSwitchForHealthApp         | "SAVE_TO_HEALTH_APP_KEY" (with "?"): on only once access is allowed | "YES" / "NO" |
/// | prepareAndShowSwitchForThemeSelection    | the colour scheme (on: the light scheme) | "kColorSchemeKey" |
/// | prepareAndShowSwitchForNotifications     | the notification permission (on: allowed) | the notification centre's state |
///
/// Main thread only.
class snmTableViewCellWithSwitcher : public snmSettingsTableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "SettingsSwitcherCell";

    explicit snmTableViewCellWithSwitcher(QWidget* parent = nullptr);

    void prepareAndShowSwitch();
    void prepareAndShowSwitchForBackground();
    void prepareAndShowSwitchForAutoSave();
    void prepareAndShowSwitchForLosslessRecording();
    void prepareAndShowSwitchForHealthApp();
    void prepareAndShowSwitchForThemeSelection();
    void prepareAndShowSwitchForNotifications();

    Switch* switcher() const { return switcher_; }
    PBStyledView* questionSign() const { return questionSign_; }

protected:
    void layoutSubviews() override;

private:
    /// Makes the switch (and the "?" mark), shows `on`, and runs `changed` with each new state.
    void prepareSwitch(bool on, bool withQuestionSign, std::function<void(bool)> changed);
    void switchExportHealthApp(bool on);

    Switch* switcher_ = nullptr;
    PBStyledView* questionSign_ = nullptr;
};
