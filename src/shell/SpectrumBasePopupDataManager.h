#pragma once
#include <QStringList>

#include "ui/PopupDataManager.h"

class Label;

/// The base of the string-valued option lists: the items (the values stored under valueKey())
/// and their titles by row, the "PopupTableViewCell" row, no help row, every row selectable. A
/// row shows its title in `defaultText` when its item is the stored value, else in
/// `weightingModeMain`. Lists never store anything: the picked item goes to the list's delegate.
/// Main thread only.
class SpectrumBasePopupDataManager : public PopupDataManager {
public:
    virtual QStringList itemsArray() const { return {QString()}; }
    virtual QStringList titlesArray() const { return {QString()}; }
    /// The user-defaults key of the option; empty in the base.
    virtual QString valueKey() const { return {}; }

    int itemsCount() const override { return int(itemsArray().size()); }
    /// The item, or an invalid value outside the list.
    QVariant itemAtIndex(int index) const override;
    /// The title, or "" outside the list.
    QString titleAtIndex(int index) const override;
    QString cellNibName() const override { return QStringLiteral("PopupTableViewCell"); }
    void setupCell(TableViewCell* cell, const IndexPath& indexPath) override;
    bool hasHelp() const override { return false; }
    bool userCanSelectItemAtIndex(int) const override { return true; }

    /// The title styling of option rows (and of the weighting label): the whole text in
    /// `defaultText` when selected, else in `weightingModeMain`.
    static void setWeightingString(Label* label, const QString& text, bool isSelected);
};
