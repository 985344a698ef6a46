// Reverse geocoding through a Nominatim service started on 127.0.0.1: what is asked, how the
// answer becomes an address, and the usage policy (User-Agent, one request a second, a cache).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QUrlQuery>

#include <algorithm>

#include "platform/foundation/UserDefaults.h"
#include "platform/location/OnlineAddressLookup.h"
#include "platform/maps/MapServiceAddresses.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

// An answer with a full address. house_number, road, city and country are read into
// subThoroughfare, thoroughfare, locality and country.
const QByteArray kBerlinAnswer = R"({"place_id": 1, "lat": "52.5", "lon": "13.4", "address": {
    "house_number": "12", "road": "Unter den Linden", "suburb": "Mitte", "city": "Berlin",
    "postcode": "10117", "country": "Germany", "country_code": "de"}})";

// answered separates "no callback yet" from "answered without a place", and error carries the
// reason when place is empty.
struct LookupAnswer {
    bool answered = false;
    std::optional<PlaceAddress> place;
    QString error;
};

class OnlineAddressLookupTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Points the address setting at the loopback server's /reverse path, so no public service
        // is contacted.
        UserDefaults::standard().setString(server.url("/reverse").toString(), MapServiceAddresses::kGeocoderKey);
    }

    /// Asks for the address of a place; the answer lands in the returned record.
    std::shared_ptr<LookupAnswer> ask(double latitude, double longitude)
    {
        // Shared, so the callback can fill the record after ask has returned while the test polls
        // it.
        auto answer = std::make_shared<LookupAnswer>();
        lookup.reverseGeocode(latitude, longitude, [answer](const std::optional<PlaceAddress>& place, const QString& error) {
            answer->answered = true;
            answer->place = place;
            answer->error = error;
        });
        return answer;
    }

    // Answers every request with kBerlinAnswer unless a test installs another handler.
    LoopbackHttpServer server{LoopbackHttpServer::answering(200, kBerlinAnswer, {{"Content-Type", "application/json"}})};
    OnlineAddressLookup lookup;
};

TEST_F(OnlineAddressLookupTest, AnAnswerBecomesTheAddressAndTheRequestIntroducesTheApplication)
{
    ASSERT_TRUE(lookup.isAvailable());
    const auto answer = ask(52.5, 13.4);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answer->answered; }));
    ASSERT_TRUE(answer->place);
    EXPECT_EQ(answer->place->subThoroughfare, "12");
    EXPECT_EQ(answer->place->thoroughfare, "Unter den Linden");
    EXPECT_EQ(answer->place->locality, "Berlin");
    EXPECT_EQ(answer->place->country, "Germany");

    ASSERT_EQ(server.requestCount(), 1);
    const LoopbackHttpServer::Request request = server.requests().first();
    // The recorded request holds only the path and query, so a host is put in front to let QUrl
    // split them.
    const QUrl asked(QString::fromUtf8("http://127.0.0.1" + request.path));
    EXPECT_EQ(asked.path(), "/reverse");
    const QUrlQuery query(asked);
    // The request must ask for the jsonv2 format and pass on the coordinates exactly as given.
    EXPECT_EQ(query.queryItemValue("format"), "jsonv2");
    EXPECT_EQ(query.queryItemValue("lat").toDouble(), 52.5);
    EXPECT_EQ(query.queryItemValue("lon").toDouble(), 13.4);
    // The User-Agent must start with the application's name followed by a slash.
    EXPECT_TRUE(request.headers.value("user-agent").startsWith("Sonarium/")) << request.headers.value("user-agent").constData();
}

TEST_F(OnlineAddressLookupTest, APlaceAskedAgainIsAnsweredFromTheCache)
{
    const auto first = ask(52.5, 13.4);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first->answered; }));
    const auto nearby = ask(52.50001, 13.40002);  // within a few metres
    ASSERT_TRUE(TestSupport::waitUntil([&] { return nearby->answered; }));
    ASSERT_TRUE(nearby->place);
    EXPECT_EQ(nearby->place->locality, "Berlin");
    // Only one request in all: the nearby place was found in the cache, so the cache matches close
    // coordinates, not only equal ones.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(OnlineAddressLookupTest, RequestsForDifferentPlacesGoOutAtLeastASecondApart)
{
    QMutex mutex;
    QList<qint64> arrivals;
    QElapsedTimer clock;
    clock.start();
    // The handler may run off the test thread, so arrivals are recorded under the mutex.
    server.setHandler([&](const LoopbackHttpServer::Request&) {
        QMutexLocker lock(&mutex);
        arrivals.append(clock.elapsed());
        return LoopbackHttpServer::Response{200, kBerlinAnswer, {}};
    });
    // The first request goes out while it is asked for and each later one a second after the one
    // before, so the i-th cannot arrive before i seconds after the asking. Counted from the asking,
    // not from the arrival before (which a busy machine may delay), no gap can look short.
    const qint64 asked = clock.elapsed();
    // Three different places, so none of them can be answered from the cache.
    const auto answers = {ask(52.5, 13.4), ask(48.1, 11.5), ask(40.7, -74.0)};
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a->answered; });
    }));
    QMutexLocker lock(&mutex);
    ASSERT_EQ(arrivals.size(), 3);
    // For example, with i = 2 the third arrival must come at least 2 × kMinimumRequestSpacingMs
    // after asked.
    for (qsizetype i = 1; i < arrivals.size(); ++i)
        EXPECT_GE(arrivals[i] - asked, i * OnlineAddressLookup::kMinimumRequestSpacingMs) << i;
}

TEST_F(OnlineAddressLookupTest, AFailedOrEmptyAnswerGivesNoPlaceAndIsAskedAgainLater)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
    };
    // A 500 status, a JSON error answer and a non-JSON body each count as a failed lookup.
    for (const Case& c : {Case{"server error", 500, "busy"}, Case{"no address", 200, R"({"error": "Unable to geocode"})"},
                          Case{"not JSON", 200, "<html></html>"}}) {
        SCOPED_TRACE(c.name);
        // A new lookup for each case starts with an empty cache, so the first request always
        // reaches the server.
        OnlineAddressLookup fresh;
        server.setHandler(LoopbackHttpServer::answering(c.status, c.body));
        const int before = server.requestCount();
        auto answer = std::make_shared<LookupAnswer>();
        fresh.reverseGeocode(1, 2, [answer](const std::optional<PlaceAddress>& place, const QString& error) {
            *answer = {true, place, error};
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return answer->answered; }));
        EXPECT_FALSE(answer->place);
        EXPECT_FALSE(answer->error.isEmpty());

        // The server now answers properly. Asking the same place again must send a second request,
        // which before + 2 confirms.
        server.setHandler(LoopbackHttpServer::answering(200, kBerlinAnswer));
        auto again = std::make_shared<LookupAnswer>();
        fresh.reverseGeocode(1, 2, [again](const std::optional<PlaceAddress>& place, const QString& error) {
            *again = {true, place, error};
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return again->answered; }));
        EXPECT_TRUE(again->place) << "a failure is not cached";
        EXPECT_EQ(server.requestCount(), before + 2);
    }
}

TEST_F(OnlineAddressLookupTest, AnAnswerOverTheSizeCapIsRefusedAndLogged)
{
    // A readable address padded past the cap: only the cap keeps it out.
    QByteArray oversize = kBerlinAnswer;
    // kBerlinAnswer plus kMaxAnswerBytes spaces: the body is still JSON that parses, yet it is
    // longer than the cap.
    oversize.append(QByteArray(OnlineAddressLookup::kMaxAnswerBytes, ' '));
    server.setHandler(LoopbackHttpServer::answering(200, oversize, {{"Content-Type", "application/json"}}));
    // Captures log output so the refusal message can be checked against the cap.
    TestSupport::LogCapture log;
    const auto answer = ask(52.5, 13.4);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answer->answered; }));
    EXPECT_FALSE(answer->place);
    EXPECT_TRUE(answer->error.contains("larger than")) << answer->error.toStdString();
    // The logged message must state the cap in bytes.
    EXPECT_TRUE(log.contains(QStringLiteral("larger than %1 bytes").arg(OnlineAddressLookup::kMaxAnswerBytes)))
        << log.messages().join('\n').toStdString();
}

TEST_F(OnlineAddressLookupTest, ASlowServerHoldsNeitherALookupToAnotherServerNorItsOwnPastTheTimeLimit)
{
    // The slow server trickles its answer a byte a second: it never goes quiet for long, and
    // only the lookup's own time limit ends the wait.
    LoopbackHttpServer slow([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response{200, kBerlinAnswer, {}};
        // The answer goes out a byte a second, so the whole body takes far longer than the lookup
        // is willing to wait.
        response.trickleIntervalMs = 1000;
        return response;
    });
    // The lookup reads the address setting when asked, so this lookup goes to the slow server and
    // the next one to the fast server.
    UserDefaults::standard().setString(slow.url("/reverse").toString(), MapServiceAddresses::kGeocoderKey);
    const auto toSlow = ask(52.5, 13.4);
    // Waits until the slow server holds the first request before the second one is asked.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return slow.requestCount() == 1; }));

    UserDefaults::standard().setString(server.url("/reverse").toString(), MapServiceAddresses::kGeocoderKey);
    const auto toFast = ask(48.1, 11.5);
    // Whichever answers first ends the wait. The fast lookup must win while the slow one is still
    // open.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return toFast->answered || toSlow->answered; }));
    EXPECT_TRUE(toFast->answered) << "the second lookup waited for the slow server";
    EXPECT_TRUE(toFast->place);
    EXPECT_FALSE(toSlow->answered);

    ASSERT_TRUE(TestSupport::waitUntil([&] { return toSlow->answered; }));
    EXPECT_FALSE(toSlow->place);
    // The lookup's own time limit ends the slow request with this error, and no place is given.
    EXPECT_TRUE(toSlow->error.contains("no complete answer within")) << toSlow->error.toStdString();
}

TEST_F(OnlineAddressLookupTest, AnAddressSettingStoredEmptyTurnsTheLookupOff)
{
    // An empty string is stored rather than the key being removed, and the empty address turns the
    // lookup off.
    UserDefaults::standard().setString(QString(), MapServiceAddresses::kGeocoderKey);
    EXPECT_FALSE(lookup.isAvailable());
    const auto answer = ask(52.5, 13.4);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answer->answered; }));
    EXPECT_FALSE(answer->place);
    // The callback still runs, with no place, and nothing reaches the server.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(MapServiceAddresses, WithoutStoredSettingsOpenStreetMapServesTilesAndAddresses)
{
    // Read only: nothing is fetched here. Off again whatever happens, so no later test can
    // reach a public server.
    MapServiceAddresses::setPublicServersAsDefault(true);
    const auto offAgain = qScopeGuard([] { MapServiceAddresses::setPublicServersAsDefault(false); });
    EXPECT_EQ(MapServiceAddresses::tileServer(), "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    EXPECT_EQ(MapServiceAddresses::geocoder(), "https://nominatim.openstreetmap.org/reverse");
    EXPECT_EQ(MapServiceAddresses::tileAttribution(), "© OpenStreetMap contributors");
    EXPECT_EQ(MapServiceAddresses::placeNameAttribution(), "© OpenStreetMap contributors");

    // A tile server the user picked clears the default attribution until the user stores one of
    // their own.
    UserDefaults::standard().setString("http://127.0.0.1:1/{z}/{x}/{y}.png", MapServiceAddresses::kTileServerKey);
    EXPECT_EQ(MapServiceAddresses::tileAttribution(), "") << "another server's attribution is the user's to give";
    UserDefaults::standard().setString("Tiles: Example", MapServiceAddresses::kTileAttributionKey);
    EXPECT_EQ(MapServiceAddresses::tileAttribution(), "Tiles: Example");
    // In the same way, an address service the user picked clears the place-name attribution.
    UserDefaults::standard().setString("http://127.0.0.1:1/reverse", MapServiceAddresses::kGeocoderKey);
    EXPECT_EQ(MapServiceAddresses::placeNameAttribution(), "") << "another address service's names are not OpenStreetMap's";
    UserDefaults::standard().removeObject(MapServiceAddresses::kGeocoderKey);
    MapServiceAddresses::setPublicServersAsDefault(false);
    // With no stored address and public defaults off, there is neither a geocoder nor an
    // attribution.
    EXPECT_EQ(MapServiceAddresses::geocoder(), "");
    EXPECT_EQ(MapServiceAddresses::placeNameAttribution(), "");
}

}  // namespace
