// The remote-configuration service against a real HTTP server on 127.0.0.1: fetching, the
// expiration cache, throttling, activation and the readings of values.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <optional>

#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "platform/cloud/CloudFiles.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

using Server = LoopbackHttpServer;

// Writes the URL as the string value and the service's address key as the key into the standard
// user defaults, which is where the fetches that follow look for the address.
void configureAddress(const QUrl& url)
{
    UserDefaults::standard().setString(url.toString(), QString::fromLatin1(RemoteConfig::kRemoteConfigURLKey));
}

// What a fetch completion reported, copied out so a test can compare it after the wait has ended.
struct FetchResult {
    RemoteConfigFetchStatus status;
    QString error;
};

// Starts one fetch with the given expiration and polls with TestSupport::waitUntil until its
// completion has stored a result. The result is guarded by a mutex because the completion and the
// polling loop may run on different threads. If the wait gives up, the test is marked failed and a
// Failure with the text "no completion" is returned, so callers always get a status to compare.
FetchResult fetchAndWait(int expirationSeconds)
{
    std::optional<FetchResult> result;
    QMutex mutex;
    RemoteConfig::remoteConfig().fetchWithExpirationDuration(expirationSeconds,
                                                             [&](RemoteConfigFetchStatus status, const QString& error) {
                                                                 QMutexLocker lock(&mutex);
                                                                 result = FetchResult{status, error};
                                                             });
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // that return void.
    EXPECT_TRUE(TestSupport::waitUntil([&] { QMutexLocker lock(&mutex); return result.has_value(); }));
    QMutexLocker lock(&mutex);
    return result.value_or(FetchResult{RemoteConfigFetchStatus::Failure, QStringLiteral("no completion")});
}

// Activates whatever was fetched and waits for the completion; the counter starts at -1 so that
// "not called yet" differs from the 0 or 1 the callback stores. It returns true only when
// activation reported a change, and false after a failed wait.
bool activateAndWait()
{
    std::atomic<int> changed = -1;
    RemoteConfig::remoteConfig().activate([&](bool didChange, const QString&) { changed = didChange ? 1 : 0; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return changed != -1; }));
    return changed == 1;
}

}  // namespace

// A successful fetch only stores the values; configValueForKey keeps reading them as missing until
// activation. The test also checks that exactly one GET reached /config.
TEST(RemoteConfig, FetchedValuesBecomeReadableOnlyAfterActivation)
{
    Server server(Server::answering(200, R"({"firstTabBarItemType": 5, "newArticleUrl": "https://example.org/a"})"));
    configureAddress(server.url(QStringLiteral("/config")));

    EXPECT_EQ(fetchAndWait(2400).status, RemoteConfigFetchStatus::Success);
    EXPECT_FALSE(RemoteConfig::remoteConfig().configValueForKey(QStringLiteral("firstTabBarItemType")).exists());

    EXPECT_TRUE(activateAndWait());
    EXPECT_EQ(RemoteConfig::remoteConfig().configValueForKey(QStringLiteral("firstTabBarItemType")).numberValue(), 5);
    EXPECT_EQ(RemoteConfig::remoteConfig().configValueForKey(QStringLiteral("newArticleUrl")).stringValue(),
              QStringLiteral("https://example.org/a"));
    // ASSERT stops the test here, so requests().first() is never reached on an empty list.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().method, QByteArray("GET"));
    EXPECT_EQ(server.requests().first().path, QByteArray("/config"));
}

TEST(RemoteConfig, FetchWithinTheExpirationIsAnsweredFromTheCacheAcrossARelaunch)
{
    Server server(Server::answering(200, R"({"mainCount": "7"})"));
    configureAddress(server.url());
    EXPECT_EQ(fetchAndWait(2400).status, RemoteConfigFetchStatus::Success);

    SharedInstances::resetAllForTesting();  // a relaunch: the client starts again from its files
    // The reloaded client reads its cache file, and because the first fetch lies within the
    // 2400-second expiration it answers Success without sending a request.
    EXPECT_EQ(fetchAndWait(2400).status, RemoteConfigFetchStatus::Success);
    EXPECT_EQ(server.requestCount(), 1);

    // An expiration of 0 makes any cached fetch stale, so this one reaches the server and the
    // count becomes 2.
    EXPECT_EQ(fetchAndWait(0).status, RemoteConfigFetchStatus::Success);
    EXPECT_EQ(server.requestCount(), 2);
}

TEST(RemoteConfig, ServerThrottlingAnswersThrottledUntilRetryAfterAndKeepsActiveValues)
{
    Server server(Server::answering(200, R"({"pushStories": true})"));
    configureAddress(server.url());
    ASSERT_EQ(fetchAndWait(0).status, RemoteConfigFetchStatus::Success);
    ASSERT_TRUE(activateAndWait());

    // Changing the handler keeps the same server and its request count, so the first 429 brings
    // the count to 2, one success and one refusal.
    server.setHandler(Server::answering(429, {}, {{"Retry-After", "3600"}}));
    EXPECT_EQ(fetchAndWait(0).status, RemoteConfigFetchStatus::Throttled);
    // The second throttled answer comes from the stored Retry-After of 3600 seconds, so the count
    // does not rise to 3.
    EXPECT_EQ(fetchAndWait(0).status, RemoteConfigFetchStatus::Throttled);
    EXPECT_EQ(server.requestCount(), 2) << "a throttled client must not ask again before Retry-After";
    // The values activated before the throttle still read as before; the refused fetches do not
    // clear them.
    EXPECT_TRUE(RemoteConfig::remoteConfig().configValueForKey(QStringLiteral("pushStories")).boolValue());
}

/// The throttle end a launch leaves for the next one, in the cache file.
qint64 storedThrottleEndMs()
{
    QFile file(CloudFiles::directory() + QStringLiteral("/remote-config.json"));
    return file.open(QIODevice::ReadOnly)
               ? qint64(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("throttledUntil")).toDouble())
               : 0;
}

TEST(RemoteConfig, AServerThrottleIsCappedAlsoWhenTheClockWasSetBack)
{
    Server server(Server::answering(429, {}, {{"Retry-After", "315360000"}}));  // ten years
    configureAddress(server.url());
    // Taken before the fetch so the stored end has an upper bound; the 10000 ms added below allows
    // for the time the fetch takes.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EQ(fetchAndWait(0).status, RemoteConfigFetchStatus::Throttled);
    EXPECT_LE(storedThrottleEndMs(), before + 10000 + qint64(RemoteConfig::kLongestThrottleSeconds) * 1000)
        << "held to the cap";

    // A throttle end far in the future, as a clock set back would leave it, still ends within the cap.
    QFile file(CloudFiles::directory() + QStringLiteral("/remote-config.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // Puts the end 400 days after before, that is 400 * 24 * 3600 * 1000 = 34,560,000,000 ms.
    root.insert(QStringLiteral("throttledUntil"), double(before + 400LL * 24 * 3600 * 1000));
    // After readAll the whole old text is replaced, so no part of the old JSON is left behind the
    // new one.
    file.resize(0);
    file.write(QJsonDocument(root).toJson());
    file.close();
    // The reset makes the client load the edited file, as it would on the next launch.
    SharedInstances::resetAllForTesting();
    const FetchResult throttled = fetchAndWait(0);
    ASSERT_EQ(throttled.status, RemoteConfigFetchStatus::Throttled);
    // The remaining seconds are read from the third space-separated word of the error text; a word
    // that is not a number reads as 0 and fails the next check.
    const int secondsLeft = throttled.error.section(QLatin1Char(' '), 2, 2).toInt();
    EXPECT_GT(secondsLeft, 0) << qPrintable(throttled.error);
    EXPECT_LE(secondsLeft, RemoteConfig::kLongestThrottleSeconds) << qPrintable(throttled.error);
}

TEST(RemoteConfig, FetchFailsWithoutAnAddressOnServerErrorsAndOnNonObjectAnswers)
{
    // With no address stored yet, the fetch fails without any server.
    EXPECT_EQ(fetchAndWait(0).status, RemoteConfigFetchStatus::Failure);

    struct Case {
        int status;
        QByteArray body;
    };
    // A server error with a body, a 404 with none, a 200 whose body is not JSON, and a 200 whose
    // body is JSON but an array rather than an object.
    const Case cases[] = {{500, "{}"}, {404, ""}, {200, "not json"}, {200, "[1, 2]"}};
    for (const Case& c : cases) {
        Server server(Server::answering(c.status, c.body));
        configureAddress(server.url());
        const FetchResult result = fetchAndWait(0);
        EXPECT_EQ(result.status, RemoteConfigFetchStatus::Failure) << c.status << " " << c.body.constData();
        // Every failure must also carry an error text, not just the status.
        EXPECT_FALSE(result.error.isEmpty());
    }
}

TEST(RemoteConfig, AnUnreachableServerFailsTheFetch)
{
    quint16 closedPort = 0;
    {
        // The server lives only inside this block, so its port is known but nothing listens on it
        // once the block ends.
        Server server(Server::answering(200, "{}"));
        closedPort = quint16(server.url().port());
    }
    configureAddress(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
    EXPECT_EQ(fetchAndWait(0).status, RemoteConfigFetchStatus::Failure);
}

TEST(RemoteConfig, ActivatingTheSameValuesAgainReportsNoChange)
{
    Server server(Server::answering(200, R"({"a": 1})"));
    configureAddress(server.url());
    fetchAndWait(0);
    EXPECT_TRUE(activateAndWait());
    // The second fetch returns the same object, so activating it changes nothing and reports
    // false.
    fetchAndWait(0);
    EXPECT_FALSE(activateAndWait());
}

TEST(RemoteConfigValue, ReadsEveryJsonTypeAsTextNumberAndSwitch)
{
    struct Case {
        const char* json;
        QString text;
        double number;
        bool flag;
    };
    // Strings are read as their text; "35" also gives 35 and true, while "YES" and "true" give 0
    // and true, and "12abc" gives 0 and false. JSON numbers give true when not zero, booleans give
    // 1 or 0, and an array or object gives its compact JSON text, 0 and false.
    const Case cases[] = {
        {R"("35")", "35", 35, true},
        {R"("0")", "0", 0, false},
        {R"("true")", "true", 0, true},
        {R"("YES")", "YES", 0, true},
        {R"("no")", "no", 0, false},
        {R"("12abc")", "12abc", 0, false},
        {"35", "35", 35, true},
        {"0.35", "0.35", 0.35, true},
        {"true", "true", 1, true},
        {"false", "false", 0, false},
        {"[1,2]", "[1,2]", 0, false},
        {R"({"a":1})", R"({"a":1})", 0, false},
    };
    for (const Case& c : cases) {
        // Each literal is wrapped as {"v": ...} because QJsonDocument only parses an object or an
        // array at the top level.
        const QJsonValue json = QJsonDocument::fromJson(QByteArray("{\"v\":") + c.json + "}").object().value("v");
        const RemoteConfigValue value(json);
        EXPECT_TRUE(value.exists()) << c.json;
        EXPECT_EQ(value.stringValue(), c.text) << c.json;
        EXPECT_DOUBLE_EQ(value.numberValue(), c.number) << c.json;
        EXPECT_EQ(value.boolValue(), c.flag) << c.json;
    }
}

TEST(RemoteConfigValue, AMissingKeyReadsEmptyZeroAndFalse)
{
    // A default-built value stands for a key that is not present.
    const RemoteConfigValue missing;
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.stringValue(), QString());
    EXPECT_EQ(missing.numberValue(), 0.0);
    EXPECT_FALSE(missing.boolValue());
}

TEST(RemoteConfig, AnOversizedAnswerFailsTheFetchAndKeepsTheCachedValues)
{
    Server server(Server::answering(200, R"({"mainCount": "7"})"));
    configureAddress(server.url());
    ASSERT_EQ(fetchAndWait(0).status, RemoteConfigFetchStatus::Success);
    ASSERT_TRUE(activateAndWait());
    QFile cache(CloudFiles::directory() + QStringLiteral("/remote-config.json"));
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    // Keeps the cache file's bytes from the good fetch so they can be compared after the failed
    // one.
    const QByteArray cachedBefore = cache.readAll();
    cache.close();

    // A valid JSON object just over the bound.
    QByteArray huge = R"({"mainCount": "8", "padding": ")";
    // kMaxAnswerBytes copies of x plus the JSON around them make the body longer than the bound by
    // that prefix and suffix, while it still parses as an object.
    huge += QByteArray(RemoteConfig::kMaxAnswerBytes, 'x') + "\"}";
    server.setHandler(Server::answering(200, huge));
    const FetchResult result = fetchAndWait(0);
    EXPECT_EQ(result.status, RemoteConfigFetchStatus::Failure);
    // The error text must say the answer was larger than allowed, not report a parse failure.
    EXPECT_TRUE(result.error.contains(QStringLiteral("larger"))) << qPrintable(result.error);
    // The refused answer left nothing pending, so activation reports no change.
    EXPECT_FALSE(activateAndWait()) << "nothing new was fetched";
    EXPECT_EQ(RemoteConfig::remoteConfig().configValueForKey(QStringLiteral("mainCount")).stringValue(), QStringLiteral("7"));
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    EXPECT_EQ(cache.readAll(), cachedBefore) << "the cache file is untouched";
}

TEST(RemoteConfig, AnOversizedCacheFromAnEarlierLaunchIsMovedAsideUnread)
{
    const QString cachePath = CloudFiles::directory() + QStringLiteral("/remote-config.json");
    QByteArray cached = R"({"active": {"mainCount": "9", "padding": ")";
    // The padding alone is kMaxCacheBytes long, so the file exceeds that bound however the JSON
    // around it is counted.
    cached += QByteArray(RemoteConfig::kMaxCacheBytes, 'x') + "\"}}";
    QFile cache(cachePath);
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    ASSERT_EQ(cache.write(cached), cached.size());
    cache.close();

    // The reset makes the client open the oversized file at start-up, as on a new launch.
    SharedInstances::resetAllForTesting();
    EXPECT_FALSE(RemoteConfig::remoteConfig().configValueForKey(QStringLiteral("mainCount")).exists());
    EXPECT_FALSE(QFile::exists(cachePath));
    // The file is renamed with a .too-large suffix and keeps its full size, while the key inside
    // it is never read.
    EXPECT_EQ(QFileInfo(cachePath + QStringLiteral(".too-large")).size(), cached.size()) << "kept aside, not lost";
}
