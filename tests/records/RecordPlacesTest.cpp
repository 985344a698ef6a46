/*
 * Tests the location service that saves the current place and answers address requests, and the
 * place list that records are later paired with. Each test installs a FixedAddressLookup in the
 * AddressLookup slot and picks the position source through LocationManager's factory, usually one
 * that replays fixes, each with an accuracy and a time. The replaying source shares a log with the
 * test, which shows whether updates are running. A save and an address request made while a fix is
 * pending are served by the same fix. The tests expect only the first accurate enough fix to be
 * stored under "locationsMain" as latitude, longitude and time, after which updates stop.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/AddressLookup.h"
#include "platform/location/LocationManager.h"
#include "platform/location/OnlineAddressLookup.h"
#include "platform/maps/MapServiceAddresses.h"
#include "platform/location/ReplayPositionSource.h"
#include "platform/registry/ServiceSlot.h"
#include "records/snmLocationService.h"
#include "records/snmRecordsLocationDataManager.h"
#include "support/TestSupport.h"

namespace {

// The fixes in these tests are timed from this moment, so stored place times can be compared
// exactly.
const QDateTime kNoon(QDate(2026, 6, 1), QTime(12, 0));

/// Answers a fixed place for every position and remembers what it was asked.
class FixedAddressLookup : public AddressLookup {
public:
    // Always available, so every address request goes on to reverseGeocode instead of being
    // answered as having no service.
    bool isAvailable() const override { return true; }
    void reverseGeocode(double latitude, double longitude, Completion completion) override
    {
        // Each asked position is kept so a test can count lookups, for example one lookup for one
        // fix serving two callers.
        asked.append({latitude, longitude});
        // The answer comes back inside the call with the set place and an empty error text.
        completion(place, QString());
    }
    std::optional<PlaceAddress> place = PlaceAddress{"12", "Main Street", "Springfield", ""};
    QList<QPair<double, double>> asked;
};

class RecordPlaces : public testing::Test {
protected:
    // Installed before any test touches the location service, so every address request reaches
    // this lookup.
    void SetUp() override { ServiceSlot<AddressLookup>::set(lookup); }

    /// The service's position source replays `fixes`.
    void replay(QList<LocationFix> fixes) { LocationManager::setSourceFactory(ReplayPositionSource::factory(fixes, log)); }

    // The shared place list that saves write to and that records are paired with.
    static snmRecordsLocationDataManager& places() { return snmRecordsLocationDataManager::sharedInstance(); }

    // Shared with the replaying source; its running flag tells the tests whether position updates
    // are on.
    std::shared_ptr<ReplayPositionSource::Log> log = std::make_shared<ReplayPositionSource::Log>();
    std::shared_ptr<FixedAddressLookup> lookup = std::make_shared<FixedAddressLookup>();
};

TEST_F(RecordPlaces, OnlyAnAccurateFixIsStoredAndThenUpdatesStop)
{
    // Accuracies 500, 50 and 10 at 0, 5 and 9 seconds: the first is too coarse, the second is
    // expected to be kept, and the third must never arrive because updates stop.
    replay({ReplayPositionSource::fix(48.1, 11.5, 500, kNoon), ReplayPositionSource::fix(48.2, 11.6, 50, kNoon.addSecs(5)),
            ReplayPositionSource::fix(48.3, 11.7, 10, kNoon.addSecs(9))});
    snmLocationService::sharedService().saveCurrentLocation();
    snmLocationService::sharedService().saveCurrentLocation();  // a second save before the fix
    // The first place appears, then another 100 ms of event processing would let a second store
    // show up; exactly one must remain, so both saves were served by one fix.
    ASSERT_TRUE(TestSupport::waitUntil([] { return places().itemsCount() > 0; }));
    TestSupport::spin(100);
    ASSERT_EQ(places().itemsCount(), 1);
    const snmRecordLocationModel place = *places().itemAtIndex(0);
    // The kept place is the 50-accuracy fix with its own time, not the finer fix that came later.
    EXPECT_DOUBLE_EQ(*place.latitude, 48.2);
    EXPECT_DOUBLE_EQ(*place.longitude, 11.6);
    EXPECT_EQ(place.locationDate, kNoon.addSecs(5));
    EXPECT_FALSE(log->running) << "updates stop after the accurate fix";

    const QVariantList stored = UserDefaults::standard().arrayForKey("locationsMain");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toList(), (QVariantList{48.2, 11.6, kNoon.addSecs(5)}));
    // Flushed so that the permission check below reads the file as it stands on disk.
    UserDefaults::standard().synchronize();
    // Masking out group and other read bits must leave nothing, so only the owner can read the
    // stored places.
    EXPECT_EQ(QFile(UserDefaults::standard().filePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "the place history is readable by its owner only";
}

TEST_F(RecordPlaces, OneFixServesASaveAndAnAddressRequestWaitingTogether)
{
    replay({ReplayPositionSource::fix(40.0, -74.0, 20, kNoon)});
    std::optional<QString> address;
    int answers = 0;
    snmLocationService::sharedService().getUserFriendlyLocation([&](const std::optional<QString>& text, const QString&) {
        address = text;
        ++answers;
    });
    snmLocationService::sharedService().saveCurrentLocation();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answers > 0 && places().itemsCount() > 0; }));
    // The lookup's parts are joined with commas, as the AddressesJoinTheirKnownParts cases show.
    EXPECT_EQ(address, QString("12, Main Street, Springfield"));
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(places().itemsCount(), 1);
    // One fix leads to one lookup even though two callers were waiting.
    EXPECT_EQ(lookup->asked.size(), 1);
}

TEST_F(RecordPlaces, EveryAddressRequestIsAnsweredOnce)
{
    // A replaced request gets no place; a service without positioning answers at once.
    replay({});
    QStringList answers;
    // Each caller's answer is logged as "name:text" or "name:none", which shows both the order and
    // the count of answers.
    auto record = [&](const QString& who) {
        return [&answers, who](const std::optional<QString>& text, const QString&) {
            answers.append(who + (text ? ":" + *text : QString(":none")));
        };
    };
    snmLocationService::sharedService().getUserFriendlyLocation(record("first"));
    snmLocationService::sharedService().getUserFriendlyLocation(record("second"));
    // The second request replaces the first, which is answered at once without a place; the second
    // still waits.
    EXPECT_EQ(answers, QStringList{"first:none"});

    // The service is rebuilt from scratch, the lookup is installed again, and the factory now
    // makes no position source.
    SharedInstances::resetAllForTesting();
    ServiceSlot<AddressLookup>::set(lookup);
    LocationManager::setSourceFactory([](QObject*) { return nullptr; });
    answers.clear();
    snmLocationService::sharedService().getUserFriendlyLocation(record("nosource"));
    // The wait allows the answer to arrive either inside the call or from the event loop.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers, QStringList{"nosource:none"});
}

TEST_F(RecordPlaces, WithoutAnAddressServiceAnAddressRequestIsAnsweredAtOnce)
{
    // The default lookup with its service address stored empty: turned off.
    ServiceSlot<AddressLookup>::set(std::make_shared<OnlineAddressLookup>());
    UserDefaults::standard().setString(QString(), MapServiceAddresses::kGeocoderKey);
    replay({ReplayPositionSource::fix(1, 2, 5, kNoon)});
    int answers = 0;
    snmLocationService::sharedService().getUserFriendlyLocation([&](const std::optional<QString>& text, const QString&) {
        EXPECT_FALSE(text);
        ++answers;
    });
    // Counted right after the call, so the answer must come inside getUserFriendlyLocation itself.
    EXPECT_EQ(answers, 1) << "the report does not wait for a position that cannot become an address";
    // Updates are never started for a request that could not become an address.
    EXPECT_FALSE(log->running);
}

TEST_F(RecordPlaces, WithoutAnAccurateFixTheAddressRequestEndsAfterTenSeconds)
{
    // Only one fix, with an accuracy of 900, which is never accurate enough.
    replay({ReplayPositionSource::fix(1, 2, 900, kNoon)});
    bool answered = false;
    std::optional<QString> address = QString("unset");
    snmLocationService::sharedService().getUserFriendlyLocation([&](const std::optional<QString>& text, const QString&) {
        answered = true;
        address = text;
    });
    // Half a second in, the request must still be waiting for a better fix.
    TestSupport::spin(500);
    EXPECT_FALSE(answered) << "the request waits for an accurate fix";
    // Up to 30 seconds is allowed for the ten-second cutoff; the answer carries no address, and
    // nothing is stored.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered; }, 30000));
    EXPECT_FALSE(address);
    EXPECT_EQ(places().itemsCount(), 0);
}

TEST_F(RecordPlaces, RefusedAccessStoresNothingAndAnswersWithoutAPlace)
{
    LocationManager::setSourceFactory(ReplayPositionSource::factory({ReplayPositionSource::fix(1, 2, 5, kNoon)}, log,
                                                                    ReplayPositionSource::StartFailure::RefuseAccess));
    bool answered = false;
    snmLocationService::sharedService().saveCurrentLocation();
    snmLocationService::sharedService().getUserFriendlyLocation([&](const std::optional<QString>& text, const QString&) {
        // The flag is set only by an answer without text, so an answer with a place would keep the
        // wait from ending.
        answered = !text.has_value();
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered; }));
    EXPECT_EQ(places().itemsCount(), 0);
}

TEST_F(RecordPlaces, AfterTheServiceFailsTheNextSaveStartsUpdatesAgain)
{
    LocationManager::setSourceFactory(ReplayPositionSource::factory(
        {ReplayPositionSource::fix(48.2, 11.6, 20, kNoon)}, log, ReplayPositionSource::StartFailure::FirstStartCloses));
    bool answered = false;
    snmLocationService::sharedService().getUserFriendlyLocation([&](const std::optional<QString>&, const QString&) {
        answered = true;
    });
    snmLocationService::sharedService().saveCurrentLocation();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered; })) << "the failure answers the waiting report";
    EXPECT_EQ(places().itemsCount(), 0);

    // A second save starts updates anew, and its fix is stored like any other.
    snmLocationService::sharedService().saveCurrentLocation();
    ASSERT_TRUE(TestSupport::waitUntil([] { return places().itemsCount() == 1; })) << "a later save still gets its place";
    EXPECT_DOUBLE_EQ(*places().itemAtIndex(0)->latitude, 48.2);
}

TEST_F(RecordPlaces, ASourceWithNoServiceBehindItCountsAsNoneAndPromisesNothing)
{
    // As the system's GeoClue 2 plugin without GeoClue: made with an error and no positioning
    // method, and once started silent for ever.
    LocationManager::setSourceFactory(
        ReplayPositionSource::factory({ReplayPositionSource::fix(1, 2, 5, kNoon)}, log, ReplayPositionSource::StartFailure::NoService));
    int answers = 0;
    snmLocationService::sharedService().getUserFriendlyLocation([&](const std::optional<QString>& text, const QString&) {
        EXPECT_FALSE(text);
        ++answers;
    });
    // Counted right after the call: a source with no service behind it is treated as no source, so
    // the request does not wait for the cutoff.
    EXPECT_EQ(answers, 1) << "the report is answered at once, not after the wait for a fix";
    snmLocationService::sharedService().saveCurrentLocation();
    // The save leaves the access status as denied, and no location hint is marked as shown.
    EXPECT_EQ(snmLocationService::sharedService().locationAccessStatus(), LocationAuthorizationStatus::Denied);
    EXPECT_FALSE(UserDefaults::standard().hasStoredValue("SHOWED_LOCATION_HINT_KEY"))
        << "no hint promises places that cannot come";
    EXPECT_FALSE(log->running);
}

TEST_F(RecordPlaces, TheFirstGrantShowsTheHintOnce)
{
    // A source that starts normally but gives no fix is enough for the first save to mark the
    // hint.
    replay({});
    EXPECT_FALSE(UserDefaults::standard().hasStoredValue("SHOWED_LOCATION_HINT_KEY"));
    snmLocationService::sharedService().saveCurrentLocation();
    // The key holds the text "YES" once the hint has been shown.
    EXPECT_EQ(UserDefaults::standard().stringForKey("SHOWED_LOCATION_HINT_KEY"), "YES");
}

TEST_F(RecordPlaces, AddressesJoinTheirKnownParts)
{
    struct Case {
        PlaceAddress place;
        QString text;
    };
    const Case cases[] = {
        {{"12", "Main Street", "Springfield", ""}, "12, Main Street, Springfield"},
        {{"", "Rue de Rivoli", "Paris", "France"}, "Rue de Rivoli, Paris, France"},
        {{"", "", "", ""}, ""},
    };
    // The parts are joined in order with ", " and empty ones are left out: the second case has no
    // number, and the last has no parts, giving an empty text.
    for (const Case& c : cases)
        EXPECT_EQ(snmLocationService::addressText(c.place), c.text);
}

TEST_F(RecordPlaces, ARecordPairsWithThePlaceNearestInTimeWithinTheBound)
{
    const QDateTime saved = kNoon;
    // Places 10 and 30 minutes before and 20 and 30 minutes after the save; the latitudes 1 to 4
    // only identify which place was picked.
    const std::pair<int, double> recorded[] = {{-10, 1.0}, {20, 2.0}, {-30, 3.0}, {30, 4.0}};
    for (const auto& [minutes, latitude] : recorded) {
        snmRecordLocationModel place;
        place.latitude = latitude;
        place.longitude = 0.0;
        place.locationDate = saved.addSecs(minutes * 60);
        places().addItem(place);
    }
    // At the save time, the place 10 minutes before is nearest.
    EXPECT_EQ(places().nearestLocation(saved, 1e8)->latitude, 1.0);
    // At 30 minutes after, the place saved at that exact time wins.
    EXPECT_EQ(places().nearestLocation(saved.addSecs(30 * 60), 1e8)->latitude, 4.0);
    // At 5 minutes after, the places at minus 10 and plus 20 are both 15 minutes away; the one
    // added first wins.
    EXPECT_EQ(places().nearestLocation(saved.addSecs(5 * 60), 1e8)->latitude, 1.0) << "equal distance: the earlier entry";
    // About 2e8 seconds after the nearest place, past the bound of 1e8 but within 1e10, so the
    // bound is read in seconds.
    EXPECT_FALSE(places().nearestLocation(saved.addSecs(qint64(2e8)), 1e8));
    EXPECT_TRUE(places().nearestLocation(saved.addSecs(qint64(2e8)), 1e10));
}

}  // namespace
