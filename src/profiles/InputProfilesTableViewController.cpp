/*
 * Runs the profiles list screen and hands its actions to InputProfilesService. loadView builds the
 * table and the add button; viewDidLoad makes tableDataSource_ the table's data source and
 * delegate, with this controller as its delegate, and subscribes to new external inputs and
 * current-profile changes, each of which reloads the data source and then the table. Selecting a
 * row applies the profile and, after two timed steps, returns to the root screen. The edit button
 * of a row and a newly created profile both open the profile setup through ProfilesScenes.
 */
#include "profiles/InputProfilesTableViewController.h"

#include <QPointer>

#include "services/Localised.h"
#include "services/snmEventTracer.h"
#include "engine/inputs/DeviceInputsService.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/AlertController.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/NavigationController.h"
#include "profiles/InputProfilesService.h"
#include "profiles/ProfileEnableSource.h"
#include "profiles/ProfilesScenes.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/NativeUniversalLoadingView.h"
#include "ui/RefreshColorScheme.h"

InputProfilesTableViewController::InputProfilesTableViewController(QObject* parent) : ViewController(parent) {}

InputProfilesTableViewController::~InputProfilesTableViewController()
{
    // Observers are registered with this controller as owner in viewDidLoad; removing them here
    // keeps a later notification from calling reload() on a destroyed controller.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void InputProfilesTableViewController::loadView()
{
    tableView_ = new TableView;
    tableView_->registerCellFactory(InputProfileTableViewCell::reuseIdentifier,
                                    [] { return new InputProfileTableViewCell; });
    tableView_->setFrameShape(QFrame::NoFrame);
    addButton_ = new Button;
    addButton_->setTitle(QStringLiteral("+"));
    addButton_->setTitleFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 26));
    addButton_->setTitleColor(PaletteColor::named(QStringLiteral("brandRed")));
    addButton_->setFixedSize(44, 44);
    addButton_->setCursor(Qt::PointingHandCursor);
    addButton_->setAccessibleName(localised(QStringLiteral("microphone_setup.create_new.title")));
    connect(addButton_, &QAbstractButton::clicked, this, &InputProfilesTableViewController::addNewProfile);
    navigationItem().setRightBarButtonWidget(addButton_);
    setView(tableView_);
    // The table exists only from here on, so its scheme-dependent background can first be set now.
    setupSchemeDependentUI();
}

void InputProfilesTableViewController::setupSchemeDependentUI()
{
    RefreshColorScheme::setBackgroundColor(tableView_->viewport(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(tableView_, ColorPalette::defaultBackground());
}

void InputProfilesTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // One object serves as both data source and delegate of the table, and this controller is its
    // delegate in turn.
    tableView_->setDataSource(&tableDataSource_);
    tableView_->setDelegate(&tableDataSource_);
    tableDataSource_.setDataSourceDelegate(this);
    snmEventTracer::addEvent(QStringLiteral("profiles_table_opened"));
    snmEventTracer::addAmplitudeEvent(QStringLiteral("profiles_table_opened"));
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Both notifications are delivered on the main queue, where reload() has to run; the captured
    // this stays valid because the destructor removes the observers.
    for (const QString& name : {DeviceInputsService::NewExternalInputNotification,
                                InputProfilesService::CurrentProfileChangedNotification})
        center.addObserver(this, name, [this](const Notification&) { reload(); }, NotificationCenter::Delivery::MainQueue);
    setTitle(localised(QStringLiteral("tab_bar.microphone_profiles")));
    tableView_->reloadData();
}

void InputProfilesTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Refetched each time the screen shows, so a profile saved, deleted or created on the setup
    // screen is listed on return.
    reload();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void InputProfilesTableViewController::reload()
{
    // The data source has to refetch its profiles before the table asks it for rows again; in the
    // other order the table would show the old rows.
    tableDataSource_.reloadProfiles();
    tableView_->reloadData();
}

void InputProfilesTableViewController::addNewProfile()
{
    snmEventTracer::addEvent(QStringLiteral("profiles_table_add_profile"));
    const QList<std::shared_ptr<DeviceInputDescription>> inputs = DeviceInputsService::sharedService().selectableInputs();
    // Three cases by input count: none shows a message, one goes straight to naming, more first
    // ask with an action sheet.
    if (inputs.isEmpty()) {
        InformationMessage::show(localised(QStringLiteral("popup.microphone_not_connected")));
        return;
    }
    if (inputs.size() == 1) {
        createProfileFor(inputs.first());
        return;
    }
    auto* sheet = new AlertController(localised(QStringLiteral("microphone_setup.create_new.title")), QString(),
                                      AlertController::Style::ActionSheet);
    // A sheet action can run after this controller is gone; the QPointer turns such a late tap
    // into nothing.
    QPointer<InputProfilesTableViewController> self(this);
    for (const auto& input : inputs) {
        sheet->addAction({input->displayName(), AlertAction::Style::Default, [self, input](const AlertAction&) {
                              if (self)
                                  self->createProfileFor(input);
                          }});
    }
    // An empty handler: cancelling only closes the sheet.
    sheet->addAction({QStringLiteral("Cancel"), AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}

void InputProfilesTableViewController::createProfileFor(const std::shared_ptr<DeviceInputDescription>& input)
{
    QPointer<InputProfilesTableViewController> self(this);
    // The service hands nullptr when naming is cancelled, so then only the table is reloaded; a
    // created profile is pushed into setup first.
    InputProfilesService::sharedService().createNewProfileForInputDescription(
        input, this, [self](std::shared_ptr<InputProfile> profile) {
            if (!self)
                return;
            if (profile)
                ProfilesScenes::pushProfileSetup(self, profile);
            self->tableView_->reloadData();
        });
}

void InputProfilesTableViewController::didSelectItem(const std::shared_ptr<InputProfile>& item)
{
    // A profile whose input is not connected now is not applied; the message is shown and, when
    // this screen was presented, it is dismissed.
    if (!item->inputDevice()->inputDeviceConnected()) {
        InformationMessage::show(localised(QStringLiteral("microphone_setup.mic_not_connected")));
        if (presentingViewController())
            dismissViewControllerAnimated(true);
        return;
    }
    snmEventTracer::addEvent(QStringLiteral("profiles_table_select_profile"));
    // The profile is applied at once; what follows is pacing only: 500 ms of loading view, then
    // the success message, then after another 500 ms the pop to root, about one second in all.
    InputProfilesService::sharedService().enableProfile(item, ProfileEnableSource::selectedFromTable);
    NativeUniversalLoadingView::showLoadingView();
    QPointer<InputProfilesTableViewController> self(this);
    MainQueue::after(kStepDelayMs, [self] {
        NativeUniversalLoadingView::hideLoadingView();
        InformationMessage::showSuccess();
        MainQueue::after(kStepDelayMs, [self] {
            if (self && self->navigationController())
                self->navigationController()->popToRootViewControllerAnimated(true);
        });
    });
}

void InputProfilesTableViewController::editProfileRequested(InputProfileTableViewCell* cell)
{
    // The cell may no longer be in the table, or its row may give no profile; either way the tap
    // is ignored.
    const std::optional<IndexPath> indexPath = tableView_->indexPathForCell(cell);
    const auto profile = indexPath ? tableDataSource_.profileAtIndexPath(*indexPath) : nullptr;
    if (!profile)
        return;
    snmEventTracer::addEvent(QStringLiteral("profiles_table_edit_profile"));
    ProfilesScenes::pushProfileSetup(this, profile);
}
