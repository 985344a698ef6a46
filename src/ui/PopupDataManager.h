#pragma once
#include <QString>
#include <QVariant>

#include "platform/views/TableView.h"

/// Fills an anchored option list (PopupTableView): the rows of section 0 are the options, an
/// optional section 1 holds one help row. Callers implement it for each list (the weighting
/// choice, every analyser option). Main thread only.
class PopupDataManager {
public:
    virtual ~PopupDataManager() = default;

    /// Interface file of one row (see Nib), registered under the reuse identifier "optionCell".
    virtual QString cellNibName() const = 0;
    /// Number of options (rows of section 0).
    virtual int itemsCount() const = 0;
    /// The value of option `index` handed to the delegate (a string or a number).
    virtual QVariant itemAtIndex(int index) const = 0;
    virtual QString titleAtIndex(int index) const = 0;
    /// Fills a row after the list has given its content the background `accentBackground`;
    /// called for the options and for the help row.
    virtual void setupCell(TableViewCell* cell, const IndexPath& indexPath) = 0;
    /// A help row follows the options, in a section of its own.
    virtual bool hasHelp() const = 0;
    /// An option for which this answers false cannot be picked.
    virtual bool userCanSelectItemAtIndex(int index) const
    {
        (void)index;
        return true;
    }
};
