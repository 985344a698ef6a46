#pragma once
#include "ui/PopupDataManager.h"

/// The caption list the main screen opens at the caption: the kinds of caption in the order
/// for-all (1), for-babies (2), approximate (0) and, when sound-type detection is offered,
/// sound type (3), with a help row. The current kind is marked; the sound-type row carries the
/// new-feature badge "8_2.mainView.sound_level_popup.type_detection", which picking it does not
/// mark explored. A row's item is its kind as an integer.
/// Main thread only.
class SafeLevelPopupDataManager : public PopupDataManager {
public:
    QString cellNibName() const override { return QStringLiteral("PopupTableViewCell"); }
    /// 4 with sound-type detection offered, else 3.
    int itemsCount() const override;
    /// The kind of caption of a row; rows outside 1..3 answer the for-all kind.
    int typeAtIndex(int index) const;
    QVariant itemAtIndex(int index) const override { return typeAtIndex(index); }
    QString titleAtIndex(int index) const override;
    void setupCell(TableViewCell* cell, const IndexPath& indexPath) override;
    bool hasHelp() const override { return true; }
};
