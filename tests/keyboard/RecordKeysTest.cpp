// The records list and a record's details from the keyboard: deleting one record, moving its
// playback position, renaming it, and every Tab stop of the details in sight with its ring.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTest>

#include <memory>
#include <vector>

#include "keyboard/KeyboardTestSupport.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/FileSystem.h"
#include "platform/location/LocationManager.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/NavigationController.h"
#include "records/RecordPlayer.h"
#include "records/snmDetailRecordController.h"
#include "records/snmRecordsDataManager.h"
#include "records/snmRecordsTableViewCell.h"
#include "records/snmRecordsViewController.h"
#include "spectrumview/snmSpectrum.h"
#include "startup/AppStartup.h"
#include "support/AudioTestFiles.h"
#include "support/PulseTestSink.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

using namespace KeyboardTest;

// Length of each test record's audio. The details test derives its expected seek from it: ten
// seconds of 30 is 100 * 10 / 30 ≈ 33.3 percentage points of position.
constexpr int kKeyRecordSeconds = 30;

// Each test starts on the records list with two records and the first-visit hint already gone, so
// Tab and keys reach the rows directly. The subclass below keeps the hint.
class RecordKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT inside the helper only returns from the helper, so this wrapper stops SetUp
        // too instead of going on with a null list or window.
        ASSERT_NO_FATAL_FAILURE(openTheListForTheFirstTime());
        // The first visit's hint lies over the rows; Esc takes it away, as a tap does.
        const QPointer<QWidget> hint = list->helpOverlay();
        // Sent straight to the window rather than to the focused widget: the hint must go whatever
        // holds the focus.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return hint.isNull(); })) << "Esc takes the hint away";
    }

    void TearDown() override { window.reset(); }

    /// Two saved records, the list opened on them from a screen below it (so it has a Back
    /// button): its first visit shows the hint over the rows.
    void openTheListForTheFirstTime()
    {
        // The factory makes no location source. It is set before startup registers its components.
        LocationManager::setSourceFactory([](QObject*) { return nullptr; });
        AppStartup::registerComponents();
        // Records are saved before the list controller exists, so the list shows both, as rows 0
        // and 1.
        addRecord(QStringLiteral("keys1"), QStringLiteral("First"));
        addRecord(QStringLiteral("keys2"), QStringLiteral("Second"));
        list = new snmRecordsViewController();
        window = std::make_unique<Window>();
        window->resize(DeviceProfile::current().mainScreenBounds().toSize());
        // A plain screen lies under the list, which is what gives the list its Back button.
        navigation = new NavigationController(new ViewController);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(list, false);
        // Key clicks reach the focus only in an active window, so the test waits for activation
        // before sending any key.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The hint is read only once the list has fully appeared, since it may not exist before
        // then.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list->appearanceState() == ViewController::AppearanceState::Appeared; }));
        const QPointer<QWidget> hint = list->helpOverlay();
        ASSERT_FALSE(hint.isNull());
        // Waiting for full opacity means the hint plainly lies over the rows before any test sends
        // keys.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return ViewTools::alpha(hint) >= 0.99; })) << "the hint fades in";
    }

    /// A record whose audio is a real file kKeyRecordSeconds long.
    static void addRecord(const QString& fileName, const QString& name)
    {
        const QString audio = QDir(FileSystem::documentsDirectory()).filePath(fileName + QStringLiteral(".caf"));
        // The samples are a constant 0.1f, and their count is kKeyRecordSeconds times 88200.
        ASSERT_TRUE(TestSupport::writeWavFile(audio, std::vector<float>(kKeyRecordSeconds * 88200, 0.1f), 2));
        snmRecordModel record;
        record.fileName = fileName;
        record.recordName = name;
        record.maxSound = 80;
        record.avgSound = 60;
        record.saveDate = QDateTime(QDate(2026, 6, 1), QTime(12, 0));
        // The record names its audio by fileName without the .caf extension. maxSound and avgSound
        // are fixed values.
        snmRecordsDataManager::sharedInstance().addItem(record);
    }

    snmRecordsTableViewCell* row(int index) const
    {
        // Section 0, row index. qobject_cast yields null when no records cell is there, which
        // callers check with ASSERT_NE.
        return qobject_cast<snmRecordsTableViewCell*>(list->tableView()->cellForRowAtIndexPath({0, index}));
    }

    snmRecordsViewController* list = nullptr;
    NavigationController* navigation = nullptr;
    std::unique_ptr<Window> window;
};

// Skips the Esc of RecordKeys::SetUp, so the first-visit hint is still over the rows when the test
// starts.
class RecordKeysWithTheHint : public RecordKeys {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openTheListForTheFirstTime()); }
};

TEST_F(RecordKeysWithTheHint, TabFromBackReachesTheFirstRowAndItsPlayButtonWhileTheHintShows)
{
    QWidget* back = navigation->navigationBar()->backButton();
    ASSERT_TRUE(tabTo(*window, back));
    snmRecordsTableViewCell* first = row(0);
    ASSERT_NE(first, nullptr);
    QList<QWidget*> stops;
    // One full round: Tab until the focus is back on Back, checking each stop on the way. The cap
    // of 50 ends the loop if the focus never comes back.
    for (pressOnFocus(window.get(), Qt::Key_Tab); QApplication::focusWidget() != back && stops.size() < 50;
         pressOnFocus(window.get(), Qt::Key_Tab)) {
        stops.append(QApplication::focusWidget());
        expectStopInSightWithRing(*window, stops.last(), "records with the hint");
    }
    QStringList described;
    for (QWidget* stop : stops)
        described.append(describeControl(stop));
    // The joined list of stops goes into the failure message, so a failure shows where Tab went
    // instead.
    EXPECT_TRUE(stops.contains(first)) << "Tab from Back reaches: " << qPrintable(described.join(QStringLiteral("; ")));
    EXPECT_TRUE(stops.contains(first->btnPlayStop())) << "and the first row's play button";
    // The hint is itself a Tab stop, and after a whole round it must still be there, because Tab
    // alone never dismisses it.
    EXPECT_TRUE(stops.contains(list->helpOverlay())) << "and the hint, which Space takes away";
    EXPECT_FALSE(list->helpOverlay() == nullptr) << "the hint still shows";
}

TEST_F(RecordKeys, DeleteOnARowRevealsItsDeleteButtonEscTakesItBackAndSpaceDeletesTheRecord)
{
    snmRecordsTableViewCell* first = row(0);
    ASSERT_NE(first, nullptr);
    // Read before deleting: afterwards index 0 holds the other record, which is what the last
    // check tells apart.
    const QString firstName = snmRecordsDataManager::sharedInstance().itemAtIndex(0)->recordName;
    ASSERT_TRUE(tabTo(*window, first));
    // Delete reveals the button and Esc hides it, handing focus back to the row. Then Delete and
    // Space, with the button focused, delete the record.
    pressOnFocus(window.get(), Qt::Key_Delete);
    ASSERT_TRUE(first->btnDelete()->isVisible()) << "Delete reveals the row's delete button";
    EXPECT_EQ(QApplication::focusWidget(), first->btnDelete()) << "which takes the focus to be confirmed";
    EXPECT_TRUE(KeyboardActivation::isFocusRingShown(first->btnDelete()));
    EXPECT_EQ(snmRecordsDataManager::sharedInstance().itemsCount(), 2) << "nothing is deleted yet";

    pressOnFocus(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(first->btnDelete()->isVisible()) << "Esc takes the delete button back";
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(navigation->topViewController(), list) << "and leaves the list where it is";

    pressOnFocus(window.get(), Qt::Key_Delete);
    // Space acts on the delete button that Delete has just focused.
    pressOnFocus(window.get(), Qt::Key_Space);
    // The deletion is awaited rather than checked at once.
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecordsDataManager::sharedInstance().itemsCount() == 1; }));
    EXPECT_NE(snmRecordsDataManager::sharedInstance().itemAtIndex(0)->recordName, firstName) << "the focused record went";
}

TEST_F(RecordKeys, ArrowKeysMoveAPlayingRowsPosition)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    snmRecordsTableViewCell* first = row(0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(tabTo(*window, first->btnPlayStop()));
    pressOnFocus(window.get(), Qt::Key_Space);
    // The slider shows only while the row plays, so Tab can reach it only after this wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first->isPlaying() && first->slider()->isVisible(); }));
    ASSERT_TRUE(tabTo(*window, first->slider()));
    EXPECT_TRUE(KeyboardActivation::isFocusRingShown(first->slider()));
    // Page Up moves ten seconds on: the player follows at once, well before it could get there.
    pressOnFocus(window.get(), Qt::Key_PageUp);
    ASSERT_NE(first->player(), nullptr);
    // 9.5 leaves half a second of slack below the ten-second jump.
    EXPECT_GE(first->player()->currentTime(), 9.5) << "the player plays from the new position";
    const double moved = first->player()->currentTime();
    // Only the direction is checked: after two Left presses the position must be before the one
    // Page Up reached.
    pressOnFocus(window.get(), Qt::Key_Left);
    pressOnFocus(window.get(), Qt::Key_Left);
    EXPECT_LT(first->player()->currentTime(), moved) << "Left goes back";
    // Stops playback so it does not run on into TearDown.
    first->stopPlaying();
}

TEST_F(RecordKeys, TheDetailsAreReachedRenamedAndSoughtFromTheKeyboardWithEveryStopInSight)
{
    ASSERT_TRUE(tabTo(*window, row(0)));
    pressOnFocus(window.get(), Qt::Key_Return);
    snmDetailRecordController* details = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        details = qobject_cast<snmDetailRecordController*>(navigation->topViewController());
        // Both conditions are needed, the details on top and the transitions idle: Tab during the
        // push animation could land on the list below.
        return details && ScreenTestSupport::transitionsIdle(*window);
    })) << "Return on a row opens its details";
    // The whole navigation view is searched, but only controls inside the front area count.
    expectEveryControlReachedByTab(*window, navigation->view(), "record details");

    // The title renames: Return on it asks for the name, Return in the field saves it.
    Label* title = details->lblTitle();
    ASSERT_TRUE(tabTo(*window, title)) << "Tab reaches the title";
    pressOnFocus(window.get(), Qt::Key_Return);
    AlertController* prompt = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        prompt = qobject_cast<AlertController*>(details->presentedViewController());
        return prompt && ScreenTestSupport::transitionsIdle(*window);
    })) << "the rename prompt opens";
    // The prompt's first text field. It must already hold the focus, so that the later Return goes
    // to it.
    QLineEdit* field = prompt->textFields().value(0);
    ASSERT_EQ(QApplication::focusWidget(), field);
    // Selecting all makes the typed name replace the current one rather than extend it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Garden"));
    pressOnFocus(window.get(), Qt::Key_Return);
    // Row 0 was the one opened, so record 0 carries the new name.
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecordsDataManager::sharedInstance().itemAtIndex(0)->recordName == "Garden"; }));
    EXPECT_EQ(title->text(), QStringLiteral("Garden"));
    // Lets the prompt's dismissal finish before Tab moves on to the slider.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));

    // The position slider: Page Up moves the record's playback ten seconds on.
    QSlider* slider = details->slider();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(tabTo(*window, slider));
    const float before = snmSpectrum::sharedInstance().getCurrentPositionPercent();
    pressOnFocus(window.get(), Qt::Key_PageUp);
    // The expected position is before plus 100 * 10 / 30 ≈ 33.3 percent, within 3 points.
    EXPECT_NEAR(snmSpectrum::sharedInstance().getCurrentPositionPercent(), before + 100.0f * 10 / kKeyRecordSeconds, 3.0f)
        << "the record's position follows the key";
}

}  // namespace
