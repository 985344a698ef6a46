/*
 * Sets up the auto-save interval screen on the shared choice-list base, giving it five minute
 * values, the "AUTO_SAVE_TIME" key, an explanatory note and its own cell type.
 */
#include "shell/snmSelectAutosaveTimeTableViewController.h"

#include "services/Localised.h"

namespace {

QList<SettingsChoiceListViewController::Choice> minuteChoices()
{
    QList<SettingsChoiceListViewController::Choice> choices;
    // Labels read like "15 minutes"; the value paired with each is the plain number of minutes.
    for (int minutes : {5, 10, 15, 20, 30})
        choices.append({QStringLiteral("%1 %2").arg(minutes).arg(localised(QStringLiteral("minutes"))), minutes});
    return choices;
}

}  // namespace

snmAutoSaveCellTableViewCell::snmAutoSaveCellTableViewCell(QWidget* parent)
    : SettingsChoiceCell(QStringLiteral("AUTO_SAVE_TIME"), QStringLiteral("AutoSaveCell"), parent)
{
    setShowsSelectionBackground(true);
}

snmSelectAutosaveTimeTableViewController::snmSelectAutosaveTimeTableViewController(QObject* parent)
    : SettingsChoiceListViewController(QStringLiteral("Auto-save time"), QStringLiteral("Autosave_Select_Screen"),
                                       QStringLiteral("AUTO_SAVE_TIME"), {}, minuteChoices(),
                                       localised(QStringLiteral("settings.auto_save.background_note")), parent)
{
}

SettingsChoiceCell* snmSelectAutosaveTimeTableViewController::makeCell() const
{
    return new snmAutoSaveCellTableViewCell;
}
