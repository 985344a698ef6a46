/*
 * Builds single-choice settings lists whose rows stand for whole numbers stored under one
 * user-defaults key. The controller is its own table's data source and delegate.
 * cellForRowAtIndexPath gets each row from makeCell(), and setupCellwithTitle compares the stored
 * value with the row's value so that setChecked can mark the matching row. An optional note fills
 * section 0 alone, and its height is measured against the view's width. A tap writes the row's
 * cellSpeed, moves the mark and then calls didChooseValue; layout and scheme changes reload the
 * table from the store.
 */
#include "shell/SettingsChoiceList.h"

#include "services/Localised.h"
#include "shell/SettingsSectionHeader.h"
#include "services/snmEventTracer.h"
#include "shell/snmSettingsTableViewCell.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

namespace {
// The mark shown in a checked row's detailTextLabel_, drawn in the 'ionicons' font that the cell's
// constructor sets; an unchecked row shows an empty string instead.
const QString kCheckMark = QString(QChar(0xF121));
constexpr int kNoteMargin = 14;

/// The explanatory row above a choice list: its text wraps inside the cell's width.
class SettingsChoiceNoteCell : public TableViewCell {
public:
    // The note row is never selectable, and its label takes unlimited lines, so the row's height
    // comes from heightForRowAtIndexPath, which measures the same text in the same 13-point font.
    explicit SettingsChoiceNoteCell(const QString& text) : label_(new Label(contentView()))
    {
        setSelectionStyle(SelectionStyle::None);
        RefreshColorScheme::setBackgroundColor(contentView(), ColorPalette::defaultBackground());
        label_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 13));
        label_->setTextColor(ColorPalette::detailsText());
        label_->setNumberOfLines(0);
        label_->setText(text);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        TableViewCell::resizeEvent(event);
        // Insets the label by kNoteMargin (14) at the sides and by half of it (7) at top and
        // bottom; a 320×69 content view gives the label 292×55.
        label_->setGeometry(contentView()->rect().adjusted(kNoteMargin, kNoteMargin / 2, -kNoteMargin, -kNoteMargin / 2));
    }

private:
    Label* label_;
};
}  // namespace

SettingsChoiceCell::SettingsChoiceCell(QString storeKey, const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(parent),
      storeKey_(std::move(storeKey)),
      textLabel_(new Label(contentView())),
      detailTextLabel_(new Label(contentView())),
      separator_(new QWidget(contentView()))
{
    setReuseIdentifier(reuseIdentifier);
    RefreshColorScheme::setBackgroundColor(contentView(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(separator_, ColorPalette::settingsSeparator());
    setHighlightColor(ColorPalette::settingsCellSelection());
    detailTextLabel_->setFont(AppFonts::namedFont(QStringLiteral("ionicons"), 24));
    detailTextLabel_->setTextColor(snmSettingsTableViewCell::accentRed());
    detailTextLabel_->setTextAlignment(Qt::AlignCenter);
}

// Keeps value as cellSpeed, which a tap later writes to the store. Answers true only when the
// stored value is present, is not of string type and converts to an integer equal to value: a
// stored 500 checks the row of 500, while the string "500" or a missing key checks none.
bool SettingsChoiceCell::setupCellwithTitle(const QString& title, int value)
{
    cellSpeed_ = value;
    textLabel_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 14));
    textLabel_->setTextColor(ColorPalette::detailsText());
    textLabel_->setNumberOfLines(1);
    textLabel_->setText(title);
    const QVariant stored = UserDefaults::standard().objectForKey(storeKey_);
    bool isNumber = false;
    const qint64 storedValue = stored.toLongLong(&isNumber);
    return stored.isValid() && stored.typeId() != QMetaType::QString && isNumber && storedValue == value;
}

void SettingsChoiceCell::setChecked(bool checked)
{
    // The background tint applies only after setShowsSelectionBackground(true); otherwise only the
    // mark sets a checked row apart.
    checked_ = checked;
    detailTextLabel_->setText(checked ? kCheckMark : QString());
    RefreshColorScheme::setBackgroundColor(contentView(), checked && showsSelectionBackground_ ? ColorPalette::settingsCellSelection()
                                                                                                : ColorPalette::defaultBackground());
}

void SettingsChoiceCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    // The mark is 20×20, placed 30 from the right edge. The title starts at x 50, leaves 40 on the
    // right, is capped at 300 and never goes negative: width 320 gives 230 and width 500 gives
    // 300.
    const int width = contentView()->width();
    detailTextLabel_->setGeometry(width - 30, 12, 20, 20);
    textLabel_->setGeometry(50, 12, std::max(0, std::min(300, width - 50 - 40)), 20);
    separator_->setGeometry(15, contentView()->height() - 1, std::max(0, width - 15), 1);
}

SettingsChoiceListViewController::SettingsChoiceListViewController(QString titleKey, QString screenEvent, QString storeKey,
                                                                   QList<Choice> firstSection, QList<Choice> secondSection,
                                                                   QString note, QObject* parent)
    : ViewController(parent),
      titleKey_(std::move(titleKey)),
      screenEvent_(std::move(screenEvent)),
      storeKey_(std::move(storeKey)),
      firstSection_(std::move(firstSection)),
      secondSection_(std::move(secondSection)),
      note_(std::move(note))
{
}

TableView* SettingsChoiceListViewController::tableView() const
{
    // Valid only after loadView has installed a TableView as the view; const_cast lets const
    // callers such as cellTitled reach view().
    return static_cast<TableView*>(const_cast<SettingsChoiceListViewController*>(this)->view());
}

void SettingsChoiceListViewController::loadView()
{
    auto* table = new TableView;
    table->setDataSource(this);
    table->setDelegate(this);
    table->setRowHeight(kRowHeight);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // scrolls by wheel and drag, as the phone's list
    setView(table);
}

void SettingsChoiceListViewController::viewDidLoad()
{
    setTitle(localised(titleKey_));
    navigationItem().setTitle(title());
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    snmEventTracer::addEvent(screenEvent_);
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(tableView()->widget(), ColorPalette::defaultBackground());
    ScreenSchemeRefresh::observeColorScheme(this);
    tableView()->reloadData();
}

int SettingsChoiceListViewController::preferredStatusBarStyle() const
{
    return PBAppearance::appearance().preferredStatusBarStyle();
}

void SettingsChoiceListViewController::setupSchemeDependentUI()
{
    tableView()->reloadData();
}

void SettingsChoiceListViewController::viewDidLayoutSubviews()
{
    // The note's height follows the width: lay the rows out again once the width is known.
    if (!note_.isEmpty() && view()->width() != laidOutWidth_) {
        // laidOutWidth_ starts at -1, so the first layout of a list with a note always reloads.
        // Later layouts reload only when the width changes, because the note row's height depends
        // on it.
        laidOutWidth_ = view()->width();
        tableView()->reloadData();
    }
}

const QList<SettingsChoiceListViewController::Choice>* SettingsChoiceListViewController::choicesOf(int section) const
{
    // With a note, section 0 is the note and firstSection_ is never shown. Sections beyond 1 yield
    // nullptr, which numberOfRowsInSection turns into zero rows.
    if (section == 0 && !isNoteSection(0))
        return &firstSection_;
    if (section == 1)
        return &secondSection_;
    return nullptr;
}

SettingsChoiceCell* SettingsChoiceListViewController::cellTitled(const QString& title) const
{
    // Walks every row of both sections. The note row fails the cast and is skipped, and the first
    // title that matches wins.
    for (int section = 0; section < tableView()->numberOfSections(); ++section)
        for (int row = 0; row < tableView()->numberOfRowsInSection(section); ++row)
            if (auto* cell = dynamic_cast<SettingsChoiceCell*>(tableView()->cellForRowAtIndexPath({section, row})))
                if (cell->textLabel()->text() == title)
                    return cell;
    return nullptr;
}

int SettingsChoiceListViewController::numberOfSectionsInTableView(TableView*)
{
    return 2;
}

int SettingsChoiceListViewController::numberOfRowsInSection(TableView*, int section)
{
    if (isNoteSection(section))
        return 1;
    const QList<Choice>* choices = choicesOf(section);
    return choices ? int(choices->size()) : 0;
}

TableViewCell* SettingsChoiceListViewController::cellForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    if (isNoteSection(indexPath.section))
        return new SettingsChoiceNoteCell(note_);
    SettingsChoiceCell* cell = makeCell();
    // Non-null here: only sections 0 and 1 exist, and section 0 reaches this line only when there
    // is no note.
    const Choice& choice = choicesOf(indexPath.section)->at(indexPath.row);
    cell->setChecked(cell->setupCellwithTitle(choice.title, choice.value));
    return cell;
}

double SettingsChoiceListViewController::heightForRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    if (!isNoteSection(indexPath.section))
        return kRowHeight;
    Label measure;
    measure.setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 13));
    measure.setNumberOfLines(0);
    measure.setText(note_);
    // Measures at the view's width less both margins, with a minimum of 1; width 320 gives 292,
    // and text 40.3 high becomes 41 + 28 = 69.
    const double width = std::max(1, view()->width() - 2 * kNoteMargin);
    return std::ceil(measure.measureText(measure.attributedText(), QFont(), QSizeF(width, 10000)).height()) + 2 * kNoteMargin;
}

QWidget* SettingsChoiceListViewController::viewForHeaderInSection(TableView* table, int)
{
    return SettingsSectionHeader::make(QString(), table->viewport()->width(), kHeaderHeight);
}

double SettingsChoiceListViewController::heightForHeaderInSection(TableView*, int)
{
    return kHeaderHeight;
}

void SettingsChoiceListViewController::didSelectRowAtIndexPath(TableView* table, const IndexPath& indexPath)
{
    // Only choice rows store anything; a tap on the note row fails the cast and is ignored.
    auto* chosen = dynamic_cast<SettingsChoiceCell*>(table->cellForRowAtIndexPath(indexPath));
    if (!chosen)
        return;
    UserDefaults& store = UserDefaults::standard();
    // Writes and synchronises before touching the cells, so didChooseValue runs after the new
    // value is stored.
    store.setInteger(chosen->cellSpeed(), storeKey_);
    store.synchronize();
    // Every choice cell the table returns is set, so the tapped cell is marked and all others are
    // cleared.
    for (int section = 0; section < table->numberOfSections(); ++section)
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
            if (auto* cell = dynamic_cast<SettingsChoiceCell*>(table->cellForRowAtIndexPath({section, row})))
                cell->setChecked(cell == chosen);
    didChooseValue(chosen->cellSpeed());
}
