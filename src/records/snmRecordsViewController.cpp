/*
 * Runs the records screen. It builds the table, the average note, a busy bar and the bar buttons,
 * and serves rows from the shared records data manager as the table's data source and delegate. It
 * handles play, select, delete, remove-all, rename and export. When another row's button is
 * clicked, the previously played row is stopped, and currentSelectedRow_ marks the taller row,
 * shifted or cleared as rows go. Each change to the list is followed by reloadData and
 * updateTableBackgroundView, which switches between the note and the empty-state view. Export
 * builds an archive on a thread-pool worker from a copy of the records and returns the result on
 * the main queue for sharing.
 */
#include "records/snmRecordsViewController.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QThreadPool>

#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "shell/hmShowRating.h"
#include "engine/capture/AudioSessionService.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/share/ShareService.h"
#include "platform/views/AlertController.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/TapGestureRecognizer.h"
#include "records/NoRecordsView.h"
#include "records/RecordAudioCompletion.h"
#include "ui/RecordGlyphs.h"
#include "records/RecordsScenes.h"
#include "records/snmRecordsDataManager.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"
#include "ui/WrappingLabel.h"

Q_LOGGING_CATEGORY(lcRecordsList, "sonarium.records.list")

namespace {
// The same string is the user-defaults flag and the localization key of the hint text.
const QString kHelpKey = QStringLiteral("deleteRowHelp");
// Equal to kRowHeight, so the hint overlay leaves the first row uncovered.
constexpr int kHelpTop = 67;
constexpr int kHelpFadeInMs = 400;
constexpr int kHelpFadeOutMs = 330;
// Overlay background alpha: 0.83 × 255 truncates to 211.
constexpr double kHelpOpacity = 0.83;
constexpr int kAverageNoteMargin = 14;
constexpr int kAverageNoteGap = 6;

Button* barButton(char32_t glyph, const QString& accessibilityKey, QWidget* parent)
{
    // The glyph is drawn black and then tinted. An empty key leaves the button without an
    // accessible name.
    auto* button = new Button(parent);
    // Tinted with the scheme's text colour: a fixed light grey all but vanishes on the light scheme.
    button->setImage(RecordGlyphs::glyph(glyph, 24, Qt::black));
    button->setTintColor(ColorPalette::detailsText());
    button->setFixedSize(36, 36);
    if (!accessibilityKey.isEmpty())
        button->setAccessibleName(Localization::localizedString(accessibilityKey));
    return button;
}
}  // namespace

snmRecordsViewController::snmRecordsViewController(QObject* parent) : ViewController(parent) {}

snmRecordsViewController::~snmRecordsViewController()
{
    // tableView_ is null if loadView never ran. Otherwise data source and delegate are cleared so
    // the table does not call back into a destroyed controller.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

snmRecordsDataManager& snmRecordsViewController::recordsDataManager()
{
    return snmRecordsDataManager::sharedInstance();
}

void snmRecordsViewController::loadView()
{
    auto* root = new QWidget();
    tableView_ = new TableView(root);
    tableView_->setRowHeight(snmRecordsTableViewCell::kRowHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // A record carries several averages (the CSV's running one, the report's LAeq): the note
    // keeps the rows' AVG from being read as another of them.
    averageNote_ = new WrappingLabel(root);
    averageNote_->setText(Localization::localizedString(QStringLiteral("records.average_note")));
    averageNote_->setFont(AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-Roman"), 11));
    averageNote_->setTextColor(ColorPalette::detailsText());
    // Hidden until updateTableBackgroundView finds records.
    averageNote_->hide();
    activity_ = new QProgressBar(root);
    // A 0..0 range makes QProgressBar show an indeterminate busy indicator.
    activity_->setRange(0, 0);
    activity_->setTextVisible(false);
    activity_->setFixedSize(120, 6);
    activity_->hide();
    setView(root);
}

void snmRecordsViewController::viewDidLoad()
{
    snmEventTracer::addEvent(QStringLiteral("Records screen"));
    hmShowRating::showRatingDialogForKey(QStringLiteral("openRecordsRatingPrompt"), RemoteFeatureFlags::getRatingCountForRecordsScreen());

    barButtons_ = new QWidget();
    auto* bar = new QHBoxLayout(barButtons_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    heatMapButton_ = barButton(RecordGlyphs::kHeatMap, QStringLiteral("accessibility.records.heatmap"), barButtons_);
    shareButton_ = barButton(RecordGlyphs::kShare, QStringLiteral("records.export_all"), barButtons_);
    connect(heatMapButton_, &QAbstractButton::clicked, this, &snmRecordsViewController::openHeatMap);
    connect(shareButton_, &QAbstractButton::clicked, this, &snmRecordsViewController::shareAllRecords);
    bar->addWidget(heatMapButton_);
    bar->addWidget(shareButton_);
    // The remove-all button is created only when the remote flag allows it.
    if (RemoteFeatureFlags::shouldShowRemoveAllRecordsButton()) {
        removeAllButton_ = barButton(RecordGlyphs::kTrash, QStringLiteral("records.remove_all"), barButtons_);
        connect(removeAllButton_, &QAbstractButton::clicked, this, &snmRecordsViewController::removeAll);
        bar->addWidget(removeAllButton_);
    }
    navigationItem().setRightBarButtonWidget(barButtons_);
    setupSchemeDependentUI();
    // A record whose audio was cut short shows its length once it has been completed.
    connect(&RecordAudioCompletion::shared(), &RecordAudioCompletion::completed, this, [this] { tableView_->reloadData(); });
    // Rows built from the list as it was would delete or play another record.
    connect(&recordsDataManager(), &snmRecordsDataManager::listLoaded, this, &snmRecordsViewController::reloadRows);
}

void snmRecordsViewController::setupSchemeDependentUI()
{
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(tableView_->viewport(), ColorPalette::defaultBackground());
}

void snmRecordsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    snmEventTracer::addEvent(QStringLiteral("Records_open"));
    setTitle(Localization::localizedString(QStringLiteral("RECORDS")));
    // The list ends a running measurement. Nobody saved it, so it is no record: its files go
    // when the next measurement starts, or at the next start once the window closes.
    snmRecorder::sharedInstance().stopRecording();
    // The bar is shown again because the screen may be entered from one that hid it.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    // The audio session is set for playback before any row can play.
    AudioSessionService::sharedService().setupSessionForPlayback();
    tableView_->reloadData();
    updateTableBackgroundView();
    // The hint appears only while there are records and only until its flag is stored.
    if (needToShowHelp())
        showHelpAboutRows();
}

void snmRecordsViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    stopPlayback();
}

void snmRecordsViewController::viewDidLayoutSubviews()
{
    layoutListArea();
}

void snmRecordsViewController::layoutListArea()
{
    const QRect area = view()->rect();
    int rowsTop = 0;
    // isVisibleTo(view()) works before the screen is on screen, unlike isVisible.
    if (averageNote_->isVisibleTo(view())) {
        const int noteWidth = area.width() - 2 * kAverageNoteMargin;
        const int noteHeight = averageNote_->heightForWidth(noteWidth);
        averageNote_->setGeometry(kAverageNoteMargin, kAverageNoteGap, noteWidth, noteHeight);
        // For a width of 400: the note is 372 wide, and if it needs 30 px, rows start at 42 (30 +
        // 2 × 6) and the help overlay at 109.
        rowsTop = noteHeight + 2 * kAverageNoteGap;
    }
    tableView_->setGeometry(area.adjusted(0, rowsTop, 0, 0));
    if (emptyState_)
        emptyState_->setGeometry(area);
    if (helpOverlay_)
        helpOverlay_->setGeometry(0, rowsTop + kHelpTop, area.width(), area.height());
    // Centres the busy bar over the whole view.
    activity_->move((area.width() - activity_->width()) / 2, (area.height() - activity_->height()) / 2);
}

// ---- Empty state and the swipe hint ------------------------------------------------------------

void snmRecordsViewController::updateTableBackgroundView()
{
    // The note shows only above a non-empty list, and the layout is redone so the rows move up or
    // down with it.
    averageNote_->setVisible(recordsDataManager().itemsCount() > 0);
    layoutListArea();
    if (recordsDataManager().itemsCount() == 0) {
        // The empty view is made once and kept while the list stays empty.
        if (!emptyState_) {
            emptyState_ = new NoRecordsView(view());
            emptyState_->setGeometry(view()->rect());
            emptyState_->show();
        }
        // The bar's actions stay away until the screen is opened again.
        navigationItem().setRightBarButtonWidget(nullptr);
        if (barButtons_)
            barButtons_->hide();
    } else if (emptyState_) {
        // deleteLater, since this may run inside that view's own event handling. Clearing the
        // pointer lets a later empty list make a new one.
        emptyState_->deleteLater();
        emptyState_ = nullptr;
    }
}

bool snmRecordsViewController::needToShowHelp() const
{
    // Any stored value under the key counts, not only "YES".
    return recordsDataManager().itemsCount() > 0 && !UserDefaults::standard().hasStoredValue(kHelpKey);
}

void snmRecordsViewController::showHelpAboutRows()
{
    // The flag is stored and flushed before the hint shows, so it appears at most once even if the
    // app quits while it is up.
    UserDefaults::standard().setString(QStringLiteral("YES"), kHelpKey);
    UserDefaults::standard().synchronize();
    auto* overlay = new QWidget(view());
    overlay->setAttribute(Qt::WA_StyledBackground);
    overlay->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, %1);").arg(int(kHelpOpacity * 255)));
    // Placed from tableView_->y() here and from rowsTop in layoutListArea. Both put it one row
    // below the top of the rows.
    overlay->setGeometry(0, tableView_->y() + kHelpTop, view()->width(), view()->height());
    auto* label = new Label(overlay);
    label->setText(Localization::localizedString(kHelpKey));
    label->setFont(AppFonts::namedFont(QStringLiteral("Gotham-Book"), 16));
    label->setTextColor(PaletteColor(QColor(Qt::white)));
    label->setTextAlignment(Qt::AlignCenter);
    label->setNumberOfLines(0);
    label->setGeometry(20, 20, view()->width() - 40, 130);
    connect(new TapGestureRecognizer(overlay), &GestureRecognizer::action, this, &snmRecordsViewController::closeHelp);
    // The hint lies over the rows: from the keyboard, Space, Return or Esc take it away as a tap does.
    KeyboardActivation::install(overlay, [this] { closeHelp(); });
    KeyboardActivation::closeOnEscape(overlay, [this] { closeHelp(); });
    // The opacity effect starts at 0. The fade-in, parented to the overlay, runs it to 1 and
    // deletes itself when done.
    auto* fade = new QGraphicsOpacityEffect(overlay);
    fade->setOpacity(0);
    overlay->setGraphicsEffect(fade);
    overlay->show();
    overlay->raise();
    auto* fadeIn = new QPropertyAnimation(fade, "opacity", overlay);
    fadeIn->setDuration(kHelpFadeInMs);
    fadeIn->setEasingCurve(QEasingCurve::OutCubic);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    helpOverlay_ = overlay;
}

void snmRecordsViewController::closeHelp()
{
    QWidget* overlay = helpOverlay_;
    // helpOverlay_ is cleared first, so a second call (a tap after a key, or deleteRecord) does
    // nothing.
    helpOverlay_ = nullptr;
    if (!overlay)
        return;
    // This is the effect set in showHelpAboutRows. The fade-out's end deletes the overlay, and
    // with it the effect and label.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect());
    auto* fadeOut = new QPropertyAnimation(fade, "opacity", overlay);
    fadeOut->setDuration(kHelpFadeOutMs);
    fadeOut->setEasingCurve(QEasingCurve::OutCubic);
    fadeOut->setEndValue(0.0);
    connect(fadeOut, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    fadeOut->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- Rows ---------------------------------------------------------------------------------------

int snmRecordsViewController::numberOfRowsInSection(TableView*, int)
{
    return recordsDataManager().itemsCount();
}

TableViewCell* snmRecordsViewController::cellForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // A new cell is built for every row. The reuse identifier is set, but no reused cell is asked
    // for here.
    auto* cell = new snmRecordsTableViewCell();
    cell->setReuseIdentifier(QStringLiteral("MyCell1"));
    cell->setDelegate(this);
    // A row outside the list gets an empty cell with no handlers.
    if (const auto record = recordsDataManager().itemAtIndex(indexPath.row)) {
        cell->setupWithRecord(*record, indexPath);
        // The record is captured by value, not the row, so deleteRecord looks it up again by
        // indexOfItem when the button is clicked.
        connect(cell, &snmRecordsTableViewCell::deleteRequested, this, [this, record] { deleteRecord(*record); });
    }
    return cell;
}

double snmRecordsViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // An unset optional never equals a row, so then all rows have the normal height.
    return currentSelectedRow_ == indexPath.row ? snmRecordsTableViewCell::kPlayingRowHeight
                                                : snmRecordsTableViewCell::kRowHeight;
}

void snmRecordsViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // A playing row is stopped before the details screen is pushed.
    if (auto* cell = qobject_cast<snmRecordsTableViewCell*>(tableView_->cellForRowAtIndexPath(indexPath)); cell && cell->isPlaying())
        cell->stopPlaying();
    showDetailsForRecord(indexPath.row);
}

void snmRecordsViewController::startStopPlaying(snmRecordsTableViewCell* cell)
{
    snmEventTracer::addEvent(QStringLiteral("Start_Stop_playing_from_records"));
    // Clicking another row's button stops the previous row and hides its slider. Clicking the same
    // row toggles it.
    if (lastPlayed_ && lastPlayed_ != cell) {
        lastPlayed_->stopPlaying();
        lastPlayed_->setSliderHidden(true);
    }
    if (cell->isPlaying())
        cell->stopPlaying();
    else
        cell->startPlaying();
    lastPlayed_ = cell;
    // The clicked row becomes the taller one even when it was just stopped. reloadRowHeights
    // applies the new heights.
    currentSelectedRow_ = cell->cellIndexPath().row;
    tableView_->reloadRowHeights();
}

void snmRecordsViewController::stopPlayback()
{
    if (lastPlayed_ && lastPlayed_->isPlaying())
        lastPlayed_->stopPlaying();
}

void snmRecordsViewController::reloadRows()
{
    // Runs when the data manager reloads its list: playback and selection refer to rows that no
    // longer hold.
    stopPlayback();
    currentSelectedRow_.reset();
    tableView_->reloadData();
    updateTableBackgroundView();
}

void snmRecordsViewController::showDetailsForRecord(int row)
{
    const auto record = recordsDataManager().itemAtIndex(row);
    // lastOpened_ names the record a later rename applies to. It is nullopt for a row outside the
    // list, and makeDetailScreen gets that too.
    lastOpened_ = record;
    ViewController* details = RecordsScenes::makeDetailScreen(record, this);
    if (!details) {
        qCWarning(lcRecordsList) << "No detail screen for records";
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(details, true);
}

void snmRecordsViewController::deleteRecord(const snmRecordModel& record)
{
    closeHelp();
    snmEventTracer::addEvent(QStringLiteral("Delete_row"));
    stopPlayback();
    const int row = recordsDataManager().indexOfItem(record);
    // When removal fails, selection and table stay as they were.
    if (!recordsDataManager().removeItemAtIndex(row))
        return;
    // Keeps the selection on the same record. With row 5 selected, deleting row 2 makes it 4,
    // deleting row 5 clears it, and deleting row 7 leaves it at 5.
    if (currentSelectedRow_ == row)
        currentSelectedRow_.reset();
    else if (currentSelectedRow_ && *currentSelectedRow_ > row)
        currentSelectedRow_ = *currentSelectedRow_ - 1;
    tableView_->reloadData();
    updateTableBackgroundView();
}

void snmRecordsViewController::removeAll()
{
    // An empty list shows no popup.
    if (recordsDataManager().itemsCount() == 0)
        return;
    snmEventTracer::addEvent(QStringLiteral("remove_all_confirmation_popup.shown"));
    snmEventTracer::addEvent(QStringLiteral("Delete_all_rows"));
    auto* alert = new AlertController(Localization::localizedString(QStringLiteral("records_table.remove_all_popup.text")),
                                      QString(), AlertController::Style::Alert);
    alert->addAction({Localization::localizedString(QStringLiteral("popup.cancel")), AlertAction::Style::Cancel,
                      [](const AlertAction&) { snmEventTracer::addEvent(QStringLiteral("remove_all_confirmation_popup.cancel")); }});
    // The confirm handler checks self, so confirming after the screen is gone only logs the event.
    QPointer<snmRecordsViewController> self(this);
    alert->addAction({Localization::localizedString(QStringLiteral("hear_test.history.remove")), AlertAction::Style::Destructive,
                      [self](const AlertAction&) {
                          snmEventTracer::addEvent(QStringLiteral("remove_all_confirmation_popup.confirm"));
                          if (!self)
                              return;
                          self->stopPlayback();
                          recordsDataManager().removeAllItems();
                          self->currentSelectedRow_.reset();
                          self->tableView_->reloadData();
                          // The hint is closed before the empty state replaces the rows.
                          self->closeHelp();
                          self->updateTableBackgroundView();
                      }});
    presentViewController(alert, true);
}

void snmRecordsViewController::updateSelectedRecordWithNewName(const QString& name)
{
    // The rename targets the record last opened in details, found again by value. It does nothing
    // when that record is gone or the rename fails.
    if (!lastOpened_ || !recordsDataManager().renameItemAtIndex(recordsDataManager().indexOfItem(*lastOpened_), name))
        return;
    snmEventTracer::addEvent(QStringLiteral("Record_renamed"));
    tableView_->reloadData();
}

void snmRecordsViewController::openHeatMap()
{
    snmEventTracer::addEvent(QStringLiteral("Show_Heat_Map_From_Records"));
    if (ViewController* heatMap = RecordsScenes::makeHeatMapScreen())
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(heatMap, true);
}

// ---- Export -------------------------------------------------------------------------------------

void snmRecordsViewController::shareAllRecords()
{
    prepareZipAndStartExport();
}

void snmRecordsViewController::prepareZipAndStartExport()
{
    // exporting_ blocks a second export until the share sheet closes or the export fails.
    if (exporting_)
        return;
    snmEventTracer::addEvent(QStringLiteral("Export all"));
    stopPlayback();
    exporting_ = true;
    activity_->raise();
    activity_->show();
    // The worker reads a copy: the list may change on the main thread meanwhile.
    const QList<snmRecordModel> records = recordsDataManager().records();
    const QDateTime now = QDateTime::currentDateTime();
    QPointer<snmRecordsViewController> self(this);
    // The worker only passes self on. It is checked and used on the main queue, after the
    // controller may be gone.
    QThreadPool::globalInstance()->start([self, records, now] {
        const RecordsExport::Result result = RecordsExport::build(records, now);
        MainQueue::async([self, result] {
            if (self)
                self->exportFinished(result);
        });
    });
}

void snmRecordsViewController::exportFinished(const RecordsExport::Result& result)
{
    activity_->hide();
    // On failure the flag is reset here; on success, only in the share callback.
    if (!result.succeeded()) {
        exporting_ = false;
        InformationMessage::show(Localization::localizedString(QStringLiteral("records.export_failed")));
        return;
    }
    // The archive stays where it was written: "Open with" hands it to a program that reads it
    // after the share ends, and the user can find it again. The sheet says where it is, and
    // which files it lacks.
    QString message = Localization::localizedString(QStringLiteral("records.export_saved")).replace(QStringLiteral("%@"), result.archivePath);
    // A partial archive adds a line naming its missing files, comma-separated.
    if (result.isPartial())
        message += u'\n'
                   + Localization::localizedString(QStringLiteral("records.export_partial"))
                         .replace(QStringLiteral("%@"), result.missing.join(QStringLiteral(", ")));
    QPointer<snmRecordsViewController> self(this);
    ShareService::shared().share(
        {{result.archivePath}, Localization::localizedString(QStringLiteral("records.export_all")), {}, {}, message}, this,
        [self](bool) {
            if (self)
                self->exporting_ = false;
        });
}
