/*
 * Feeds the profiles table from two lists of shared pointers read from the profile service:
 * section 0 holds the factory profiles, section 1 the user's own. reloadProfiles fills both lists;
 * the constructor calls it once. Reading the user list also refreshes each of those inputs'
 * connected flag, which the cells use to decide between a dimmed or full row and whether to show
 * an edit button. Each cell is coloured against the service's current profile at the moment it is
 * configured. Row taps go to the TableDataSourceDelegate. Edit requests come only from user rows
 * and are passed on when that delegate also adopts InputProfileTableViewCellDelegate.
 */
#include "profiles/InputProfileTableDataSource.h"

#include "services/Localised.h"
#include "profiles/InputLogoView.h"
#include "profiles/InputProfilesService.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {

constexpr int kPredefinedSection = 0;
constexpr int kUserSection = 1;

// A thin line along one edge of a section header.
QWidget* headerLine(QWidget* header, int y, int width)
{
    // Parented to the header, so it is destroyed with it.
    auto* line = new QWidget(header);
    line->setGeometry(0, y, width, 1);
    RefreshColorScheme::setBackgroundColor(line, ColorPalette::settingsSeparator());
    return line;
}

}  // namespace

InputProfileTableDataSource::InputProfileTableDataSource()
{
    reloadProfiles();
}

void InputProfileTableDataSource::reloadProfiles()
{
    InputProfilesService& service = InputProfilesService::sharedService();
    // userDefinedProfiles() also updates the connected flag on each user profile's input before
    // returning the list.
    userDefinedProfiles_ = service.userDefinedProfiles();
    predefinedProfiles_.clear();
    // Appended one by one to convert PredefinedInputProfile pointers to InputProfile pointers; the
    // objects themselves are the service's.
    for (const auto& profile : service.internalPredefinedProfiles())
        predefinedProfiles_.append(profile);
}

std::shared_ptr<InputProfile> InputProfileTableDataSource::profileAtIndexPath(const IndexPath& indexPath) const
{
    // Any other section, or a row outside the list, gives nullptr. For example, section 2, or row
    // 3 of a three-row list.
    const QList<std::shared_ptr<InputProfile>>* list = indexPath.section == kPredefinedSection ? &predefinedProfiles_
                                                      : indexPath.section == kUserSection     ? &userDefinedProfiles_
                                                                                              : nullptr;
    if (!list || indexPath.row < 0 || indexPath.row >= list->size())
        return nullptr;
    return list->at(indexPath.row);
}

int InputProfileTableDataSource::numberOfSectionsInTableView(TableView*)
{
    // Both sections always exist, even when empty; an empty user section is explained by its
    // header instead.
    return 2;
}

int InputProfileTableDataSource::numberOfRowsInSection(TableView*, int section)
{
    // Any section other than 0 is counted from the user list.
    return int(section == kPredefinedSection ? predefinedProfiles_.size() : userDefinedProfiles_.size());
}

TableViewCell* InputProfileTableDataSource::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* dequeued = tableView->dequeueReusableCellWithIdentifier(InputProfileTableViewCell::reuseIdentifier, indexPath);
    auto* cell = qobject_cast<InputProfileTableViewCell*>(dequeued);
    const auto profile = profileAtIndexPath(indexPath);
    // A cell of another class, or an index with no profile, is handed back as dequeued and left
    // unconfigured.
    if (!cell || !profile)
        return dequeued;
    const bool connected = profile->inputDevice()->inputDeviceConnected();
    // Reused cells are reset here on every configuration, so a factory row never keeps a delegate
    // from an earlier user row.
    cell->setDelegate(indexPath.section == kUserSection ? this : nullptr);
    // setCellEnabled shows the edit button for any connected row. It must run before the next
    // line, which hides the button again on factory rows.
    cell->setCellEnabled(connected);
    // Factory profiles are never edited from the list.
    cell->btnEdit()->setVisible(indexPath.section == kUserSection && connected);

    cell->lblTitle()->setText(connected ? profile->displayName()
                                        : QStringLiteral("%1 (%2)").arg(profile->displayName(),
                                                                        localised(QStringLiteral("microphone_setup.not_connected"))));
    cell->ivLogo()->setIcon(profile->inputDevice()->inputLogoImage());
    const auto current = InputProfilesService::sharedService().currentProfile();
    // The applied profile is recognised by id, and currentProfile() is null while no profile's
    // curve is installed, so then no row is marked.
    const bool applied = current && current->profileId() == profile->profileId();
    cell->ivLogo()->setTintColor(PaletteColor::named(applied ? QStringLiteral("brandRed") : QStringLiteral("minorTextColor")));
    cell->lblTitle()->setTextColor(applied ? PaletteColor::named(QStringLiteral("brandRed"))
                                           : PaletteColor::named(QStringLiteral("headerTextColor")));
    return cell;
}

double InputProfileTableDataSource::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return kRowHeight;
}

void InputProfileTableDataSource::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    const auto profile = profileAtIndexPath(indexPath);
    if (profile && dataSourceDelegate_)
        dataSourceDelegate_->didSelectItem(profile);
}

QWidget* InputProfileTableDataSource::viewForHeaderInSection(TableView* tableView, int section)
{
    const int width = tableView->viewport()->width();
    auto* header = new QWidget;
    // The header is built anew on every call and sized by heightForHeaderInSection, so the note
    // and the bottom line fit the same height.
    header->resize(width, int(heightForHeaderInSection(tableView, section)));
    RefreshColorScheme::setBackgroundColor(header, ColorPalette::settingsHeaderBackground());
    auto* title = new Label(header);
    // Title sits 35 pt down in the 55 pt header, leaving 15 pt margins on each side.
    title->setGeometry(15, 35, width - 30, 18);
    title->setTextColor(ColorPalette::settingsHeaderText());
    title->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 12));
    if (section == kPredefinedSection)
        title->setText(localised(QStringLiteral("microphone_setup.predefined_profiles")));
    else if (section == kUserSection)
        title->setText(localised(QStringLiteral("microphone_setup.user_defined_profiles")));
    if (section == kUserSection && userDefinedProfiles_.isEmpty()) {
        // An empty section would leave the user guessing what belongs there.
        auto* note = new Label(header);
        // Placed below the normal header: y = 55 + 4 = 59, height 48 - 8 = 40.
        note->setGeometry(15, int(kHeaderHeight) + 4, width - 30, int(kEmptyNoteHeight) - 8);
        note->setTextColor(ColorPalette::settingsHeaderText());
        note->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 12));
        note->setNumberOfLines(3);
        note->setText(localised(QStringLiteral("microphone_setup.no_user_profiles")));
    }
    headerLine(header, 0, width);
    // Bottom line at height - 1: 54 normally, or 102 when the empty note is shown.
    headerLine(header, int(heightForHeaderInSection(tableView, section)) - 1, width);
    return header;
}

double InputProfileTableDataSource::heightForHeaderInSection(TableView*, int section)
{
    // 55, or 55 + 48 = 103 while the user has no profiles.
    return section == kUserSection && userDefinedProfiles_.isEmpty() ? kHeaderHeight + kEmptyNoteHeight : kHeaderHeight;
}

void InputProfileTableDataSource::editProfileRequested(InputProfileTableViewCell* cell)
{
    // The delegate is held as a TableDataSourceDelegate, so it is cross-cast here. A screen that
    // does not adopt the cell delegate gets no edit requests, and nothing happens.
    if (auto* editor = dynamic_cast<InputProfileTableViewCellDelegate*>(dataSourceDelegate_))
        editor->editProfileRequested(cell);
}
