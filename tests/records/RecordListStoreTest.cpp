/*
 * Checks how a record turns its stored variant list into fields and back, and how the shared
 * record list keeps those lists under the "records" key of the standard user defaults. The stored
 * order is peak, maximum, average, start date, length text, file name and save date, then either a
 * name and a minimum (nine items) or only a minimum (eight items). Shorter lists, and items of the
 * wrong type, leave their fields empty. The list tests add and remove through
 * snmRecordsDataManager, read the key back with storedList, and call restart so that the next
 * sharedInstance reloads from the file. Event counts come from the shared event logger, and the
 * last test covers the two length texts of RecordDuration.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/device/DeviceProfile.h"
#include "services/UserDefaultsEventLogger.h"
#include "platform/dates/DateTemplateFormatter.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "records/RecordDuration.h"
#include "records/snmRecordModel.h"
#include "records/snmRecordsDataManager.h"
#include "support/TestSupport.h"

namespace {

// The save time is two and a half minutes after the start (14:09:30 minus 14:07:00), which matches
// the "02:30" length text both stored forms carry.
const QDateTime kStart(QDate(2026, 3, 5), QTime(14, 7));
const QDateTime kSaved(QDate(2026, 3, 5), QTime(14, 9, 30));

// The nine-item form: peak 70, maximum 81, average 65, start, length text, file name, save date,
// then the name at index 7 and the minimum 40 at index 8.
QVariantList named(const QString& name)
{
    return {70, 81, 65, kStart, "02:30", "3f1c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11", kSaved, name, 40};
}

// The eight-item form has no name, so index 7 holds the minimum 42. The tests expect a number at
// index 7 to be read as the minimum and text there to be read as the name.
QVariantList nameless()
{
    return {70, 81, 65, kStart, "02:30", "9a1c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11", kSaved, 42};
}

// What the data manager last wrote, read straight from the store rather than through the list.
QVariantList storedList()
{
    return UserDefaults::standard().arrayForKey("records");
}

/// The list as a new process reads it from the store file.
void restart()
{
    // Flushed first, so that values still held in memory reach the file before the in-memory store
    // is dropped; otherwise the reload would not see the latest writes.
    UserDefaults::standard().synchronize();
    // With the shared instances gone, the next sharedInstance call builds a new list, and
    // resetting the standard defaults makes that list read the file again.
    SharedInstances::resetAllForTesting();
    UserDefaults::resetStandardForTesting();
}

TEST(RecordModel, StoredShapesReadBackAsTheirFields)
{
    const snmRecordModel a = snmRecordModel::initWithArray(named("Office"));
    EXPECT_EQ(a.recordName, "Office");
    EXPECT_EQ(a.minSound, 40);
    EXPECT_EQ(a.displayName(), "Office");

    const snmRecordModel b = snmRecordModel::initWithArray(nameless());
    EXPECT_EQ(b.recordName, "");
    EXPECT_EQ(b.minSound, 42);
    EXPECT_EQ(b.peakSound, 70);
    EXPECT_EQ(b.maxSound, 81);
    EXPECT_EQ(b.avgSound, 65);
    EXPECT_EQ(b.lastDate, kStart);
    EXPECT_EQ(b.saveDate, kSaved);
    EXPECT_EQ(b.fileName, "9a1c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11");

    // Dropping the trailing minimum leaves eight items that end with text, which must be read as
    // the name, with no minimum.
    QVariantList namedWithoutMin = named("Lab");
    namedWithoutMin.removeLast();
    const snmRecordModel c = snmRecordModel::initWithArray(namedWithoutMin);
    EXPECT_EQ(c.recordName, "Lab");
    EXPECT_FALSE(c.minSound);

    // Only the first six items: no save date, name or minimum, yet the earlier fields are still
    // read.
    const snmRecordModel d = snmRecordModel::initWithArray(nameless().mid(0, 6));
    EXPECT_FALSE(d.saveDate);
    EXPECT_FALSE(d.minSound);
    EXPECT_EQ(d.recordName, "");

    // Text where a number and a date belong is not converted; those fields stay empty while the
    // rest still read.
    QVariantList wrongTypes = nameless();
    wrongTypes[0] = "loud";
    wrongTypes[3] = "yesterday";
    const snmRecordModel e = snmRecordModel::initWithArray(wrongTypes);
    EXPECT_FALSE(e.peakSound);
    EXPECT_FALSE(e.lastDate);
}

TEST(RecordModel, WritingBackGivesTheNineOrEightItemForm)
{
    snmRecordModel renamed = snmRecordModel::initWithArray(nameless());
    renamed.recordName = "Kitchen";
    // A record with a minimum is written in the nine-item form even when it was read from eight:
    // the name goes in at index 7 and pushes the minimum to index 8.
    QVariantList expected = nameless();
    expected.insert(7, "Kitchen");
    EXPECT_EQ(renamed.itemArrayDescription(), expected);

    // With no save date and no minimum, the written list has eight items: the first six, a save
    // date taken from the current time, and an empty name.
    snmRecordModel sixItems = snmRecordModel::initWithArray(nameless().mid(0, 6));
    const QDateTime before = QDateTime::currentDateTime();
    const std::optional<QVariantList> written = sixItems.itemArrayDescription();
    ASSERT_TRUE(written);
    ASSERT_EQ(written->size(), 8);
    // One second of slack covers a clock that reads the current time at a coarser step than the
    // call.
    EXPECT_GE(written->at(6).toDateTime(), before.addSecs(-1));
    EXPECT_EQ(written->at(7), QVariant(QString()));
    EXPECT_EQ(sixItems.saveDate, written->at(6).toDateTime()) << "the record keeps the date it was given";

    // This leaves seven items with no minimum and an empty length text; for this shape
    // itemArrayDescription gives nothing at all.
    QVariantList noLength = nameless();
    noLength.removeLast();   // no minimum
    noLength[4] = QVariant();  // no length text
    EXPECT_FALSE(snmRecordModel::initWithArray(noLength).itemArrayDescription());
}

// Nameless records show their start time as their name, so two records saved minutes apart on one
// day must still read differently.
TEST(RecordModel, NamelessRecordsOfOneDayShowDistinctNamesOnEveryDevice)
{
    // Automatic saves of one day, the auto-save time (at least 5 minutes) apart.
    snmRecordModel morning = snmRecordModel::initWithArray(nameless());
    // A copy started five minutes later, the shortest gap between automatic saves; with minutes in
    // the format, 14:07 and 14:12 differ.
    snmRecordModel later = morning;
    later.lastDate = kStart.addSecs(5 * 60);
    // Each device preset is tried in turn, so the name must not depend on the device profile.
    for (const char* device : {"iPhone XS", "iPad Pro 11"}) {
        DeviceProfile::setCurrent(DeviceProfile::preset(device));
        EXPECT_EQ(morning.displayName(), DateTemplateFormatter::format(kStart, "d-MM-y, HH:mm")) << device;
        EXPECT_TRUE(morning.displayName().contains("14:07")) << morning.displayName().toStdString();
        EXPECT_NE(morning.displayName(), later.displayName()) << device;
    }
}

TEST(RecordsDataManager, RecordsSurviveARestartInOrder)
{
    snmRecordsDataManager& list = snmRecordsDataManager::sharedInstance();
    EXPECT_EQ(list.itemsCount(), 0);
    // Each add writes the store at once and logs one save event, which makes two events here.
    list.addItem(snmRecordModel::initWithArray(named("First")));
    list.addItem(snmRecordModel::initWithArray(nameless()));
    QVariantList namelessWritten = nameless();
    namelessWritten.insert(7, "");  // written back with an empty name before its minimum
    EXPECT_EQ(storedList(), (QVariantList{named("First"), namelessWritten}));
    EXPECT_EQ(UserDefaultsEventLogger::sharedLogger().countOfEventWithKey("recordWasSavedUserEventType"), 2);

    // After the restart the list comes only from the file, so order and fields must have been
    // written as expected.
    restart();
    snmRecordsDataManager& reloaded = snmRecordsDataManager::sharedInstance();
    ASSERT_EQ(reloaded.itemsCount(), 2);
    EXPECT_EQ(reloaded.itemAtIndex(0)->recordName, "First");
    EXPECT_EQ(reloaded.itemAtIndex(1)->minSound, 42);
}

TEST(RecordsDataManager, IndexesOutsideTheListAnswerNothingAndChangeNothing)
{
    snmRecordsDataManager& list = snmRecordsDataManager::sharedInstance();
    list.addItem(snmRecordModel::initWithArray(nameless()));
    // With one record listed, both -1 and 1 lie outside the list.
    for (int index : {-1, 1})
        EXPECT_EQ(list.itemAtIndex(index), nullptr) << index;
    // A removal outside the list reports false, leaves the store at one entry and logs no
    // deletion.
    EXPECT_FALSE(list.removeItemAtIndex(1));
    EXPECT_EQ(storedList().size(), 1);
    EXPECT_EQ(UserDefaultsEventLogger::sharedLogger().countOfEventWithKey("recordWasDeletedUserEventType"), 0);

    // A removal inside the list rewrites the store and logs exactly one deletion.
    EXPECT_TRUE(list.removeItemAtIndex(0));
    EXPECT_EQ(storedList().size(), 0);
    EXPECT_EQ(UserDefaultsEventLogger::sharedLogger().countOfEventWithKey("recordWasDeletedUserEventType"), 1);
}

TEST(RecordsDataManager, ARecordInAnOlderIncompleteFormKeepsItsValuesAndARenameAcrossARestart)
{
    // Seven items, so no minimum, with a number where the length text belongs.
    QVariantList incomplete = nameless();
    incomplete.removeLast();
    incomplete[4] = 150;  // a length that is not a text
    // Five items, ending at the length text, with text where the start date belongs.
    QVariantList shortened = nameless().mid(0, 5);
    shortened[3] = "yesterday";  // an older form without a start date
    // Written before the list is first made, so sharedInstance loads these three entries.
    UserDefaults::standard().setObject(QVariantList{incomplete, shortened, named("Kept")}, "records");

    snmRecordsDataManager& list = snmRecordsDataManager::sharedInstance();
    ASSERT_EQ(list.itemsCount(), 3);
    // itemAtIndex hands out the listed record itself, so a change through it reaches the list that
    // saveRecords then writes.
    list.itemAtIndex(0)->recordName = "Garden";
    list.itemAtIndex(1)->recordName = "Attic";
    list.saveRecords();
    const QVariantList stored = storedList();
    ASSERT_EQ(stored.size(), 3);
    // The length 150, which the record cannot read as text, is written back as it was stored
    // rather than dropped.
    EXPECT_EQ(stored[0].toList().at(4), 150) << "a value the record cannot read is kept";
    EXPECT_EQ(stored[2], QVariant(named("Kept")));

    restart();
    snmRecordsDataManager& reloaded = snmRecordsDataManager::sharedInstance();
    ASSERT_EQ(reloaded.itemsCount(), 3);
    EXPECT_EQ(reloaded.itemAtIndex(0)->recordName, "Garden");
    EXPECT_EQ(reloaded.itemAtIndex(0)->peakSound, 70);
    EXPECT_EQ(reloaded.itemAtIndex(0)->fileName, nameless()[5].toString());
    // The length field stays empty after the reload, because the stored value is still not text.
    EXPECT_FALSE(reloaded.itemAtIndex(0)->recordLength);
    EXPECT_EQ(reloaded.itemAtIndex(1)->recordName, "Attic");
    EXPECT_FALSE(reloaded.itemAtIndex(1)->lastDate);
    EXPECT_EQ(reloaded.itemAtIndex(1)->avgSound, 65);
}

TEST(RecordsDataManager, StoredEntriesThatAreNoRecordSurviveEverySave)
{
    const QVariantList unknown = {QVariant("a note"), QVariant(QVariantList{1, 2}), QVariant(QVariantMap{{"k", 3}})};
    // Three entries that are not records sit around one record: a string, a two-number list and a
    // map.
    UserDefaults::standard().setObject(QVariantList{unknown[0], named("Kept"), unknown[1], unknown[2]}, "records");

    snmRecordsDataManager& list = snmRecordsDataManager::sharedInstance();
    // Only the record is listed; the other three entries are kept in the store but not shown.
    ASSERT_EQ(list.itemsCount(), 1);
    // The added record goes after "Kept", so removing index 0 takes "Kept" and leaves the nameless
    // one.
    list.addItem(snmRecordModel::initWithArray(nameless()));
    list.removeItemAtIndex(0);
    const QVariantList stored = storedList();
    // After both writes the remaining record comes first and the three foreign entries follow in
    // their original order, whatever their stored positions were.
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored.mid(1), unknown);
    EXPECT_EQ(stored[0].toList().at(5), nameless()[5]);
}

TEST(RecordModel, AFileNameThatLeavesTheRecordsFolderGivesNoPath)
{
    const QString documents = FileSystem::documentsDirectory();
    const struct {
        QString fileName;
        bool usable;
    } cases[] = {{"3f1c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11", true}, {"../secret", false}, {"..", false},
                 {".", false}, {"a/b", false}, {"a\\..\\b", false}, {"/etc/passwd", false}, {"", false}};
    // Each case swaps only the file name, at index 5 of the nameless form.
    for (const auto& c : cases) {
        QVariantList array = nameless();
        array[5] = c.fileName;
        const snmRecordModel record = snmRecordModel::initWithArray(array);
        EXPECT_EQ(record.hasUsableFileName(), c.usable) << c.fileName.toStdString();
        // A usable name gives a path in the documents folder with the suffix appended; any other
        // gives an empty path.
        const QString path = record.filePath(".caf");
        if (c.usable)
            EXPECT_EQ(path, QDir(documents).filePath(c.fileName + ".caf"));
        else
            EXPECT_TRUE(path.isEmpty()) << c.fileName.toStdString() << " gives " << path.toStdString();
        // storedItemArray still carries the file name exactly as it was read, even when it yields
        // no path.
        EXPECT_EQ(snmRecordModel::initWithArray(array).storedItemArray().at(5), c.fileName) << "kept as stored";
    }
}

TEST(RecordsDataManager, RemovingAllEmptiesTheStoreWithoutCountingDeletions)
{
    snmRecordsDataManager& list = snmRecordsDataManager::sharedInstance();
    list.addItem(snmRecordModel::initWithArray(nameless()));
    list.addItem(snmRecordModel::initWithArray(named("x")));
    // Removing all records empties the store but, unlike removeItemAtIndex, logs no deletion
    // events.
    list.removeAllItems();
    EXPECT_EQ(list.itemsCount(), 0);
    EXPECT_TRUE(storedList().isEmpty());
    EXPECT_EQ(UserDefaultsEventLogger::sharedLogger().countOfEventWithKey("recordWasDeletedUserEventType"), 0);
}

TEST(RecordDuration, StoredTextDropsHoursWhileTheShownTextKeepsThem)
{
    struct Case {
        double seconds;
        QString stored, shown;
    };
    // Both count the nearest whole second.
    const Case cases[] = {
        {0, "00:00", "00:00"},       {59.4, "00:59", "00:59"},      {59.9, "01:00", "01:00"},
        {61, "01:01", "01:01"},      {3599.5, "00:00", "1:00:00"},
        {3599, "59:59", "59:59"},    {3725, "02:05", "1:02:05"},    {3727, "02:07", "1:02:07"},
        {3903, "05:03", "1:05:03"},  {-4, "00:00", "00:00"},        {NAN, "00:00", "00:00"},
    };
    // Worked cases: 3725 s is 1 h 2 min 5 s, stored as "02:05" and shown as "1:02:05"; 3599.5 s
    // rounds to 3600 s, so it is stored as "00:00" and shown as "1:00:00"; 59.9 s rounds up to
    // "01:00"; negative and NaN inputs both give "00:00".
    for (const Case& c : cases) {
        EXPECT_EQ(RecordDuration::storedText(c.seconds), c.stored) << c.seconds;
        EXPECT_EQ(RecordDuration::displayText(c.seconds), c.shown) << c.seconds;
    }
}

}  // namespace
