#pragma once
#include <QVariant>

class PopupTableView;

/// Receives the choice of an anchored option list. Both operations are optional.
/// Main thread only.
class PopupTableViewDelegate {
public:
    virtual ~PopupTableViewDelegate() = default;
    /// popupTableView:didSelect: — option `item` (the data manager's itemAtIndex) was picked.
    virtual void popupTableView(PopupTableView* list, const QVariant& item)
    {
        (void)list, (void)item;
    }
    /// The help row was picked.
    virtual void popupTableViewCallHelp(PopupTableView* list) { (void)list; }
};
