// The records list, the detail screen and the heat map in a phone-sized window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "RecordsTestSupport.h"
#include "startup/AppStartup.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/PropertyList.h"
#include "platform/location/LocationManager.h"
#include "platform/maps/MapServiceAddresses.h"
#include "platform/maps/MapView.h"
#include "platform/registry/ServiceSlot.h"
#include "platform/share/DesktopShareService.h"
#include "platform/share/ShareService.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "records/MapSourceAlert.h"
#include "records/PDFNoiseReport.h"
#include "records/RecordAudioCompletion.h"
#include "records/RecordDuration.h"
#include "records/RecordFilesCleanup.h"
#include "records/RecordKeepingService.h"
#include "records/RecordsExport.h"
#include "records/snmDetailRecordController.h"
#include "records/snmHeatMapViewController.h"
#include "records/snmRecordsDataManager.h"
#include "records/snmRecordsLocationDataManager.h"
#include "records/snmRecordsViewController.h"
#include "engine/capture/SAudioController.h"
#include "engine/fft/BufferManager.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/audio/CafRepair.h"
#include "records/snmRecordsTableViewCell.h"
#include "support/AudioTestFiles.h"
#include "support/CafTestFile.h"
#include "support/HeldCafRepairs.h"
#include "support/PulseTestSink.h"
#include "platform/foundation/Localization.h"
#include "platform/views/ProgressOverlay.h"
#include "support/LoopbackHttpServer.h"
#include "support/MouseDriver.h"
#include "support/ScreenTestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

/// Remembers what was shared (and the files as they were then) and ends the sharing at once.
class RecordingShareService : public ShareService {
public:
    // Every request is logged, together with whether each file existed at the moment of sharing,
    // and the completion reports success at once so the screen can finish.
    void share(const Request& request, ViewController*, Completion completion) override
    {
        requests.append(request);
        for (const QString& file : request.files)
            existedWhenShared.append(QFile::exists(file));
        if (completion)
            completion(true);
    }
    QList<Request> requests;
    QList<bool> existedWhenShared;
};

const QDateTime kScreensSaved(QDate(2026, 6, 1), QTime(12, 0));

class RecordScreens : public testing::Test {
protected:
    void SetUp() override
    {
        LocationManager::setSourceFactory([](QObject*) { return nullptr; });
        // Installed before the components register, so the screens share through this service.
        sharing = std::make_shared<RecordingShareService>();
        ServiceSlot<ShareService>::set(sharing);
        AppStartup::registerComponents();
    }

    void TearDown() override { window.reset(); }

    /// Adds a record whose files named by `suffixes` exist (".caf" is a real 2 s audio file).
    void addRecord(const QString& fileName, const QString& name, const QStringList& suffixes, int minutesAfter = 0)
    {
        const QDir documents(FileSystem::documentsDirectory());
        for (const QString& suffix : suffixes) {
            const QString path = documents.filePath(fileName + suffix);
            // Audio suffixes get a real WAV of 2 × 88200 samples in two channels, which is 2 s at
            // 44100 Hz; other suffixes get an ordinary file.
            if (suffix == ".caf" || suffix == ".wav")
                ASSERT_TRUE(TestSupport::writeWavFile(path, std::vector<float>(2 * 88200, 0.1f), 2));
            else
                ASSERT_TRUE(RecordsTest::writeFile(path));
        }
        snmRecordModel record;
        record.fileName = fileName;
        record.recordName = name;
        record.peakSound = 70;
        record.maxSound = 81;
        // The average varies with the minute offset: 2 gives 62, while 0 and 600 both give 60.
        record.avgSound = 60 + minutesAfter % 30;
        record.minSound = 40;
        // The start is two minutes before the save, matching the "02:00" length text.
        record.lastDate = kScreensSaved.addSecs(minutesAfter * 60 - 120);
        record.recordLength = "02:00";
        record.saveDate = kScreensSaved.addSecs(minutesAfter * 60);
        snmRecordsDataManager::sharedInstance().addItem(record);
    }

    void addPlace(double latitude, double longitude, int minutesAfter)
    {
        snmRecordLocationModel place;
        place.latitude = latitude;
        place.longitude = longitude;
        place.locationDate = kScreensSaved.addSecs(minutesAfter * 60);
        snmRecordsLocationDataManager::sharedInstance().addItem(place);
    }

    /// `screen` as the root of a navigation stack in a phone-sized window.
    template <class Screen>
    Screen* show(Screen* screen)
    {
        window = std::make_unique<Window>();
        window->resize(DeviceProfile::current().mainScreenBounds().toSize());
        // A plain navigation controller, so top() can read the screen that is pushed onto it.
        navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot return from a function
        // that returns a value.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return screen->appearanceState() == ViewController::AppearanceState::Appeared; }));
        return screen;
    }

    ViewController* top() const { return navigation->topViewController(); }

    /// What another run's settings file holds of Den ("dddd").
    enum class DenThere { Absent, Listed, Deleted };

    /// Another run's settings file lists Attic, Bath and Cellar ("aaaa", "bbbb", "cccc"), and Den
    /// as `den` says. This start cannot read it (something else is at its path for a while): this
    /// run lists Cellar rebuilt from its files, without its name, and Den.
    void startWithAnotherRunsSettingsUnreadable(DenThere den)
    {
        // First phase: these adds write the other run's list to the settings file.
        snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
        addRecord("aaaa", "Attic", {".caf"}, 0);
        addRecord("bbbb", "Bath", {".caf"}, 1);
        addRecord("cccc", "Cellar", {".caf"}, 2);
        if (den != DenThere::Absent)
            addRecord("dddd", "Den", {".caf"}, 3);
        // Removing Den here leaves its deletion in the file that will be read again later.
        if (den == DenThere::Deleted)
            ASSERT_TRUE(records.removeItemAtIndex(3));
        // Set before the first write, so the list screen later shows no hint over the rows.
        UserDefaults::standard().setString("YES", "deleteRowHelp");
        settingsPath = UserDefaults::standard().filePath();
        // Flushed to the file, then the in-memory store is dropped so the next access reads from
        // disk.
        ASSERT_TRUE(UserDefaults::standard().synchronize());
        UserDefaults::resetStandardForTesting();
        // The file is moved away and a folder takes its path, so the next read of the settings
        // fails.
        ASSERT_TRUE(QFile::rename(settingsPath, settingsPath + ".away"));
        ASSERT_TRUE(QDir().mkpath(settingsPath));
        // Reloading against the unreadable path must list nothing.
        records.loadRecords();
        ASSERT_EQ(records.itemsCount(), 0);
        // Written into the new, empty store, so this run also shows no hint.
        UserDefaults::standard().setString("YES", "deleteRowHelp");
        // This run's list: Cellar without its name, as if rebuilt from its files, and Den.
        addRecord("cccc", "", {".caf"}, 2);
        addRecord("dddd", "Den", {".caf"}, 3);
    }

    /// The settings file reads again: the store's next write brings its list back with this run's.
    void settingsReadAgain()
    {
        // The folder goes and the other run's file returns to its path.
        ASSERT_TRUE(QDir(settingsPath).removeRecursively());
        ASSERT_TRUE(QFile::rename(settingsPath + ".away", settingsPath));
        // Any write makes the store write its file, which is the moment the returned list is
        // merged with this run's.
        UserDefaults::standard().setString("YES", "SHOWED_LOCATION_HINT_KEY");
        ASSERT_TRUE(UserDefaults::standard().synchronize());
    }

    /// "<file name>=<name>" of every record listed now.
    static QStringList listedRecords()
    {
        const snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
        QStringList listed;
        for (int i = 0; i < records.itemsCount(); ++i)
            listed.append(records.itemAtIndex(i)->fileName + "=" + records.itemAtIndex(i)->recordName);
        return listed;
    }

    /// "<file name>=<name>" of every record in the settings file on disk.
    QStringList recordsInSettingsFile() const
    {
        QFile file(settingsPath);
        // A file that cannot be opened yields one "unreadable" entry, so a comparison with the
        // list fails instead of matching two empty lists.
        if (!file.open(QIODevice::ReadOnly))
            return {"unreadable"};
        QStringList stored;
        const std::optional<QVariant> values = PropertyList::parse(file.readAll());
        // Each entry under the list's store key is read through initWithArray, just as the list
        // reads it.
        for (const QVariant& entry : values.value_or(QVariant()).toMap().value(snmRecordsDataManager::kStoreKey).toList()) {
            const snmRecordModel record = snmRecordModel::initWithArray(entry.toList());
            stored.append(record.fileName + "=" + record.recordName);
        }
        return stored;
    }

    /// The names the list's rows show, and those its records should show.
    static std::pair<QStringList, QStringList> shownAndListedNames(const snmRecordsViewController& list)
    {
        const snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
        QStringList shown, listed;
        for (int row = 0; row < list.tableView()->numberOfRowsInSection(0); ++row) {
            auto* cell = qobject_cast<snmRecordsTableViewCell*>(list.tableView()->cellForRowAtIndexPath({0, row}));
            // A row without a cell counts as an empty name, which then differs from the listed
            // names.
            shown.append(cell ? cell->lblDate()->text() : QString());
        }
        for (int i = 0; i < records.itemsCount(); ++i)
            listed.append(records.itemAtIndex(i)->displayName());
        return {shown, listed};
    }

    /// The list's row that shows `name`.
    static snmRecordsTableViewCell* rowShowing(const snmRecordsViewController& list, const QString& name)
    {
        for (int row = 0; row < list.tableView()->numberOfRowsInSection(0); ++row)
            if (auto* cell = qobject_cast<snmRecordsTableViewCell*>(list.tableView()->cellForRowAtIndexPath({0, row}));
                cell && cell->lblDate()->text() == name)
                return cell;
        return nullptr;
    }

    /// Opens the details of the list's row that shows `name`.
    snmDetailRecordController* openDetails(snmRecordsViewController& list, const QString& name)
    {
        snmRecordsTableViewCell* row = rowShowing(list, name);
        // A missing row gives no index path, and so no details.
        const std::optional<IndexPath> indexPath = row ? list.tableView()->indexPathForCell(row) : std::nullopt;
        if (!indexPath)
            return nullptr;
        list.didSelectRowAtIndexPath(list.tableView(), *indexPath);
        // Null unless the push finished and the top screen is a detail screen.
        return ScreenTestSupport::waitForTransitions(*window) ? qobject_cast<snmDetailRecordController*>(top()) : nullptr;
    }

    /// Renames the record through the details' title, as a click on it does.
    void renameThroughTitle(snmDetailRecordController& details, const QString& name)
    {
        QTest::mouseClick(details.lblTitle(), Qt::LeftButton, {}, details.lblTitle()->rect().center());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<AlertController*>(details.presentedViewController()); }));
        // Only after this wait does the alert take clicks.
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));  // an alert on its way in takes no clicks
        auto* alert = qobject_cast<AlertController*>(details.presentedViewController());
        // Cleared first because typing adds to whatever the field already holds.
        alert->textFields().first()->clear();
        QTest::keyClicks(alert->textFields().first(), name);
        // Action 0 is the one that confirms the new name.
        QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return details.presentedViewController() == nullptr; }));
    }

    /// Den's details opened from the list, then the settings file reads again.
    void openDenDetailsThenReadSettingsAgain(DenThere den)
    {
        ASSERT_NO_FATAL_FAILURE(startWithAnotherRunsSettingsUnreadable(den));
        recordsList = show(new snmRecordsViewController());
        denDetails = openDetails(*recordsList, "Den");
        ASSERT_NE(denDetails, nullptr);
        // Den's details are open while the file reads again, so the tests can see what happens to
        // an open record.
        ASSERT_NO_FATAL_FAILURE(settingsReadAgain());
    }

    // Set by startWithAnotherRunsSettingsUnreadable and used again by the later helpers that read
    // or restore the file.
    QString settingsPath;
    snmRecordsViewController* recordsList = nullptr;
    snmDetailRecordController* denDetails = nullptr;

    std::shared_ptr<RecordingShareService> sharing;
    std::unique_ptr<Window> window;
    NavigationController* navigation = nullptr;
};

TEST_F(RecordScreens, AnEmptyListShowsItsEmptyStateWithoutBarActionsOrHint)
{
    auto* list = show(new snmRecordsViewController());
    EXPECT_NE(list->emptyStateView(), nullptr);
    // No records means no export button on the right of the bar.
    EXPECT_EQ(list->navigationItem().rightBarButtonWidget(), nullptr);
    EXPECT_EQ(list->helpOverlay(), nullptr);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    // The average note stays hidden while there are no rows.
    EXPECT_FALSE(list->averageNote()->isVisible()) << "no rows, nothing to explain";
}

TEST_F(RecordScreens, RowsShowEachRecordsNameReadingsAndAudioLength)
{
    addRecord("aaaa", "Office", {".caf", ".csv"});
    // Only a CSV, with no audio file.
    addRecord("bbbb", "", {".csv"});
    auto* list = show(new snmRecordsViewController());
    EXPECT_EQ(list->emptyStateView(), nullptr);
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    auto* first = qobject_cast<snmRecordsTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    auto* second = qobject_cast<snmRecordsTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->lblDate()->text(), "Office");
    EXPECT_EQ(first->lblLeft()->text(), "MIN 40");
    EXPECT_EQ(first->lblMiddle()->text(), "MAX 81");
    EXPECT_EQ(first->lblRight()->text(), "AVG 60");
    // The row shows the 2 s read from the audio file, not the stored "02:00" text.
    EXPECT_EQ(first->lblTime()->text(), "00:02");
    // With no audio file, the length reads as zero.
    EXPECT_EQ(second->lblTime()->text(), "00:00") << "no audio";
    EXPECT_NE(list->helpOverlay(), nullptr) << "the first visit with records shows the hint";
    // Showing the hint also stores its flag, so the next visit shows no hint.
    EXPECT_EQ(UserDefaults::standard().stringForKey("deleteRowHelp"), "YES");
}

TEST_F(RecordScreens, TheRowsAverageSaysWhichAverageItIsInEachLanguage)
{
    // Words the note must hold in each table: it names the row's label and the kind of mean.
    const struct {
        const char* language;
        QStringList words;
    } cases[] = {
        {"en", {"AVG", "mean", "weighting", "LAeq"}},
        {"zh-CN", {"AVG", "算术平均", "计权", "LAeq"}},
    };
    addRecord("aaaa", "Office", {".caf", ".csv"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is switched before each screen is built, so its texts come from that table.
        Localization::setLanguageOverride(QString::fromLatin1(c.language));
        auto* list = show(new snmRecordsViewController());
        Label* note = list->averageNote();
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        for (const QString& word : c.words)
            EXPECT_TRUE(note->text().contains(word)) << note->text().toStdString() << " lacks " << word.toStdString();
        auto* row = qobject_cast<snmRecordsTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->lblRight()->text(), "AVG 60");
        // The label "AVG" alone says little, so its accessible description carries the whole note.
        EXPECT_EQ(row->lblRight()->accessibleDescription(), note->text());
        // The note sits above the rows, and the first visit's hint still starts below the first row.
        const int noteBottom = note->mapTo(list->view(), QPoint(0, note->height())).y();
        const int rowTop = row->mapTo(list->view(), QPoint()).y();
        EXPECT_GE(rowTop, noteBottom);
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "the whole note shows";
        if (list->helpOverlay())
            EXPECT_EQ(list->helpOverlay()->y(), rowTop + int(snmRecordsTableViewCell::kRowHeight));
    }
    // Cleared so later tests see the default language.
    Localization::setLanguageOverride({});
}

/// Audio files of records this process has open now.
int openAudioFileCount()
{
    // Linux's per-process folder of open descriptors, each a link to what it has open.
    const QDir descriptors("/proc/self/fd");
    int open = 0;
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        open += QFileInfo(descriptors.filePath(fd)).symLinkTarget().endsWith(".caf") ? 1 : 0;
    return open;
}

TEST_F(RecordScreens, ALongListHoldsNoAudioFileOpenAcrossReloads)
{
    constexpr int kRecords = 40;
    for (int i = 0; i < kRecords; ++i)
        addRecord(QString("r%1").arg(i, 3, 10, QChar('0')), QString("Autosave %1").arg(i), {".caf"}, i);
    auto* list = show(new snmRecordsViewController());
    for (int reload = 0; reload < 3; ++reload)
        list->tableView()->reloadData();
    TestSupport::spin(50);
    // After three reloads of forty rows, no audio file may remain open.
    EXPECT_EQ(openAudioFileCount(), 0) << "rows keep no audio file open";
    auto* row = qobject_cast<snmRecordsTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, kRecords - 1}));
    ASSERT_NE(row, nullptr);
    // The last row still shows the 2 s length and has a slider with a range.
    EXPECT_EQ(row->lblTime()->text(), "00:02") << "the length is still shown";
    EXPECT_EQ(row->slider()->maximum() > 0, true);
}

TEST_F(RecordScreens, DraggingARowLeftOffersItsDeletionWhichKeepsTheFiles)
{
    addRecord("aaaa", "First", {".caf"});
    addRecord("bbbb", "Second", {".caf"});
    auto* list = show(new snmRecordsViewController());
    auto* row = qobject_cast<snmRecordsTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    MouseDriver mouse(row);
    // A 100-pixel drag to the left over 150 ms reveals the row's delete button.
    mouse.press(QPointF(300, 30), 0);
    mouse.move(QPointF(260, 30), 50);
    mouse.move(QPointF(200, 30), 100);
    mouse.release(QPointF(200, 30), 150);
    ASSERT_TRUE(row->btnDelete()->isVisible());
    QTest::mouseClick(row->btnDelete(), Qt::LeftButton);
    ASSERT_EQ(snmRecordsDataManager::sharedInstance().itemsCount(), 1);
    EXPECT_EQ(snmRecordsDataManager::sharedInstance().itemAtIndex(0)->recordName, "Second");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    // Deleting a row removes the record from the list but leaves its audio file on disk for now.
    EXPECT_TRUE(QFile::exists(QDir(FileSystem::documentsDirectory()).filePath("aaaa.caf")));
}

TEST_F(RecordScreens, ExportingSharesOneArchiveThatStaysAndSaysWhereItIsAndWhatItLacks)
{
    addRecord("aaaa", "Same", {".caf", ".csv"});
    addRecord("bbbb", "Same", {".caf"});
    // A folder named like bbbb's CSV, so that file exists but cannot be read as one.
    ASSERT_TRUE(QDir(FileSystem::documentsDirectory()).mkpath("bbbb.csv"));  // a CSV that cannot be read
    addRecord("cccc", "Silent", {".csv"});
    auto* list = show(new snmRecordsViewController());
    QTest::mouseClick(list->shareButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sharing->requests.isEmpty(); }));
    const ShareService::Request request = sharing->requests.first();
    // Everything goes out as one zip archive.
    ASSERT_EQ(request.files.size(), 1);
    const QString archive = request.files.first();
    EXPECT_TRUE(archive.endsWith(".zip"));
    // The archive existed when it was handed to the share service, and still exists after its
    // completion.
    EXPECT_EQ(sharing->existedWhenShared, QList<bool>{true});
    EXPECT_TRUE(QFile::exists(archive)) << "an opener started by the share reads it later";
    EXPECT_TRUE(request.message.contains(archive)) << request.message.toStdString();
    // Two records share the name "Same", so the second one's CSV is named with " (2)"; that file
    // could not be read, and the message names it.
    EXPECT_TRUE(request.message.contains("Same (2).csv")) << "the missing file is named";
    EXPECT_FALSE(list->isExporting());
}

TEST_F(RecordScreens, TheExportIsThisAccountsOnlyAndItsSheetSaysWhereItIsEvenWhenCancelled)
{
    // The desktop share service, which saves into the downloads folder and opens a sheet.
    ServiceSlot<ShareService>::set(std::make_shared<DesktopShareService>());
    addRecord("aaaa", "Office", {".caf", ".csv"});
    auto* list = show(new snmRecordsViewController());
    QTest::mouseClick(list->shareButton(), Qt::LeftButton);
    AlertController* sheet = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (sheet = qobject_cast<AlertController*>(list->presentedViewController())); }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    // Exactly one archive with the export prefix may be in the downloads folder.
    const QStringList archives = downloads.entryList({"sonariumExport_*"}, QDir::Files);
    ASSERT_EQ(archives.size(), 1) << archives.join(", ").toStdString();
    const QString archive = downloads.filePath(archives.first());
    const auto privateMode = [&] {
        struct stat info {};
        // Mode bits 0600: read and write for the owner, nothing for anyone else.
        return ::stat(QFile::encodeName(archive).constData(), &info) == 0 && (info.st_mode & 0777) == 0600;
    };
    EXPECT_TRUE(privateMode()) << "readable by this account only while the sheet is open";
    QStringList shown;
    // Only visible labels count, so the path must really be shown on the sheet.
    for (const QLabel* label : sheet->view()->findChildren<QLabel*>())
        if (label->isVisible())
            shown.append(label->text());
    EXPECT_TRUE(shown.join('\n').contains(archive)) << shown.join('\n').toStdString();
    EXPECT_TRUE(window->grab().toImage().save(ScreenTestSupport::grabPath("records-export-sheet.png")));

    // The last action is expected to be the cancel one.
    const int cancel = int(sheet->actions().size()) - 1;
    ASSERT_EQ(sheet->actions().at(cancel).style, AlertAction::Style::Cancel);
    QTest::mouseClick(sheet->buttonForAction(cancel), Qt::LeftButton);
    // Cancelling ends the export and closes the sheet, yet keeps the archive and its mode.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !list->isExporting() && list->presentedViewController() == nullptr; }));
    EXPECT_TRUE(QFile::exists(archive)) << "kept where the sheet said";
    EXPECT_TRUE(privateMode()) << "and still this account's only";
}

TEST_F(RecordScreens, TheDetailScreenRenamesThroughTheListAndPinsTheNearestPlace)
{
    addRecord("aaaa", "", {".caf", ".csv"});
    // Places 10 minutes before and 20 minutes after the save; the earlier one is nearer and gets
    // the pin.
    addPlace(48.0, 11.0, -10);
    addPlace(49.0, 12.0, 20);
    auto* list = show(new snmRecordsViewController());
    list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    auto* details = qobject_cast<snmDetailRecordController*>(top());
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->mapView()->pins().size(), 1);
    EXPECT_NEAR(details->mapView()->pins().first().coordinate.latitude, 48.0, 1e-4) << "10 min before beats 20 min after";
    EXPECT_EQ(details->lblTime()->text(), "00:02");
    // The play button's accessible name switches between play and stop with the player's state.
    EXPECT_EQ(details->btnPlayStop()->accessibleName(), Localization::localizedString("records.accessibility.play"));
    details->startPlaying();
    EXPECT_EQ(details->btnPlayStop()->accessibleName(), Localization::localizedString("records.accessibility.stop_playing"));
    details->stopPlaying();
    EXPECT_EQ(details->btnPlayStop()->accessibleName(), Localization::localizedString("records.accessibility.play"));

    details->changeName();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<AlertController*>(details->presentedViewController()); }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));  // an alert on its way in takes no clicks
    auto* alert = qobject_cast<AlertController*>(details->presentedViewController());
    QLineEdit* field = alert->textFields().first();
    // The name field takes focus at once, so typing needs no click.
    ASSERT_EQ(field->window()->focusWidget(), field) << "typing goes straight into the name";
    field->clear();
    // An empty name leaves the confirm button disabled.
    EXPECT_FALSE(alert->buttonForAction(0)->isEnabled());
    QTest::keyClicks(field->window()->focusWidget(), "Garden");
    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    // The rename goes through the list, so the test waits for the listed record to change.
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecordsDataManager::sharedInstance().itemAtIndex(0)->recordName == "Garden"; }));
    EXPECT_EQ(details->lblTitle()->text(), "Garden");
    EXPECT_EQ(details->lblDate()->text(), "Garden") << "the player row under the graph shows the new name at once";
    // The stored entry has the new name at index 7.
    EXPECT_EQ(UserDefaults::standard().arrayForKey("records").first().toList().at(7), "Garden");
}

TEST_F(RecordScreens, TheDetailTitleIsTheBarsTappableTitleCutShortWhenLong)
{
    const QString name = "Rehearsal room on the third floor, evening session with the full brass section";
    addRecord("aaaa", name, {".caf", ".csv"});
    auto* list = show(new snmRecordsViewController());
    list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    auto* details = qobject_cast<snmDetailRecordController*>(top());
    ASSERT_NE(details, nullptr);

    Label* title = details->lblTitle();
    const QWidget* bar = navigation->navigationBar();
    ASSERT_TRUE(bar->isAncestorOf(title)) << "the title sits in the navigation bar";
    EXPECT_FALSE(details->view()->isAncestorOf(title)) << "and nowhere else on the screen";
    ASSERT_TRUE(title->isVisible());
    EXPECT_TRUE(bar->rect().contains(QRect(title->mapTo(bar, QPoint(0, 0)), title->size())));
    EXPECT_FALSE(title->geometry().intersects(details->shareButton()->geometry())) << "clear of the share item";
    // A long name is cut short with a trailing ellipsis character.
    ASSERT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    // The text before the ellipsis must be the start of the full name.
    EXPECT_TRUE(name.startsWith(title->text().chopped(1)));
    // The shortened text fits within the label's width.
    EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()), title->width());

    // A click on the title opens the same rename dialog as changeName.
    QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<AlertController*>(details->presentedViewController()); }))
        << "tapping the title opens the rename dialog";
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    auto* alert = qobject_cast<AlertController*>(details->presentedViewController());
    alert->textFields().first()->clear();
    QTest::keyClicks(alert->textFields().first(), "Garden");
    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return title->text() == "Garden"; }));
}

TEST_F(RecordScreens, AfterTheSettingsFileReadsAgainARowsDeleteTakesTheRecordItShows)
{
    ASSERT_NO_FATAL_FAILURE(startWithAnotherRunsSettingsUnreadable(DenThere::Absent));
    auto* list = show(new snmRecordsViewController());
    ASSERT_NE(rowShowing(*list, "Den"), nullptr);

    ASSERT_NO_FATAL_FAILURE(settingsReadAgain());
    // Merged: the other run's Attic, Bath and Cellar (its name restored) come first, then this
    // run's Den.
    ASSERT_EQ(listedRecords(), QStringList({"aaaa=Attic", "bbbb=Bath", "cccc=Cellar", "dddd=Den"}));
    const auto [shownAfterReading, listedAfterReading] = shownAndListedNames(*list);
    EXPECT_EQ(shownAfterReading, listedAfterReading) << "the rows follow the list read again";

    snmRecordsTableViewCell* den = rowShowing(*list, "Den");
    ASSERT_NE(den, nullptr);
    // The delete button is shown directly, without a drag.
    den->setDeleteButtonShown(true);
    QTest::mouseClick(den->btnDelete(), Qt::LeftButton);
    // The deleted row was Den, and the list and the file agree afterwards.
    EXPECT_EQ(listedRecords(), QStringList({"aaaa=Attic", "bbbb=Bath", "cccc=Cellar"}));
    EXPECT_EQ(recordsInSettingsFile(), listedRecords());
    // Only Den's files are marked for later deletion; Bath's stay.
    EXPECT_TRUE(RecordFilesCleanup::markedForDeletion().contains("dddd"));
    EXPECT_FALSE(RecordFilesCleanup::markedForDeletion().contains("bbbb")) << "no other record's files go";
    const auto [shown, listed] = shownAndListedNames(*list);
    EXPECT_EQ(shown, listed);
}

TEST_F(RecordScreens, AfterTheSettingsFileReadsAgainTheOpenDetailsKeepAndRenameTheirRecord)
{
    ASSERT_NO_FATAL_FAILURE(openDenDetailsThenReadSettingsAgain(DenThere::Absent));
    ASSERT_EQ(listedRecords(), QStringList({"aaaa=Attic", "bbbb=Bath", "cccc=Cellar", "dddd=Den"}));
    // The details hold the very record listed at index 3, matched by its file name after the
    // merge.
    EXPECT_EQ(denDetails->recordModel().get(), snmRecordsDataManager::sharedInstance().itemAtIndex(3).get())
        << "the listed record, by its file name";

    ASSERT_NO_FATAL_FAILURE(renameThroughTitle(*denDetails, "Garden"));
    EXPECT_EQ(listedRecords(), QStringList({"aaaa=Attic", "bbbb=Bath", "cccc=Cellar", "dddd=Garden"}));
    EXPECT_EQ(recordsInSettingsFile(), listedRecords());
    EXPECT_EQ(denDetails->lblTitle()->text(), "Garden");
    EXPECT_EQ(denDetails->lblDate()->text(), "Garden");
    const auto [shown, listed] = shownAndListedNames(*recordsList);
    EXPECT_EQ(shown, listed);
}

TEST_F(RecordScreens, DetailsWhoseRecordTheSettingsFileReadAgainDeletedGoBackToTheListAndSayWhy)
{
    ASSERT_NO_FATAL_FAILURE(openDenDetailsThenReadSettingsAgain(DenThere::Deleted));
    ASSERT_EQ(listedRecords(), QStringList({"aaaa=Attic", "bbbb=Bath", "cccc=Cellar"}));
    // The record the details showed is gone after the merge, so the screen must return to the
    // list.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return top() == recordsList && ScreenTestSupport::transitionsIdle(*window); }))
        << "back to the list";
    const ProgressOverlay* overlay = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (overlay = ProgressOverlay::overlayForView(window.get())) != nullptr; }));
    EXPECT_EQ(overlay->labelText(), Localization::localizedString("records.record_gone"));
    // Differing from the key shows that the message has a text in the strings table.
    EXPECT_NE(overlay->labelText(), "records.record_gone");
    const auto [shown, listed] = shownAndListedNames(*recordsList);
    EXPECT_EQ(shown, listed);
}

TEST_F(RecordScreens, ThisRunsRenamesOfRecordsTheSettingsFileAlsoListsSurviveItsReadingAgain)
{
    ASSERT_NO_FATAL_FAILURE(startWithAnotherRunsSettingsUnreadable(DenThere::Listed));
    auto* list = show(new snmRecordsViewController());
    // Cellar is this run's first record and is nameless, so it shows its date name.
    const QString cellarShown = snmRecordsDataManager::sharedInstance().itemAtIndex(0)->displayName();
    snmDetailRecordController* details = openDetails(*list, cellarShown);
    ASSERT_NE(details, nullptr);
    ASSERT_NO_FATAL_FAILURE(renameThroughTitle(*details, "Wine cellar"));
    // The main screen's name prompt (for a record saved while it was open) renames through the list too.
    ASSERT_TRUE(RecordKeepingService::shared().renameRecord("dddd", "Study"));
    ASSERT_EQ(listedRecords(), QStringList({"cccc=Wine cellar", "dddd=Study"}));

    ASSERT_NO_FATAL_FAILURE(settingsReadAgain());
    // After the merge, this run's renames win over the names in the file for Cellar and Den.
    EXPECT_EQ(listedRecords(), QStringList({"aaaa=Attic", "bbbb=Bath", "cccc=Wine cellar", "dddd=Study"}));
    EXPECT_EQ(recordsInSettingsFile(), listedRecords()) << "written to the file as merged";
    EXPECT_EQ(details->lblTitle()->text(), "Wine cellar");
}

TEST_F(RecordScreens, PlayingARecordWhoseAudioIsDamagedSaysSo)
{
    addRecord("dddd", "Damaged", {".csv"});
    // A .caf file whose bytes cannot be played.
    ASSERT_TRUE(RecordsTest::writeFile(QDir(FileSystem::documentsDirectory()).filePath("dddd.caf"), "caff-but-broken"));
    auto* details = new snmDetailRecordController();
    details->setRecordModel(snmRecordsDataManager::sharedInstance().itemAtIndex(0));
    show(details);
    QTest::mouseClick(details->btnPlayStop(), Qt::LeftButton);
    const ProgressOverlay* overlay = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (overlay = ProgressOverlay::overlayForView(window.get())) != nullptr; }))
        << "the user is told why nothing plays";
    EXPECT_EQ(overlay->labelText(), Localization::localizedString("records.audio_unplayable"));
    // The message must be a real text and not the bare key.
    EXPECT_NE(overlay->labelText(), "records.audio_unplayable");
}

/// The record's audio cut short at `path` (2 s recorded, no packet table), listed under `name`.
QByteArray listRecordCutShort(const QString& fileName, const QString& name)
{
    const QString path = QDir(FileSystem::documentsDirectory()).filePath(fileName + ".caf");
    // The cut file's bytes are returned, so tests can check that it stays untouched.
    const QByteArray cut = TestSupport::writeCutToneCaf(path, 3.0, 88, 90);
    snmRecordModel record;
    record.fileName = fileName;
    record.recordName = name;
    // All four levels equal, and no length text or start date.
    record.peakSound = record.maxSound = record.avgSound = record.minSound = 60;
    record.saveDate = kScreensSaved;
    snmRecordsDataManager::sharedInstance().addItem(record);
    return cut;
}

/// The list's row of the record named `name`, or none.
snmRecordsTableViewCell* rowNamed(snmRecordsViewController* list, const QString& name)
{
    // Rows are counted through the screen's own data source method rather than the table.
    for (int row = 0; row < list->numberOfRowsInSection(list->tableView(), 0); ++row)
        if (auto* cell = qobject_cast<snmRecordsTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, row}));
            cell && cell->lblDate()->text() == name)
            return cell;
    return nullptr;
}

/// Whether the window shows the information message `key` now.
bool windowSays(const Window& window, const char* key)
{
    // overlayForView takes a non-const window, hence the cast; the text is compared with the
    // localized message.
    const ProgressOverlay* overlay = ProgressOverlay::overlayForView(const_cast<Window*>(&window));
    return overlay && overlay->labelText() == Localization::localizedString(QString::fromLatin1(key));
}

TEST_F(RecordScreens, ACutRecordIsCompletedOnAWorkerWhileTheWindowAnswersAndPlaysOnceCompleted)
{
    // Skipped when no audio server is running.
    SONARIUM_REQUIRE_AUDIO_SERVER();
    addRecord("aaaa", "Whole", {".caf"});
    const QString cutPath = QDir(FileSystem::documentsDirectory()).filePath("cccc.caf");
    const QByteArray cut = listRecordCutShort("cccc", "Cut");
    ASSERT_FALSE(cut.isEmpty());
    // Holds each completion on its worker until release, so the test can look around while it
    // runs.
    TestSupport::HeldCafRepairs completion;
    int ticks = 0;
    QTimer ticker;
    // A 5 ms timer counts main-thread ticks; if the completion ran on the main thread, the ticks
    // would stop.
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();
    // Still held, still waited on, and the file is still exactly as cut.
    const auto completionStillRuns = [&] {
        return completion.holding() && RecordAudioCompletion::shared().isWaiting(cutPath) && TestSupport::fileBytes(cutPath) == cut;
    };

    auto* list = show(new snmRecordsViewController());
    // Showing the list is enough to queue the completion of the cut record.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completion.holding(); })) << "the list queued the completion";
    const int ticksBefore = ticks;
    // More than five ticks while the completion is held show that the window keeps answering.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ticks > ticksBefore + 5; })) << "the main thread's timer keeps firing";
    EXPECT_TRUE(completionStillRuns());

    snmRecordsTableViewCell* cutRow = rowNamed(list, "Cut");
    snmRecordsTableViewCell* wholeRow = rowNamed(list, "Whole");
    ASSERT_NE(cutRow, nullptr);
    ASSERT_NE(wholeRow, nullptr);
    // The cut row shows a completing text instead of a length, while the whole row shows its 2 s.
    EXPECT_EQ(cutRow->lblTime()->text(), QString::fromUtf8("Completing…"));
    EXPECT_EQ(wholeRow->lblTime()->text(), RecordDuration::displayText(2.0));
    Localization::setLanguageOverride("zh-CN");
    list->tableView()->reloadData();
    EXPECT_EQ(rowNamed(list, "Cut")->lblTime()->text(), QString::fromUtf8("正在补全…"));
    Localization::setLanguageOverride({});
    // Back to the default language; the cells are fetched again because a reload may replace them.
    list->tableView()->reloadData();
    cutRow = rowNamed(list, "Cut");
    wholeRow = rowNamed(list, "Whole");
    QTest::mouseClick(cutRow->btnPlayStop(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return windowSays(*window, "records.audio_being_completed"); }))
        << "a press on the cut row says why it does not play yet";
    // Pressing play on the cut row explains why nothing plays and starts nothing.
    EXPECT_FALSE(cutRow->isPlaying());
    QTest::mouseClick(wholeRow->btnPlayStop(), Qt::LeftButton);
    // Another record can still play while the completion runs.
    EXPECT_TRUE(wholeRow->isPlaying()) << "another record plays meanwhile";
    EXPECT_TRUE(completionStillRuns());
    QTest::mouseClick(wholeRow->btnPlayStop(), Qt::LeftButton);
    EXPECT_FALSE(wholeRow->isPlaying());

    list->didSelectRowAtIndexPath(list->tableView(), cutRow->cellIndexPath());
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    auto* details = qobject_cast<snmDetailRecordController*>(top());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->lblTime()->text(), Localization::localizedString("records.audio_completing"));
    QTest::mouseClick(details->btnPlayStop(), Qt::LeftButton);
    // The details also refuse to play while the completion runs.
    EXPECT_TRUE(windowSays(*window, "records.audio_being_completed"));
    EXPECT_FALSE(details->isPlaying());
    EXPECT_TRUE(completionStillRuns()) << "nothing above waited for the completion";

    completion.release();
    // (88 × 1024 − 1024) / 44100 = 89088 / 44100 ≈ 2.02 s, the length the details must show once
    // completed.
    const QString completedLength = RecordDuration::displayText((88 * 1024.0 - 1024.0) / 44100.0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return details->lblTime()->text() == completedLength; }))
        << "the details show the length once completed";
    EXPECT_FALSE(completion.heldTooLong());
    // One attempt in total, on the worker, although the list and the details both showed the
    // record.
    EXPECT_EQ(completion.attempts(), 1) << "completed once, on the worker";
    EXPECT_GT(details->slider()->maximum(), 0);
    // Above 1.5 s shows the player opened the completed file.
    EXPECT_GT(snmSpectrum::sharedInstance().spectrumView()->audioController()->getFileDuration(), 1.5f)
        << "the player opened the completed file";
    QTest::mouseClick(details->btnPlayStop(), Qt::LeftButton);
    EXPECT_TRUE(details->isPlaying());
    QTest::mouseClick(details->btnPlayStop(), Qt::LeftButton);
}

TEST_F(RecordScreens, AFailedCompletionIsNotTriedAgainAtEveryPressAndTheUserIsToldSo)
{
    const QString cutPath = QDir(FileSystem::documentsDirectory()).filePath("ffff.caf");
    const QByteArray cut = listRecordCutShort("ffff", "Cut");
    ASSERT_FALSE(cut.isEmpty());
    // Something in the way of the completed copy, as a full disk would be.
    ASSERT_TRUE(QDir().mkdir(CafRepair::completingCopyPath(cutPath)));
    TestSupport::HeldCafRepairs completion;
    completion.release();  // no need to hold it: it fails at once

    auto* list = show(new snmRecordsViewController());
    // The failure is recorded for the path before any press.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return RecordAudioCompletion::shared().hasFailed(cutPath); }));
    snmRecordsTableViewCell* row = rowNamed(list, "Cut");
    ASSERT_NE(row, nullptr);
    // Three presses each show the failure message and play nothing.
    for (int press = 0; press < 3; ++press) {
        QTest::mouseClick(row->btnPlayStop(), Qt::LeftButton);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return windowSays(*window, "records.audio_completion_failed"); }));
        EXPECT_FALSE(row->isPlaying());
    }
    list->didSelectRowAtIndexPath(list->tableView(), row->cellIndexPath());
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    auto* details = qobject_cast<snmDetailRecordController*>(top());
    ASSERT_NE(details, nullptr);
    for (int press = 0; press < 3; ++press) {
        QTest::mouseClick(details->btnPlayStop(), Qt::LeftButton);
        EXPECT_TRUE(windowSays(*window, "records.audio_completion_failed"));
    }
    // Every press after the failure reuses the recorded result instead of trying again.
    EXPECT_EQ(completion.attempts(), 1) << "tried once in this process; the next start tries again";
    EXPECT_EQ(TestSupport::fileBytes(cutPath), cut) << "the original is untouched";
}

/// Hands the spectrum's plot `ticks` frames of a loud 1 kHz tone, as the microphone would.
void plotLiveTone(UISpectrumView& plot, int ticks = 20)
{
    BufferManager* manager = plot.audioController()->getBufferManagerInstance();
    ASSERT_NE(manager, nullptr);
    // One frame is exactly the FFT input window's length.
    const size_t window = manager->mFFTInputBufferLen();
    std::vector<float> tone(window);
    for (size_t k = 0; k < window; ++k)
        tone[k] = 0.5f * float(std::sin(2 * M_PI * 1000.0 * double(k) / 44100.0));
    for (int t = 0; t < ticks; ++t) {
        manager->CopyAudioDataToFFTInputBuffer(tone.data(), uint32_t(window));
        // Each frame is copied in and then followed by a redraw, as live input would be.
        plot.invalidate();
    }
}

TEST_F(RecordScreens, BeforePlayTheDetailsShowAnEmptyPlotNotTheLastLiveSpectrum)
{
    addRecord("loud", "Loud", {".caf", ".csv"});
    addRecord("quiet", "Quiet", {".caf", ".csv"});
    auto* details = new snmDetailRecordController();
    details->setRecordModel(snmRecordsDataManager::sharedInstance().itemAtIndex(0));
    show(details);
    UISpectrumView& plot = *snmSpectrum::sharedInstance().spectrumView();
    ASSERT_TRUE(plot.isVisible());
    // The plot as it looks with no data, used as the reference for an empty plot.
    const QImage empty = plot.grab().toImage();

    struct Case {
        const char* before;
        int record;
    };
    // Once after live input, and once after another record has been shown.
    for (const Case c : {Case{"the microphone's spectrum", 0}, Case{"another record's spectrum", 1}}) {
        plotLiveTone(plot);
        ASSERT_FALSE(plot.plotGeometry().mainData().empty());
        ASSERT_NE(plot.grab().toImage(), empty) << "the tone is on the plot: " << c.before;
        // Setting a record must clear what the plot showed before, even before play.
        details->setRecordModel(snmRecordsDataManager::sharedInstance().itemAtIndex(c.record));
        EXPECT_EQ(plot.grab().toImage(), empty) << c.before << " is not shown as the record's";
        // The marker is hidden as well as the curve.
        EXPECT_FALSE(plot.isMarkerVisible());
    }
}

TEST_F(RecordScreens, SharingOneRecordOffersOnlyFilesThatExist)
{
    // No WAV, but both CSVs.
    addRecord("aaaa", "NoWav", {".caf", ".csv", "_extended.csv"});
    addRecord("bbbb", "WithWav", {".caf", ".wav"});
    auto* details = new snmDetailRecordController();
    details->setRecordModel(snmRecordsDataManager::sharedInstance().itemAtIndex(0));
    show(details);
    // Only choices whose files exist are offered.
    EXPECT_EQ(details->shareChoices(), (QStringList{"Export Audio", "Export CSV"}));
    const QString base = QDir(FileSystem::documentsDirectory()).filePath("aaaa");
    // The CSV choice shares the plain and the extended CSV together.
    EXPECT_EQ(details->filesForChoice("Export CSV"), (QStringList{base + ".csv", base + "_extended.csv"}));

    details->setRecordModel(snmRecordsDataManager::sharedInstance().itemAtIndex(1));
    // bbbb has a WAV but no CSV.
    EXPECT_EQ(details->shareChoices(), (QStringList{"Export Audio", "Export WAV"})) << "a missing CSV is not offered";
    EXPECT_TRUE(details->filesForChoice("Export CSV").isEmpty());

    addRecord("cccc", "Gone", {".csv"});
    details->setRecordModel(snmRecordsDataManager::sharedInstance().itemAtIndex(2));
    // Without an audio file, only the CSV is offered.
    EXPECT_EQ(details->shareChoices(), (QStringList{"Export CSV"})) << "a missing audio file is not offered";
}

TEST_F(RecordScreens, SharingOneRecordOffersItsFilesUnderTheRecordsNameNotItsIdentifier)
{
    const QString guid = "3f1c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11";
    // The name contains a colon, which becomes a dash in the shared file names.
    addRecord(guid, "Office: 2nd floor", {".caf", ".csv", "_extended.csv"});
    auto* details = show(new snmDetailRecordController());
    details->setRecordModel(snmRecordsDataManager::sharedInstance().itemAtIndex(0));

    struct Case {
        const char* choice;
        QStringList names;
    };
    for (const Case& c : {Case{"Export Audio", {"Office- 2nd floor.caf"}},
                          Case{"Export CSV", {"Office- 2nd floor.csv", "Office- 2nd floor_extended.csv"}}}) {
        details->shareRecord();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<AlertController*>(details->presentedViewController()); }));
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        auto* sheet = qobject_cast<AlertController*>(details->presentedViewController());
        const int before = sharing->requests.size();
        // The sheet's action at each index is the choice at the same index.
        const int action = details->shareChoices().indexOf(c.choice);
        ASSERT_GE(action, 0) << c.choice;
        QTest::mouseClick(sheet->buttonForAction(action), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sharing->requests.size() > before; })) << c.choice;
        const ShareService::Request request = sharing->requests.last();
        // Shared names use the record's name plus the file's suffix.
        EXPECT_EQ(request.fileNames, c.names) << c.choice;
        EXPECT_EQ(request.fileNames.size(), request.files.size());
        for (const QString& name : request.fileNames)
            EXPECT_FALSE(name.contains(guid)) << name.toStdString();
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    }

    // A copy saved into a folder takes those names.
    const QString folder = QDir(FileSystem::documentsDirectory()).filePath("shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    const ShareService::Request csv = sharing->requests.last();
    // Copies saved into a folder take the shared names.
    ASSERT_TRUE(DesktopShareService::saveCopies(csv.files, folder, csv.fileNames));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"Office- 2nd floor.csv", "Office- 2nd floor_extended.csv"}));

    // Saved there again, after the user changed a copy: nothing in the folder is replaced.
    const QString edited = QDir(folder).filePath("Office- 2nd floor.csv");
    ASSERT_TRUE(RecordsTest::writeFile(edited, "the user's notes"));
    ASSERT_TRUE(DesktopShareService::saveCopies(csv.files, folder, csv.fileNames));
    // A second save adds " (2)" before the extension instead of replacing files already there.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{"Office- 2nd floor (2).csv", "Office- 2nd floor.csv", "Office- 2nd floor_extended (2).csv",
                           "Office- 2nd floor_extended.csv"}));
    EXPECT_EQ(RecordsTest::readFile(edited), "the user's notes");
    // The new copy holds the record's CSV, while the user's changed file keeps its text.
    EXPECT_EQ(RecordsTest::readFile(QDir(folder).filePath("Office- 2nd floor (2).csv")), RecordsTest::readFile(csv.files[0]));
}

TEST_F(RecordScreens, TheHeatMapDrawsOneBlobPerPairedPlace)
{
    addRecord("aaaa", "A", {".caf"}, 0);
    // A is at 0 and B at +2 minutes, and both pair with the place at +1 minute; B is later, so its
    // average 62 (60 + 2) counts.
    addRecord("bbbb", "B", {".caf"}, 2);    // same place as A: the later level counts
    // C at +600 minutes has its own place; 600 % 30 is 0, so its weight is 60.
    addRecord("cccc", "C", {".caf"}, 600);  // its own place
    addPlace(52.5200, 13.4050, 1);
    addPlace(52.5230, 13.4100, 600);
    auto* heatMap = show(new snmHeatMapViewController());
    const QList<HeatPoint> points = heatMap->mapView()->heatPoints();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].weight, 62);
    EXPECT_EQ(points[1].weight, 60 + 600 % 30);

    const QImage grab = heatMap->mapView()->grab().toImage();
    for (const HeatPoint& point : points) {
        const QPoint at = heatMap->mapView()->pointForCoordinate(point.coordinate).toPoint();
        ASSERT_TRUE(grab.rect().contains(at));
        // The pixel at each blob's coordinate differs from the corner pixel of the plain map.
        const QColor blob = grab.pixelColor(at);
        const QColor plain = grab.pixelColor(2, 2);
        EXPECT_NE(blob, plain) << "a blob at the place";
    }
    grab.save(ScreenTestSupport::grabPath("heatmap.png"));
    // With places shown, the no-places label stays hidden.
    EXPECT_FALSE(heatMap->noPlacesLabel()->isVisible());
}

TEST_F(RecordScreens, AHeatMapWithoutPlacesSaysSoAndTheMapStillMoves)
{
    addRecord("aaaa", "A", {".caf"}, 0);  // a record, but no place was ever found
    auto* heatMap = show(new snmHeatMapViewController());
    EXPECT_TRUE(heatMap->mapView()->heatPoints().isEmpty());
    // The label is visible and lies fully inside the screen.
    ASSERT_TRUE(heatMap->noPlacesLabel()->isVisible());
    EXPECT_EQ(heatMap->noPlacesLabel()->text(), Localization::localizedString("records.heat_map.no_places"));
    EXPECT_TRUE(heatMap->view()->rect().contains(heatMap->noPlacesLabel()->geometry()));

    MapView* map = heatMap->mapView();
    const MapCoordinate before = map->centre();
    MouseDriver mouse(map);
    // A drag of 80 pixels to the right must move the map's centre.
    mouse.press({100, 300}, 0);
    mouse.move({180, 260}, 30);
    mouse.release({180, 260}, 60);
    EXPECT_NE(map->centre().longitude, before.longitude) << "the map follows a drag";
    const int zoom = map->zoomLevel();
    // The plus key zooms in by exactly one level.
    QTest::keyClick(map, Qt::Key_Plus);
    EXPECT_EQ(map->zoomLevel(), zoom + 1);
}

TEST_F(RecordScreens, TheMapSourceButtonStoresAnotherTileServer)
{
    auto* heatMap = show(new snmHeatMapViewController());
    QTest::mouseClick(heatMap->mapSourceButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<AlertController*>(heatMap->presentedViewController()); }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    auto* alert = qobject_cast<AlertController*>(heatMap->presentedViewController());
    // A template with {z}, {x} and {y}, pointing at a local port.
    alert->textFields().first()->setText("http://127.0.0.1:9/{z}/{x}/{y}.png");
    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !MapServiceAddresses::tileServer().isEmpty(); }));
    EXPECT_EQ(MapServiceAddresses::tileServer(), "http://127.0.0.1:9/{z}/{x}/{y}.png");

    // Whitespace counts as empty and removes the stored key, which brings back the built-in
    // server.
    MapSourceAlert::storeTileServer("  ");
    EXPECT_FALSE(UserDefaults::standard().hasStoredValue(MapServiceAddresses::kTileServerKey)) << "empty: back to the built-in server";
}

TEST_F(RecordScreens, ARecordWithoutAPlaceShowsNoMapAndAsksForNoTiles)
{
    // A local server that answers 404 and counts the requests it gets.
    LoopbackHttpServer tiles(LoopbackHttpServer::answering(404, "no tiles here"));
    // The tile template points at the local server.
    UserDefaults::standard().setString(tiles.url("/").toString() + "{z}/{x}/{y}.png", MapServiceAddresses::kTileServerKey);
    addRecord("aaaa", "Office", {".caf", ".csv"});
    // Without a place first; then, with one saved, the same record's map shows and asks for its tiles.
    for (const bool withPlace : {false, true}) {
        SCOPED_TRACE(withPlace ? "with a place" : "without a place");
        if (withPlace)
            addPlace(48.0, 11.0, 0);
        auto* list = show(new snmRecordsViewController());
        list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        auto* details = qobject_cast<snmDetailRecordController*>(top());
        ASSERT_NE(details, nullptr);
        // The grab makes the screen draw, which is when tiles would be asked for.
        window->grab();
        if (withPlace) {
            EXPECT_TRUE(details->mapView()->isVisible());
            EXPECT_TRUE(TestSupport::waitUntil([&] { return tiles.requestCount() > 0; }));
        } else {
            EXPECT_FALSE(details->mapView()->isVisible());
            // 300 ms gives any tile request time to arrive.
            TestSupport::spin(300);  // time a tile request would have to arrive
            EXPECT_EQ(tiles.requestCount(), 0);
        }
    }
}

TEST_F(RecordScreens, ALengthReadsTheSameWholeSecondsInTheListTheDetailsTheStoreAndTheReport)
{
    // Whole seconds of "mm:ss", "h:mm:ss" and the report's "h h, m min, s sec".
    const auto secondsOf = [](QString text) {
        // For example "1 h, 2 min, 5 sec" becomes "1:2:5", which the loop reads as (1 × 60 + 2) ×
        // 60 + 5 = 3725.
        text.replace(" h, ", ":").replace(" min, ", ":").remove(" sec");
        qint64 total = 0;
        for (const QString& part : text.split(':'))
            total = total * 60 + part.toLongLong();
        return total;
    };
    struct Case {
        double seconds;
        // 29.5 rounds up to 30 and 29.4 down to 29; 59.5 becomes 60, a full minute.
        qint64 whole;  // nearest, a half up
    } const cases[] = {{29.4, 29}, {29.5, 30}, {29.96, 30}, {59.5, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Each case starts from an empty list and a fresh audio file.
        snmRecordsDataManager::sharedInstance().removeAllItems();
        const QString audio = QDir(FileSystem::documentsDirectory()).filePath("aaaa.caf");
        QFile::remove(audio);
        // One channel of round(seconds × 44100) samples; 29.5 s gives 1300950 samples.
        ASSERT_TRUE(TestSupport::writeWavFile(audio, std::vector<float>(size_t(std::llround(c.seconds * 44100)), 0.1f), 1));
        addRecord("aaaa", "Office", {".csv"});
        auto* list = show(new snmRecordsViewController());
        auto* row = qobject_cast<snmRecordsTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(secondsOf(row->lblTime()->text()), c.whole) << "list: " << row->lblTime()->text().toStdString();
        list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        auto* details = qobject_cast<snmDetailRecordController*>(top());
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(secondsOf(details->lblTime()->text()), c.whole) << "details: " << details->lblTime()->text().toStdString();
        EXPECT_EQ(secondsOf(RecordDuration::storedText(c.seconds)), c.whole) << "store";
        // The list, the details, the stored text and the report must all give the same whole
        // second.
        EXPECT_EQ(secondsOf(PDFNoiseReport::durationText(c.seconds)), c.whole) << "report";
    }
}

}  // namespace
