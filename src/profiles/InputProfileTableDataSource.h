#pragma once
#include <QList>
#include <QPointer>

#include <memory>

#include "platform/views/TableView.h"
#include "profiles/InputProfile.h"
#include "profiles/InputProfileTableViewCell.h"

/// Receives the profile of a tapped row.
class TableDataSourceDelegate {
public:
    virtual ~TableDataSourceDelegate() = default;
    virtual void didSelectItem(const std::shared_ptr<InputProfile>& item) = 0;
};

/// The rows of the profiles list: section 0 the factory profiles, section 1 the user's own, as
/// the profile service has them (its own objects). Rows are 43 pt, section headers 55 pt; while
/// the user has no profiles, their header explains how to make one (kEmptyNoteHeight more). The
/// applied profile's row is marked in the brand red.
/// Main thread only.
class InputProfileTableDataSource : public TableViewDataSource,
                                    public TableViewDelegate,
                                    public InputProfileTableViewCellDelegate {
public:
    static constexpr double kRowHeight = 43;
    static constexpr double kHeaderHeight = 55;
    static constexpr double kEmptyNoteHeight = 48;

    InputProfileTableDataSource();

    /// Row taps and edit requests go to `delegate` (a screen that also adopts
    /// InputProfileTableViewCellDelegate gets the edit requests).
    void setDataSourceDelegate(TableDataSourceDelegate* delegate) { dataSourceDelegate_ = delegate; }

    /// Reads both lists from the profile service again.
    void reloadProfiles();
    /// Section 0: factory profile, section 1: user profile; none beyond the lists.
    std::shared_ptr<InputProfile> profileAtIndexPath(const IndexPath& indexPath) const;

    const QList<std::shared_ptr<InputProfile>>& predefinedProfiles() const { return predefinedProfiles_; }
    const QList<std::shared_ptr<InputProfile>>& userDefinedProfiles() const { return userDefinedProfiles_; }

    // TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;

    // InputProfileTableViewCellDelegate: passed on to the screen.
    void editProfileRequested(InputProfileTableViewCell* cell) override;

private:
    TableDataSourceDelegate* dataSourceDelegate_ = nullptr;
    QList<std::shared_ptr<InputProfile>> userDefinedProfiles_;
    QList<std::shared_ptr<InputProfile>> predefinedProfiles_;
};
