#pragma once
#include "shell/SettingsChoiceList.h"

/// A row of the response-time list ("SpeedCell"); no selection highlight.
class snmSpeedSelectTableViewCell : public SettingsChoiceCell {
    Q_OBJECT
public:
    explicit snmSpeedSelectTableViewCell(QWidget* parent = nullptr);
};

/// The response-time choice: how often the main screen takes and shows a reading, stored in
/// milliseconds under "RESPONSE_TIME_IN_MILLISECONDS": "Slow" 500 and "Fast" 200, then 50, 100,
/// 300, 400 and 1000 ms. A tap also clears the response time kept aside for the arrow gauge
/// (AppSettingsState::savedResponseTime), so a later gauge change does not bring back an older
/// choice. Event "Speed_Select_Screen" when it opens.
/// Main thread only.
class snmSpeedSelectControllerViewController : public SettingsChoiceListViewController {
    Q_OBJECT
public:
    explicit snmSpeedSelectControllerViewController(QObject* parent = nullptr);

protected:
    SettingsChoiceCell* makeCell() const override;
    void didChooseValue(int value) override;
};
