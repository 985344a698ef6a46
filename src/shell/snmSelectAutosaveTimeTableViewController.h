#pragma once
#include "shell/SettingsChoiceList.h"

/// A row of the auto-save list ("AutoSaveCell"); the chosen row also shows the selection tint.
class snmAutoSaveCellTableViewCell : public SettingsChoiceCell {
    Q_OBJECT
public:
    explicit snmAutoSaveCellTableViewCell(QWidget* parent = nullptr);
};

/// The auto-save interval choice, stored in minutes under "AUTO_SAVE_TIME": a note on what
/// auto-save does, then 5, 10, 15, 20 and 30 "minutes". Event "Autosave_Select_Screen" when it
/// opens. Main thread only.
class snmSelectAutosaveTimeTableViewController : public SettingsChoiceListViewController {
    Q_OBJECT
public:
    explicit snmSelectAutosaveTimeTableViewController(QObject* parent = nullptr);

protected:
    SettingsChoiceCell* makeCell() const override;
};
