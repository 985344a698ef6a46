#pragma once
#include "shell/SpectrumBasePopupDataManager.h"

/// The weighting list of the main screen and the analyser: "dB-A", "dB-C", "dB-Z", "NR", "NC"
/// (any row outside 1..4 answers "dB-A"), with a help row. The stored "weighting" is marked;
/// each row's badge carries the feature id "7_0.mainView.weightings_popup.<item>" and the help
/// row's "7_0.mainView.weightings_popup.question".
/// Main thread only.
class DbMeasurePopupDataManager : public SpectrumBasePopupDataManager {
public:
    QStringList itemsArray() const override;
    QStringList titlesArray() const override { return itemsArray(); }
    QString valueKey() const override { return QStringLiteral("weighting"); }

    int itemsCount() const override { return 5; }
    QVariant itemAtIndex(int index) const override;
    QString titleAtIndex(int index) const override { return itemAtIndex(index).toString(); }
    void setupCell(TableViewCell* cell, const IndexPath& indexPath) override;
    bool hasHelp() const override { return true; }
};
