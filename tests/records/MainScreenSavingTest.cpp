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
#include "platform/location/LocationManager.h"
#include "platform/location/ReplayPositionSource.h"
#include "platform/views/AlertController.h"
#include "platform/views/ProgressOverlay.h"
#include "records/FileRecorderManager.h"
#include "records/PdfPreviewViewController.h"
#include "records/snmRecordsDataManager.h"
#include "records/snmRecordsLocationDataManager.h"
#include "ui/NativeUniversalLoadingView.h"
#include "support/MouseDriver.h"
#include "support/ScreenTestSupport.h"

namespace {

class MainScreenSaving : public MainScreenFixture {
protected:
    void SetUp() override
    {
        LocationManager::setSourceFactory(
            ReplayPositionSource::factory({ReplayPositionSource::fix(52.5, 13.4, 30, QDateTime::currentDateTime())}));
        UserDefaults::standard().setString("YES", "SHOWED_LOCATION_HINT_KEY");  // no hint over the screen
        MainScreenFixture::SetUp();
    }

    static snmRecordsDataManager& records() { return snmRecordsDataManager::sharedInstance(); }

    AlertController* presentedAlert() const { return qobject_cast<AlertController*>(screen->presentedViewController()); }
};

TEST_F(MainScreenSaving, AHeldSaveButtonKeepsTheRecordOnceWithItsReadingsAndPlace)
{
    startMeasuring();
    EXPECT_TRUE(screen->btnSaveRecord()->isEnabled());
    const QString recordName = snmRecorder::sharedInstance().currentRecordName();
    setLevel(64);
    screen->measureDB();
    advanceClock(3725);  // 1 h 2 min 5 s

    MouseDriver mouse(screen->btnSaveRecord());
    const QPointF centre = screen->btnSaveRecord()->rect().center();
    mouse.press(centre, 0);
    ASSERT_TRUE(TestSupport::waitUntil([] { return records().itemsCount() == 1; }));
    mouse.release(centre, 1500);
    TestSupport::spin(100);
    EXPECT_EQ(presentedAlert(), nullptr) << "the hold does not also ask for a name";
    ASSERT_EQ(records().itemsCount(), 1);
    const auto record = records().itemAtIndex(0);
    EXPECT_EQ(record->fileName, recordName);
    EXPECT_EQ(record->recordLength, "02:05");
    EXPECT_EQ(record->peakSound, 64);
    EXPECT_TRUE(record->minSound);
    EXPECT_EQ(record->recordName, "");
    EXPECT_EQ(record->saveDate, now);
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
    EXPECT_FALSE(screen->btnPlay()->isSelected());
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecordsLocationDataManager::sharedInstance().itemsCount() == 1; }));

    screen->saveRecord();
    EXPECT_EQ(records().itemsCount(), 1) << "a saved record is not saved again";
}

TEST_F(MainScreenSaving, ASaveDuringTheAnimationOfTheLastStillGetsItsEntry)
{
    startMeasuring();
    screen->saveRecord();
    ASSERT_TRUE(MainScreenState::shared().saveAnimationRunning);
    startMeasuring();
    MainScreenState::shared().saveAnimationRunning = true;  // as if the first flight still ran
    const QString second = snmRecorder::sharedInstance().currentRecordName();
    screen->saveRecord();
    ASSERT_EQ(records().itemsCount(), 2);
    EXPECT_EQ(records().itemAtIndex(1)->fileName, second);
    snmMainViewController::reallyRemoveAllFiles();  // the next start's clean-up keeps its files
    EXPECT_TRUE(QFile::exists(FileRecorderManager::pathForDocumentWithName(second + ".csv")));
}

TEST_F(MainScreenSaving, AQuickSavedRecordIsNotSavedAgainWithAName)
{
    startMeasuring();
    const QString recordName = snmRecorder::sharedInstance().currentRecordName();
    screen->saveRecord();
    ASSERT_EQ(records().itemsCount(), 1);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));

    // The save button still takes taps after a quick save; confirming a name must not add a
    // second entry for the same files.
    QTest::mouseClick(screen->btnSaveRecord(), Qt::LeftButton);
    if (TestSupport::waitUntil([&] { return presentedAlert() != nullptr; }, 1500)) {
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        QTest::mouseClick(presentedAlert()->buttonForAction(0), Qt::LeftButton);
    }
    TestSupport::spin(200);
    EXPECT_EQ(records().itemsCount(), 1) << "a saved record is not saved again";

    screen->saveRecordWithName("Office");
    ASSERT_EQ(records().itemsCount(), 1) << "a saved record is not saved again";
    EXPECT_EQ(records().itemAtIndex(0)->fileName, recordName);
}

TEST_F(MainScreenSaving, ANoiseReportBeforeTheFirstReadingSaysThereIsNoDataAndKeepsMeasuring)
{
    startMeasuring();
    ASSERT_TRUE(screen->btnNoiseReport()->isEnabled());
    const QString recordName = snmRecorder::sharedInstance().currentRecordName();
    const bool playSelected = screen->btnPlay()->isSelected();

    QTest::mouseClick(screen->btnNoiseReport(), Qt::LeftButton);
    const ProgressOverlay* overlay = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (overlay = ProgressOverlay::overlayForView(window.get())) != nullptr; }, 5000))
        << "the user is told why nothing comes";
    EXPECT_EQ(overlay->labelText(), Localization::localizedString("report.no_data"));
    EXPECT_NE(overlay->labelText(), "report.no_data") << "a localised text";
    EXPECT_TRUE(snmRecorder::sharedInstance().isActive()) << "the measurement goes on";
    EXPECT_EQ(snmRecorder::sharedInstance().currentRecordName(), recordName);
    EXPECT_EQ(screen->btnPlay()->isSelected(), playSelected);
    EXPECT_EQ(NativeUniversalLoadingView::currentLoadingView(), nullptr);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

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
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            preview = qobject_cast<PdfPreviewViewController*>(screen->presentedViewController());
            return preview && !preview->pdfFile().isEmpty();
        },
        20000))
        << "the report's preview comes";
    EXPECT_EQ(QFileInfo(preview->pdfFile()).fileName(), "item.pdf");
    EXPECT_TRUE(RecordsTest::readFile(preview->pdfFile()).startsWith("%PDF"));
}

TEST_F(MainScreenSaving, ATappedSaveButtonAsksForANameThatCannotBeEmpty)
{
    startMeasuring();
    QTest::mouseClick(screen->btnSaveRecord(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presentedAlert() != nullptr; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));  // an alert on its way in takes no clicks
    AlertController* alert = presentedAlert();
    ASSERT_EQ(alert->textFields().size(), 1);
    QLineEdit* field = alert->textFields().first();
    EXPECT_EQ(field->text(), DateTemplateFormatter::format(now, "d-MM-y, HH:mm"));
    EXPECT_EQ(alert->actions().size(), 2);
    ASSERT_EQ(field->window()->focusWidget(), field) << "typing goes straight into the name";

    field->clear();
    EXPECT_FALSE(alert->buttonForAction(0)->isEnabled()) << "no save without a name";
    QTest::keyClicks(field->window()->focusWidget(), "Office");
    EXPECT_TRUE(alert->buttonForAction(0)->isEnabled());
    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([] { return records().itemsCount() == 1; }));
    EXPECT_EQ(records().itemAtIndex(0)->recordName, "Office");
    EXPECT_EQ(records().itemAtIndex(0)->displayName(), "Office");
    EXPECT_EQ(UserDefaults::standard().arrayForKey("records").first().toList().size(), 9);
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
}

TEST_F(MainScreenSaving, CancellingTheNameKeepsMeasuring)
{
    startMeasuring();
    screen->saveWithName();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return presentedAlert() != nullptr; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    QTest::mouseClick(presentedAlert()->buttonForAction(1), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->presentedViewController() == nullptr; })) << "Cancel closes the alert";
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    EXPECT_EQ(records().itemsCount(), 0);
    EXPECT_TRUE(snmRecorder::sharedInstance().isActive());
}

TEST_F(MainScreenSaving, StartUpCleanUpKeepsOwnedAndForeignFiles)
{
    const QDir documents(FileSystem::documentsDirectory());
    const QString owner = "3f1c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11";
    snmRecordModel record;
    record.fileName = owner;
    record.peakSound = record.maxSound = record.avgSound = record.minSound = 50;
    records().addItem(record);
    const QStringList kept = {owner + ".caf", owner + ".csv", owner + "_extended.csv", "notes.txt", "userProperties.plist"};
    const QStringList removed = {"0b0c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11.wav", "0b0c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11.caf",
                                 "stray.csv"};
    for (const QString& name : kept + removed)
        ASSERT_TRUE(RecordsTest::writeFile(documents.filePath(name)));

    snmMainViewController::reallyRemoveAllFiles();
    for (const QString& name : kept)
        EXPECT_TRUE(documents.exists(name)) << name.toStdString();
    for (const QString& name : removed)
        EXPECT_FALSE(documents.exists(name)) << name.toStdString();
}

TEST_F(MainScreenSaving, TheRecordsButtonPushesTheRecordsList)
{
    const int before = int(screen->navigationController()->viewControllers().size());
    QTest::mouseClick(screen->btnRecords(), Qt::LeftButton);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    ASSERT_EQ(int(screen->navigationController()->viewControllers().size()), before + 1);
    EXPECT_STREQ(screen->navigationController()->topViewController()->metaObject()->className(), "snmRecordsViewController");
}

}  // namespace
