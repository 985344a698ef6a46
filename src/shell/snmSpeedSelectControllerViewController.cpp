/*
 * Binds the response-time list to the generic choice list. The constructor hands the base class a
 * title, an event name, the stored key and two groups of label/millisecond pairs. makeCell
 * supplies the row type. didChooseValue receives the chosen value, ignores it, and only resets the
 * saved response time to 0.
 */
#include "shell/snmSpeedSelectControllerViewController.h"

#include "services/AppSettingsState.h"
#include "services/Constants.h"
#include "services/Localised.h"

snmSpeedSelectTableViewCell::snmSpeedSelectTableViewCell(QWidget* parent)
    : SettingsChoiceCell(QString::fromLatin1(Constants::UserDefaults::responseTimeInMilliseconds), QStringLiteral("SpeedCell"), parent)
{
    setSelectionStyle(SelectionStyle::None);
}

snmSpeedSelectControllerViewController::snmSpeedSelectControllerViewController(QObject* parent)
    : SettingsChoiceListViewController(QStringLiteral("Response time"), QStringLiteral("Speed_Select_Screen"),
                                       QString::fromLatin1(Constants::UserDefaults::responseTimeInMilliseconds),
                                       {{localised(QStringLiteral("Slow")), 500}, {localised(QStringLiteral("Fast")), 200}},
                                       {{QStringLiteral("50ms"), 50},
                                        {QStringLiteral("100ms"), 100},
                                        {QStringLiteral("300ms"), 300},
                                        {QStringLiteral("400ms"), 400},
                                        {QStringLiteral("1000ms"), 1000}},
                                       QString(), parent)
{
}

SettingsChoiceCell* snmSpeedSelectControllerViewController::makeCell() const
{
    // Each call returns a fresh, unparented row, so every row carries the SpeedCell identifier and
    // no selection style.
    return new snmSpeedSelectTableViewCell;
}

void snmSpeedSelectControllerViewController::didChooseValue(int)
{
    // The chosen value is not used here; writing 0 is what clears the response time saved for the
    // gauge.
    AppSettingsState::currentState().setSavedResponseTime(0);
}
