// Saving from the main screen: quick save (held save button), named save (tapped save button),
// the automatic save, and the start-up clean-up of record files no record owns.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "RecordsTestSupport.h"
#include "meter/MainScreenButton.h"
#include "meter/MainScreenFixture.h"
#include "platform/dates/DateTemplateFormatter.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/PropertyList.h"
#include "platform/location/LocationManager.h"
#include "platform/location/ReplayPositionSource.h"
#include "platform/views/AlertController.h"
#include "platform/views/ProgressOverlay.h"
#include "records/FileRecorderManager.h"
#include "records/PdfPreviewViewController.h"
#include "records/RecordFilesCleanup.h"
#include "records/snmRecordsDataManager.h"
#include "records/snmRecordsLocationDataManager.h"
#include "ui/NativeUniversalLoadingView.h"
#include "support/MouseDriver.h"
#include "support/ScreenTestSupport.h"

namespace {

// Fixture for saving from the main screen. It replays one fixed position, hides the location hint
// and builds the screen through the base fixture; the helpers below read the shared records list
// and any alert the screen presents.
class MainScreenSaving : public MainScreenFixture {
protected:
    // The position source and the hint flag are set before the base SetUp builds the screen, so
    // the screen and its location manager start with them; setting them afterwards could let the
    // hint or a live position source come up first.
    void SetUp() override
    {
        LocationManager::setSourceFactory(
            ReplayPositionSource::factory({ReplayPositionSource::fix(52.5, 13.4, 30, QDateTime::currentDateTime())}));
        UserDefaults::standard().setString("YES", "SHOWED_LOCATION_HINT_KEY");  // no hint over the screen
        MainScreenFixture::SetUp();
    }

    // One shared list for the whole process, so each test sees what earlier steps in the same test
    // saved.
    static snmRecordsDataManager& records() { return snmRecordsDataManager::sharedInstance(); }

    // Null both when nothing is presented and when the presented controller is not an
    // AlertController, so tests can poll it until an alert arrives.
    AlertController* presentedAlert() const { return qobject_cast<AlertController*>(screen->presentedViewController()); }

    /// A measurement with readings or without.
    struct MeasurementCase {
        // Label for SCOPED_TRACE, so a failure names the case.
        const char* measurement;
        // How many one-second ticks measureAfresh takes; zero leaves the record with no reading at
        // all.
        int readings;
    };
    /// Starts measuring with no record listed and takes `readings` readings of `level`, one a
    /// second; answers the name of the running record.
    QString measureAfresh(int level, int readings)
    {
        // Empties the list first, so a later itemsCount() of 0 shows that this measurement was not
        // saved, not that the list was empty to begin with.
        records().removeAllItems();
        startMeasuring();
        // Read right after the start and before any reading, so it names the record these readings
        // go into.
        const QString running = snmRecorder::sharedInstance().currentRecordName();
        setLevel(level);
        for (int tick = 0; tick < readings; ++tick) {
            // The clock moves before each reading, so with readings = 3 the record spans 3 s of
            // readings taken at 1, 2 and 3 s.
            advanceClock(1);
            screen->measureDB();
        }
        return running;
    }
};

// Quick save: holding the button saves once while it is still pressed, and releasing it neither
// asks for a name nor saves again.
TEST_F(MainScreenSaving, AHeldSaveButtonKeepsTheRecordOnceWithItsReadingsAndPlace)
{
    startMeasuring();
    EXPECT_TRUE(screen->btnSaveRecord()->isEnabled());
    const QString recordName = snmRecorder::sharedInstance().currentRecordName();
    setLevel(64);
    screen->measureDB();
    // 3725 s is 62 min 5 s, yet the expected listed length is "02:05", so the listed length does
    // not show the hour.
    advanceClock(3725);  // 1 h 2 min 5 s

    // The save happens during the hold: the wait for one record comes before the release, which
    // follows 1500 later on the driver's clock.
    MouseDriver mouse(screen->btnSaveRecord());
    const QPointF centre = screen->btnSaveRecord()->rect().center();
    mouse.press(centre, 0);
    // Waits for the save while the button is still down, which proves the hold itself saves.
    ASSERT_TRUE(TestSupport::waitUntil([] { return records().itemsCount() == 1; }));
    mouse.release(centre, 1500);
    TestSupport::spin(100);
    EXPECT_EQ(presentedAlert(), nullptr) << "the hold does not also ask for a name";
    // ASSERT, not EXPECT, because the checks below read item 0.
    ASSERT_EQ(records().itemsCount(), 1);
    const auto record = records().itemAtIndex(0);
    EXPECT_EQ(record->fileName, recordName);
    EXPECT_EQ(record->recordLength, "02:05");
    EXPECT_EQ(record->peakSound, 64);
    EXPECT_TRUE(record->minSound);
    // A quick save gives no name, unlike the tapped save, which stores the typed one.
    EXPECT_EQ(record->recordName, "");
    // now is the fixture's clock, so the save date is the moved clock and not wall time.
    EXPECT_EQ(record->saveDate, now);
    // Saving also stops the recorder and clears the play button.
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
    EXPECT_FALSE(screen->btnPlay()->isSelected());
    // The saved place is written apart from the record and may land later, hence a wait.
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecordsLocationDataManager::sharedInstance().itemsCount() == 1; }));

    // Called directly on the saved record to check that it adds no second entry.
    screen->saveRecord();
    EXPECT_EQ(records().itemsCount(), 1) << "a saved record is not saved again";
}

// The seconds in which audio was missing are left out of the listed length. The next record starts
// its count from zero.
TEST_F(MainScreenSaving, TimeWithoutAudioIsNotCountedInTheSavedLength)
{
    startMeasuring();
    setLevel(60);
    // Counted: these 5 s come before the outage, and the 3 s after it count too, so 5 + 3 = 8.
    advanceClock(5);
    screen->measureDB();
    container.audioMissing = true;  // an outage: nothing reaches the audio file or the CSV
    for (int tick = 0; tick < 2; ++tick) {
        advanceClock(4);
        screen->measureDB();
    }
    // Audio returns; the outage covered two ticks of 4 s, 8 s in all.
    container.audioMissing = false;
    advanceClock(3);
    screen->measureDB();
    screen->saveRecord();
    ASSERT_EQ(records().itemsCount(), 1);
    EXPECT_EQ(records().itemAtIndex(0)->recordLength, "00:08") << "16 s measured, 8 s of them without audio";

    // The next record starts without the last one's gap.
    ASSERT_TRUE(TestSupport::waitUntil([] { return !MainScreenState::shared().saveAnimationRunning; }));
    // A fresh start with 7 s of readings must list "00:07". The earlier 8 s gap is not carried
    // over.
    startMeasuring();
    advanceClock(7);
    screen->measureDB();
    screen->saveRecord();
    ASSERT_EQ(records().itemsCount(), 2);
    EXPECT_EQ(records().itemAtIndex(1)->recordLength, "00:07");
}

// The listed average comes from the meter, which restarts with each weighting change. The CSV's
// average column runs over the whole record.
TEST_F(MainScreenSaving, TheListedAverageIsTheMetersSinceTheWeightingLastChangedNotTheCsvs)
{
    startMeasuring();
    const QString recordName = snmRecorder::sharedInstance().currentRecordName();
    // Two readings, 60 and 70, before the reset; they count in the CSV but not in the meter's
    // average after it.
    for (int level : {60, 70}) {
        setLevel(level);
        screen->measureDB();
    }
    // Clears the recorder's running values as a weighting change does; the readings already
    // written to the CSV stay.
    snmRecorder::sharedInstance().resetLocalValues();  // as a change of weighting does
    setLevel(80);
    screen->measureDB();
    screen->saveRecord();
    ASSERT_EQ(records().itemsCount(), 1);
    // The meter's average restarted with the weighting: 80 and the save's own reading of 80.
    EXPECT_EQ(records().itemAtIndex(0)->avgSound, 80);
    // The CSV's Average runs over the whole record: (60 + 70 + 80) / 3.
    const QStringList lines =
        RecordsTest::readFile(FileRecorderManager::pathForDocumentWithName(recordName + ".csv")).split('\n', Qt::SkipEmptyParts);
    // A header and three reading rows: 60, 70 and 80.
    ASSERT_EQ(lines.size(), 4);
    // The last row's trailing fields are current 80, max 80 and average 70.
    EXPECT_TRUE(lines.last().endsWith(",80,80,70")) << lines.last().toStdString();
}

// When the audio file can no longer be written, the recorder stops, keeps what was recorded as a
// record and shows a storage-full overlay. A further reading adds nothing.
TEST_F(MainScreenSaving, AFullStorageStopsAndKeepsTheRecordAndSaysSo)
{
    startMeasuring();
    const QString recordName = snmRecorder::sharedInstance().currentRecordName();
    setLevel(58);
    advanceClock(3);
    screen->measureDB();
    // Set between two readings, so the first reading is already on file when writing fails.
    container.recordWriteFailed = true;  // the audio file can no longer be written on
    advanceClock(1);
    screen->measureDB();
    // The failing reading itself saves the record: no saveRecord call comes between.
    ASSERT_EQ(records().itemsCount(), 1) << "what was recorded is kept";
    EXPECT_EQ(records().itemAtIndex(0)->fileName, recordName);
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive()) << "the record stops";
    const ProgressOverlay* overlay = nullptr;
    // The lambda assigns overlay as it polls, so after the wait the pointer is the overlay found.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (overlay = ProgressOverlay::overlayForView(window.get())) != nullptr; }));
    EXPECT_EQ(overlay->labelText(), Localization::localizedString("records.storage_full"));
    // A reading after the stop must not save again or add a second entry.
    screen->measureDB();
    EXPECT_EQ(records().itemsCount(), 1);
}

// Boundary of the free-space check at start: 0 and kMinimumFreeBytesForRecord − 1 start the meter
// without a record, and exactly kMinimumFreeBytesForRecord starts one.
TEST_F(MainScreenSaving, AStartOnAStillFullStorageMeasuresWithoutLeavingANearEmptyRecord)
{
    // One free-space case: a trace label, the bytes the recorder is told are free, and whether a
    // record is expected.
    struct Case {
        const char* storage;
        qint64 freeBytes;
        bool records;
    };
    for (const Case& c : {Case{"still full", 0, false},
                          Case{"almost full", FileRecorderManager::kMinimumFreeBytesForRecord - 1, false},
                          Case{"with room", FileRecorderManager::kMinimumFreeBytesForRecord, true}}) {
        SCOPED_TRACE(c.storage);
        // Each case gives the recorder its own free-space answer before starting.
        FileRecorderManager::sharedRecoder().setFreeSpaceSource([&] { return c.freeBytes; });
        // The file list is taken before the start, so any file the start creates shows up as a
        // larger count.
        const QStringList filesBefore = QDir(FileSystem::documentsDirectory()).entryList(QDir::Files);
        startMeasuring();
        setLevel(58);
        advanceClock(3);
        screen->measureDB();
        EXPECT_TRUE(snmRecorder::sharedInstance().isActive()) << "the meter goes on";
        // Without room the recorder runs with an empty record name, and that empty name is what
        // saveRecord finds.
        EXPECT_EQ(snmRecorder::sharedInstance().currentRecordName().isEmpty(), !c.records);
        EXPECT_EQ(screen->btnSaveRecord()->isEnabled(), c.records);
        const QString why = c.records ? QString() : Localization::localizedString("records.no_room_for_record");
        // Only with the refusal in force is the text checked for the words "free space"; with room
        // the expected text is empty.
        EXPECT_TRUE(why.isEmpty() || why.contains("free space")) << why.toStdString();
        // The same text, or empty, goes on the save button, the report button and the save
        // button's accessible description.
        EXPECT_EQ(screen->btnSaveRecord()->toolTip(), why) << "shown with the pointer on the Save button";
        EXPECT_EQ(screen->btnNoiseReport()->toolTip(), why) << "shown with the pointer on the report button";
        EXPECT_EQ(screen->btnSaveRecord()->accessibleDescription(), why);
        EXPECT_EQ(QDir(FileSystem::documentsDirectory()).entryList(QDir::Files).size() > filesBefore.size(), c.records)
            << "no near-empty record files";
        // With an empty record name the save adds nothing, so the list stays at 0 for the full
        // cases.
        screen->saveRecord();  // also what the automatic save does
        EXPECT_EQ(records().itemsCount(), c.records ? 1 : 0);
        if (c.records)
            records().removeAllItems();
        // Stops the meter and waits out any save animation so the next case starts from rest.
        snmRecorder::sharedInstance().stopRecording();
        ASSERT_TRUE(TestSupport::waitUntil([] { return !MainScreenState::shared().saveAnimationRunning; }));
    }
}

// A second save while the first save's animation still runs must still list its record, and the
// start-up clean-up then keeps its files.
TEST_F(MainScreenSaving, ASaveDuringTheAnimationOfTheLastStillGetsItsEntry)
{
    startMeasuring();
    screen->saveRecord();
    // The first save set the animation flag; the next line starts a new record while it is set.
    ASSERT_TRUE(MainScreenState::shared().saveAnimationRunning);
    startMeasuring();
    // Forces the flag back on, in case the first animation ended during the second start.
    MainScreenState::shared().saveAnimationRunning = true;  // as if the first flight still ran
    const QString second = snmRecorder::sharedInstance().currentRecordName();
    screen->saveRecord();
    ASSERT_EQ(records().itemsCount(), 2);
    EXPECT_EQ(records().itemAtIndex(1)->fileName, second);
    // The start-up clean-up removes files no listed record owns, so the second CSV surviving shows
    // its entry was really listed.
    snmMainViewController::reallyRemoveAllFiles();  // the next start's clean-up keeps its files
    EXPECT_TRUE(QFile::exists(FileRecorderManager::pathForDocumentWithName(second + ".csv")));
}

// A quick-saved record gets no second entry from the name prompt or from saveRecordWithName. It
// keeps its file name.
TEST_F(MainScreenSaving, AQuickSavedRecordIsNotSavedAgainWithAName)
{
    startMeasuring();
    const QString recordName = snmRecorder::sharedInstance().currentRecordName();
    screen->saveRecord();
    ASSERT_EQ(records().itemsCount(), 1);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));

    // The save button still takes taps after a quick save; confirming a name must not add a
    // second entry for the same files. The tap is answered at once (no transition runs): a
    // name alert is presented now or not at all.
    QTest::mouseClick(screen->btnSaveRecord(), Qt::LeftButton);
    // Action 0 is the prompt's save button, as in the tapped-save test; it is clicked only if an
    // alert came.
    if (AlertController* alert = presentedAlert()) {
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    }
    // Time for any save the click set off to land before the count is checked.
    TestSupport::spin(200);
    EXPECT_EQ(records().itemsCount(), 1) << "a saved record is not saved again";

    // Called directly, bypassing the prompt, on the record already saved.
    screen->saveRecordWithName("Office");
    ASSERT_EQ(records().itemsCount(), 1) << "a saved record is not saved again";
    EXPECT_EQ(records().itemAtIndex(0)->fileName, recordName);
}

// A report asked for before any reading shows a no-data overlay and leaves the recorder, its
// record, the play button and the presented controllers as they were.
TEST_F(MainScreenSaving, ANoiseReportBeforeTheFirstReadingSaysThereIsNoDataAndKeepsMeasuring)
{
    startMeasuring();
    ASSERT_TRUE(screen->btnNoiseReport()->isEnabled());
    const QString recordName = snmRecorder::sharedInstance().currentRecordName();
    // Kept so the play button is checked as unchanged, whatever its state after the start.
    const bool playSelected = screen->btnPlay()->isSelected();

    QTest::mouseClick(screen->btnNoiseReport(), Qt::LeftButton);
    const ProgressOverlay* overlay = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (overlay = ProgressOverlay::overlayForView(window.get())) != nullptr; }))
        << "the user is told why nothing comes";
    EXPECT_EQ(overlay->labelText(), Localization::localizedString("report.no_data"));
    // Catches a missing translation: the lookup would then answer the key itself.
    EXPECT_NE(overlay->labelText(), "report.no_data") << "a localised text";
    EXPECT_TRUE(snmRecorder::sharedInstance().isActive()) << "the measurement goes on";
    EXPECT_EQ(snmRecorder::sharedInstance().currentRecordName(), recordName);
    EXPECT_EQ(screen->btnPlay()->isSelected(), playSelected);
    // No loading view was left up, and nothing was presented.
    EXPECT_EQ(NativeUniversalLoadingView::currentLoadingView(), nullptr);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// With default settings, one reading is enough for a report whose preview holds a real PDF.
TEST_F(MainScreenSaving, AFreshInstallMakesANoiseReportAfterOneReading)
{
    // No remote configuration, no address service: the defaults of a new install. The fixture's
    // spectrum container analyses no sound, so the analyser's last frame is given here.
    FileRecorderManager::sharedRecoder().setSpectrumFrameSource([] { return QList<float>(512, -60.0f); });
    startMeasuring();
    setLevel(64);
    screen->measureDB();
    QTest::mouseClick(screen->btnNoiseReport(), Qt::LeftButton);
    PdfPreviewViewController* preview = nullptr;
    // The poll assigns preview each time and passes only once the preview has a file; it waits up
    // to 20000.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            preview = qobject_cast<PdfPreviewViewController*>(screen->presentedViewController());
            return preview && !preview->pdfFile().isEmpty();
        },
        20000))
        << "the report's preview comes";
    // The report file is always written as "item.pdf", whatever the record is called.
    EXPECT_EQ(QFileInfo(preview->pdfFile()).fileName(), "item.pdf");
    // A PDF file begins with "%PDF", so this checks real PDF content and not just a name.
    EXPECT_TRUE(RecordsTest::readFile(preview->pdfFile()).startsWith("%PDF"));
}

// A tapped save asks for a name in a one-field alert with two actions, prefilled with the date and
// time. The save action is enabled only while the field is non-empty.
TEST_F(MainScreenSaving, ATappedSaveButtonAsksForANameThatCannotBeEmpty)
{
    startMeasuring();
    QTest::mouseClick(screen->btnSaveRecord(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presentedAlert() != nullptr; }));
    // Waiting for the alert's arrival to finish matters: clicks during its transition are dropped.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));  // an alert on its way in takes no clicks
    AlertController* alert = presentedAlert();
    ASSERT_EQ(alert->textFields().size(), 1);
    QLineEdit* field = alert->textFields().first();
    // The default name is the fixture's now in the "d-MM-y, HH:mm" template.
    EXPECT_EQ(field->text(), DateTemplateFormatter::format(now, "d-MM-y, HH:mm"));
    EXPECT_EQ(alert->actions().size(), 2);
    // The field already has focus, so typing into the focus widget goes into the name.
    ASSERT_EQ(field->window()->focusWidget(), field) << "typing goes straight into the name";

    field->clear();
    // Clearing the field disables action 0, the save.
    EXPECT_FALSE(alert->buttonForAction(0)->isEnabled()) << "no save without a name";
    QTest::keyClicks(field->window()->focusWidget(), "Office");
    EXPECT_TRUE(alert->buttonForAction(0)->isEnabled());
    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([] { return records().itemsCount() == 1; }));
    EXPECT_EQ(records().itemAtIndex(0)->recordName, "Office");
    EXPECT_EQ(records().itemAtIndex(0)->displayName(), "Office");
    // The stored list under "records" holds one array per record; the first has nine fields.
    EXPECT_EQ(UserDefaults::standard().arrayForKey("records").first().toList().size(), 9);
    // Saving by name also stops the recorder.
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
}

// Cancel, action 1, closes the prompt without saving and leaves the recorder running.
TEST_F(MainScreenSaving, CancellingTheNameKeepsMeasuring)
{
    startMeasuring();
    screen->saveWithName();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presentedAlert() != nullptr; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    // Action 1 is Cancel here, action 0 is save.
    QTest::mouseClick(presentedAlert()->buttonForAction(1), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->presentedViewController() == nullptr; })) << "Cancel closes the alert";
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    EXPECT_EQ(records().itemsCount(), 0);
    EXPECT_TRUE(snmRecorder::sharedInstance().isActive());
}

// The start-up clean-up deletes only files of records marked for deletion. It keeps other files
// and lists again a record whose files no list names.
TEST_F(MainScreenSaving, StartUpCleanUpDeletesOnlyRecordsMarkedForDeletionAndListsUnlistedOnesAgain)
{
    const QDir documents(FileSystem::documentsDirectory());
    // The three names differ only in their first eight characters, so matching must use the whole
    // name.
    const QString listed = "3f1c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11";
    const QString removed = "0b0c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11";
    const QString unlisted = "7e7e0b55-0c38-4fd2-a0a9-2a0d3c6a7d11";
    for (const QString& name : {listed, removed}) {
        snmRecordModel record;
        record.fileName = name;
        record.peakSound = record.maxSound = record.avgSound = record.minSound = 50;
        records().addItem(record);
    }
    // Index 1 is the removed record, added second; removing it marks its files, which the clean-up
    // then deletes.
    ASSERT_TRUE(records().removeItemAtIndex(1));
    // Kept: the listed record's files, the unlisted record's files and two files that belong to no
    // record.
    const QStringList kept = {listed + ".caf", listed + ".csv", listed + "_extended.csv", unlisted + ".caf",
                              unlisted + ".wav", "notes.txt", "stray.csv"};
    // Every file of the marked record goes, whatever its suffix.
    const QStringList deleted = {removed + ".caf", removed + ".csv", removed + ".wav", removed + "_extended_logarithm.csv"};
    for (const QString& name : kept + deleted)
        ASSERT_TRUE(RecordsTest::writeFile(documents.filePath(name)));
    // The unlisted CSV has three rows with current 61, 45 and 52, max 61 throughout, and averages
    // 61, 53 and 52.
    ASSERT_TRUE(RecordsTest::writeFile(documents.filePath(unlisted + ".csv"),
                                       "Date,Time,Current (dB-A),Max (dB-A), Average (dB-A)\n"
                                       "Dec 13 2026,10:00:00 AM,61,61,61\nDec 13 2026,10:00:01 AM,45,61,53\n"
                                       "Dec 13 2026,10:00:02 AM,52,61,52\n"));

    // The start-up clean-up, run directly.
    snmMainViewController::reallyRemoveAllFiles();
    for (const QString& name : kept)
        EXPECT_TRUE(documents.exists(name)) << name.toStdString();
    for (const QString& name : deleted)
        EXPECT_FALSE(documents.exists(name)) << name.toStdString();
    // The listed record stays at index 0; the recovered one is appended as index 1.
    ASSERT_EQ(records().itemsCount(), 2) << "the record no list named is listed again";
    const auto recovered = records().itemAtIndex(1);
    EXPECT_EQ(recovered->fileName, unlisted);
    // Traced from the rows: peak 52 and average 52 match the last row, max 61 is the last Max, and
    // min 45 is the lowest Current.
    EXPECT_EQ(recovered->peakSound, 52);
    EXPECT_EQ(recovered->maxSound, 61);
    EXPECT_EQ(recovered->avgSound, 52);
    EXPECT_EQ(recovered->minSound, 45);
    ASSERT_TRUE(recovered->lastDate);
    EXPECT_EQ(recovered->displayName(),
              "Recovered measurement, " + DateTemplateFormatter::format(*recovered->lastDate, "d-MM-y, HH:mm"))
        << "told apart from the user's own saves";
    // The marks are cleared once their files are gone.
    EXPECT_TRUE(UserDefaults::standard().arrayForKey(RecordFilesCleanup::kMarksKey).isEmpty()) << "done with the marks";
}

// The clean-up keeps the files of the record currently measuring, even when it is marked, and does
// not list it. Later readings still reach its CSV, and a later save lists it.
TEST_F(MainScreenSaving, AMeasurementStartedBeforeTheCleanUpKeepsItsFilesAndIsNotListed)
{
    // As when a watch request starts measuring before the main screen's first set-up.
    startMeasuring();
    const QString running = snmRecorder::sharedInstance().currentRecordName();
    setLevel(64);
    screen->measureDB();
    const QString csv = FileRecorderManager::pathForDocumentWithName(running + ".csv");
    ASSERT_TRUE(QFile::exists(csv));
    // Marked on purpose, to show the running record is spared even when marked.
    RecordFilesCleanup::markForDeletion({running});  // even a stale mark does not touch it

    // Counts newlines so that one more reading after the clean-up must add exactly one line.
    const qsizetype linesBefore = RecordsTest::readFile(csv).count(u'\n');
    ASSERT_GE(linesBefore, 2) << "the header and a reading";

    snmMainViewController::reallyRemoveAllFiles();
    EXPECT_TRUE(QFile::exists(csv));
    EXPECT_EQ(records().itemsCount(), 0) << "a measurement in progress is not a saved record";
    advanceClock(1);
    screen->measureDB();
    // One reading, one more line in the same file, so the file was not deleted and made again.
    EXPECT_EQ(RecordsTest::readFile(csv).count(u'\n'), linesBefore + 1) << "its readings still reach its file";
    screen->saveRecord();
    ASSERT_EQ(records().itemsCount(), 1);
    EXPECT_EQ(records().itemAtIndex(0)->fileName, running);
}

// Marking at quit marks only an unsaved record. The next start deletes the marked files and keeps
// the saved ones.
TEST_F(MainScreenSaving, AnUnsavedMeasurementAtQuitIsDeletedAtTheNextStartButASavedOneIsNot)
{
    startMeasuring();
    const QString saved = snmRecorder::sharedInstance().currentRecordName();
    screen->saveRecord();
    // Called right after a save; the check below shows nothing was marked by it.
    FileRecorderManager::sharedRecoder().markUnsavedRecordForDeletion();
    startMeasuring();
    const QString unsaved = snmRecorder::sharedInstance().currentRecordName();
    // The second record is unsaved, so it is marked.
    FileRecorderManager::sharedRecoder().markUnsavedRecordForDeletion();
    snmRecorder::sharedInstance().stopRecording();
    EXPECT_EQ(RecordFilesCleanup::markedForDeletion(), QStringList{unsaved});

    // The next process: another record is current by then.
    FileRecorderManager::sharedRecoder().startRecording("dB-A");
    // The next start, with its own record running, deletes the unsaved record's files.
    snmMainViewController::reallyRemoveAllFiles();
    EXPECT_FALSE(QFile::exists(FileRecorderManager::pathForDocumentWithName(unsaved + ".csv")));
    EXPECT_TRUE(QFile::exists(FileRecorderManager::pathForDocumentWithName(saved + ".csv")));
    EXPECT_EQ(records().itemsCount(), 1);
}

// When neither the settings file nor its backup can be read, the clean-up lists again every record
// that has files on disk.
TEST_F(MainScreenSaving, ACorruptSettingsFileWithoutBackupCostsNoRecord)
{
    startMeasuring();
    const QString first = snmRecorder::sharedInstance().currentRecordName();
    screen->saveRecord();
    startMeasuring();
    const QString second = snmRecorder::sharedInstance().currentRecordName();
    screen->saveRecordWithName("Office");
    ASSERT_EQ(records().itemsCount(), 2);
    snmRecorder::sharedInstance().stopRecording();

    // The settings file and its backup are unreadable at the next start.
    const QString settings = UserDefaults::standard().filePath();
    // Writes the settings out before the standard defaults are dropped, so the files exist to be
    // spoiled.
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    UserDefaults::resetStandardForTesting();
    for (const QString& path : {settings, settings + ".bak"})
        ASSERT_TRUE(RecordsTest::writeFile(path, "<?xml version=\"1.0\"?><plist><dict><key>records"));
    // Reloading from the broken settings gives an empty list; the records' files are still there.
    records().loadRecords();
    ASSERT_EQ(records().itemsCount(), 0);
    FileRecorderManager::sharedRecoder().startRecording("dB-A");  // the new process's own measurement

    snmMainViewController::reallyRemoveAllFiles();
    ASSERT_EQ(records().itemsCount(), 2) << "every record is listed again";
    // Sorted on both sides, since the order in which records are recovered is not fixed.
    QStringList names = {records().itemAtIndex(0)->fileName, records().itemAtIndex(1)->fileName};
    names.sort();
    QStringList expected = {first, second};
    expected.sort();
    EXPECT_EQ(names, expected);
    for (const QString& name : expected)
        EXPECT_TRUE(QFile::exists(FileRecorderManager::pathForDocumentWithName(name + ".csv")));
}

// When settings are unreadable at start, records are listed again from their files, and nothing is
// written over the file that failed. Once the file reads again, this run's saves and deletions are
// merged with its list.
TEST_F(MainScreenSaving, ASettingsFileUnreadableAtAStartGetsItsRecordsBackWithThisRunsSavesAndDeletions)
{
    for (const char* name : {"Office", "Kitchen"}) {
        startMeasuring();
        advanceClock(60);
        // Stops and saves first, as the name prompt's save does; the call after it then gives the
        // name.
        snmRecorder::sharedInstance().saveRecordAndStopRecording();  // as the name prompt's save does
        screen->saveRecordWithName(name);
    }
    ASSERT_EQ(records().itemsCount(), 2);
    // The Office save date, to check that the merge brings back the stored date and not a
    // recovered one.
    const QDateTime officeSaved = *records().itemAtIndex(0)->saveDate;
    const QString kitchen = records().itemAtIndex(1)->fileName;
    ASSERT_TRUE(UserDefaults::standard().synchronize());

    // The next start cannot read the settings file: something else is at its path for a while.
    const QString settings = UserDefaults::standard().filePath();
    UserDefaults::resetStandardForTesting();
    // The real file moves aside and a directory takes its path, so reading fails without losing
    // the file.
    ASSERT_TRUE(QFile::rename(settings, settings + ".away"));
    ASSERT_TRUE(QDir().mkpath(settings));
    records().loadRecords();
    ASSERT_EQ(records().itemsCount(), 0);
    FileRecorderManager::sharedRecoder().startRecording("dB-A");  // the new process's own measurement
    snmMainViewController::reallyRemoveAllFiles();
    ASSERT_EQ(records().itemsCount(), 2) << "listed again from their files, without their names";
    // synchronize must fail while the file could not be read, so its records are not overwritten.
    EXPECT_FALSE(UserDefaults::standard().synchronize()) << "nothing is written over what could not be read";

    // Meanwhile this run saves a record and deletes the kitchen's.
    startMeasuring();
    const QString garage = snmRecorder::sharedInstance().currentRecordName();
    advanceClock(30);
    snmRecorder::sharedInstance().saveRecordAndStopRecording();
    screen->saveRecordWithName("Garage");
    // Finds the kitchen record by file name, since recovery may have put it at either index.
    for (int i = 0; i < records().itemsCount(); ++i)
        if (records().itemAtIndex(i)->fileName == kitchen)
            ASSERT_TRUE(records().removeItemAtIndex(i));
    // The recovered Office and the new Garage are left; Kitchen's deletion marks its files.
    ASSERT_EQ(records().itemsCount(), 2);

    // It reads again: the first write keeps it aside and brings its list back with this run's
    // changes, and the list in memory follows, so that the next list write (a rename, say)
    // leaves both in the file.
    ASSERT_TRUE(QDir(settings).removeRecursively());
    ASSERT_TRUE(QFile::rename(settings + ".away", settings));
    UserDefaults::standard().setString("YES", "SHOWED_LOCATION_HINT_KEY");
    // The first settings write after the file reads again, which does the merge.
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    // Exactly one file named after the settings file with ".unreadable-" and a suffix sits beside
    // it.
    EXPECT_EQ(QFileInfo(settings).dir().entryList({QFileInfo(settings).fileName() + ".unreadable-*"}).size(), 1);
    QCoreApplication::sendPostedEvents();
    // The later list write, whose result in the file is checked next.
    records().saveRecords();

    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // parse answers an empty optional when the file is not a property list.
    const std::optional<QVariant> written = PropertyList::parse(file.readAll());
    ASSERT_TRUE(written);
    QStringList names;
    // Each entry under kStoreKey is one record's array, read back with initWithArray.
    for (const QVariant& entry : written->toMap().value(snmRecordsDataManager::kStoreKey).toList())
        names.append(snmRecordModel::initWithArray(entry.toList()).recordName);
    // Kitchen is gone, and Office has its name back, though the recovered copy had none.
    EXPECT_EQ(names, QStringList({"Office", "Garage"})) << "what a later list write leaves in the file";
    ASSERT_EQ(records().itemsCount(), 2);
    EXPECT_EQ(records().itemAtIndex(0)->recordName, "Office");
    EXPECT_EQ(*records().itemAtIndex(0)->saveDate, officeSaved);
    EXPECT_EQ(records().itemAtIndex(1)->fileName, garage);
    // The deletion made while the file could not be read is still marked for the next start.
    EXPECT_TRUE(RecordFilesCleanup::markedForDeletion().contains(kitchen)) << "its files still go at the next start";
}

// Opening the records list ends the measurement without saving it, with or without readings. The
// next start removes its files.
TEST_F(MainScreenSaving, OpeningTheRecordsListEndsTheMeasurementWithoutMakingItARecord)
{
    for (const MeasurementCase& c : {MeasurementCase{"with readings", 3}, MeasurementCase{"before its first reading", 0}}) {
        SCOPED_TRACE(c.measurement);
        const QString running = measureAfresh(62, c.readings);
        // Opening the list both stops the measurement and leaves the list at 0.
        screen->showRecords();
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        EXPECT_FALSE(snmRecorder::sharedInstance().isActive()) << "the list ends the measurement";
        EXPECT_EQ(records().itemsCount(), 0) << "nobody saved it";
        // Pops without animation, then waits for the transition to settle before starting again.
        screen->navigationController()->popViewControllerAnimated(false);
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));

        // The next measurement replaces its files.
        startMeasuring();
        // Checked right after the next start: that start removed the earlier record's files.
        EXPECT_FALSE(QFile::exists(FileRecorderManager::pathForDocumentWithName(running + ".csv")));
        snmRecorder::sharedInstance().stopRecording();
    }
}

// A measurement marked as the window closes is deleted by the next process's clean-up, with or
// without readings, and is not listed.
TEST_F(MainScreenSaving, AMeasurementOpenAtQuitGoesAtTheNextStartWithOrWithoutReadings)
{
    for (const MeasurementCase& c : {MeasurementCase{"with readings", 2}, MeasurementCase{"before its first reading", 0}}) {
        SCOPED_TRACE(c.measurement);
        const QString running = measureAfresh(57, c.readings);
        // The same mark the closing window makes; a crash would skip it.
        FileRecorderManager::sharedRecoder().markUnsavedRecordForDeletion();  // the window closes
        snmRecorder::sharedInstance().stopRecording();

        // The next process has its own record running when its clean-up runs.
        FileRecorderManager::sharedRecoder().startRecording("dB-A");  // the next process
        snmMainViewController::reallyRemoveAllFiles();
        EXPECT_EQ(records().itemsCount(), 0);
        EXPECT_FALSE(QFile::exists(FileRecorderManager::pathForDocumentWithName(running + ".csv")));
    }
}

// A name prompt opened before an automatic save names the record it was opened for. Confirming it
// does not save or stop the record started after the automatic save.
TEST_F(MainScreenSaving, ANameAskedBeforeAnAutomaticSaveGoesToTheRecordItWasAskedFor)
{
    UserDefaults::standard().setString(QStringLiteral("YES"), QStringLiteral("AUTO_SAVE_KEY"));
    // With this setting, 61 clock seconds bring the automatic save on the next reading, as the
    // count of 1 below shows.
    UserDefaults::standard().setInteger(1, QStringLiteral("AUTO_SAVE_TIME"));
    startMeasuring();
    const QString askedFor = snmRecorder::sharedInstance().currentRecordName();
    screen->saveWithName();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presentedAlert() != nullptr; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    // Held past the automatic save; the same prompt is confirmed afterwards.
    AlertController* alert = presentedAlert();

    advanceClock(61);
    // One reading saves the asked-for record and starts a new one, with a new name.
    screen->measureDB();  // the automatic save, and the next record begins
    ASSERT_EQ(records().itemsCount(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    const QString next = snmRecorder::sharedInstance().currentRecordName();
    ASSERT_NE(next, askedFor);

    QLineEdit* field = alert->textFields().first();
    field->clear();
    QTest::keyClicks(field, "Office");
    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->presentedViewController() == nullptr; }));
    // Still one entry: the prompt named the saved record and did not save the running one.
    ASSERT_EQ(records().itemsCount(), 1) << "the new record is not saved by the old prompt";
    EXPECT_EQ(records().itemAtIndex(0)->fileName, askedFor);
    EXPECT_EQ(records().itemAtIndex(0)->recordName, "Office");
    EXPECT_TRUE(snmRecorder::sharedInstance().isActive()) << "the new record goes on";
    EXPECT_EQ(snmRecorder::sharedInstance().currentRecordName(), next);
    // The running record remains unsaved, so a later save or quit treats it as new.
    EXPECT_FALSE(snmRecorder::sharedInstance().currentRecordSaved());
}

// The records button pushes exactly one controller, checked by class name.
TEST_F(MainScreenSaving, TheRecordsButtonPushesTheRecordsList)
{
    const int before = int(screen->navigationController()->viewControllers().size());
    QTest::mouseClick(screen->btnRecords(), Qt::LeftButton);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    ASSERT_EQ(int(screen->navigationController()->viewControllers().size()), before + 1);
    EXPECT_STREQ(screen->navigationController()->topViewController()->metaObject()->className(), "snmRecordsViewController");
}

}  // namespace
