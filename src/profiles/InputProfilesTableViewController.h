#pragma once
#include <memory>

#include "platform/views/ViewController.h"
#include "profiles/InputProfileTableDataSource.h"

class Button;
class TableView;

/// The profiles list: factory profiles and the user's own, refreshed when shown, when an
/// external input is connected and when a profile is applied anywhere. Tapping a profile of a
/// connected input applies it and goes back to the root screen; the edit button of a user
/// profile opens its setup; the add button makes a profile for a connected external input.
/// Main thread only.
class InputProfilesTableViewController : public ViewController,
                                         public TableDataSourceDelegate,
                                         public InputProfileTableViewCellDelegate {
    Q_OBJECT
public:
    static constexpr int kStepDelayMs = 500;

    explicit InputProfilesTableViewController(QObject* parent = nullptr);
    ~InputProfilesTableViewController() override;

    TableView* tableView() const { return tableView_; }
    InputProfileTableDataSource& tableDataSource() { return tableDataSource_; }
    Button* addButton() const { return addButton_; }

    /// The add button: no external input -> "popup.microphone_not_connected"; one -> the naming
    /// alert for it; several -> an action sheet to choose. A created profile opens in setup.
    void addNewProfile();

    void didSelectItem(const std::shared_ptr<InputProfile>& item) override;
    void editProfileRequested(InputProfileTableViewCell* cell) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupSchemeDependentUI() override;
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

private:
    void reload();
    void createProfileFor(const std::shared_ptr<DeviceInputDescription>& input);

    InputProfileTableDataSource tableDataSource_;
    TableView* tableView_ = nullptr;
    Button* addButton_ = nullptr;
};
