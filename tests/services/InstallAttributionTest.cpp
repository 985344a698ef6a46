// Install attribution: the token POST against a real HTTP server on 127.0.0.1, the once-only
// flag, and the retries after errors.
#include <gtest/gtest.h>

#include "support/AppTestSupport.h"
#include "services/iAdAttributionService.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackHttpServer.h"

namespace {

using Server = LoopbackHttpServer;

// The once-only flag that stops later attempts, read under the service's own key.
bool dataSent()
{
    return UserDefaults::standard().boolForKey(QString::fromLatin1(iAdAttributionService::kDataSentKey));
}

// Points the service at the server's "/api/v1/" address, installs a provider that always yields
// "token-123", and then starts sending. waitUntilIdle makes the request finish before the caller's
// checks run.
void launchAttribution(const Server& server)
{
    UserDefaults::standard().setString(server.url(QStringLiteral("/api/v1/")).toString(),
                                       QString::fromLatin1(iAdAttributionService::kEndpointURLKey));
    iAdAttributionService::setTokenProvider([](QString&) { return std::optional<QString>(QStringLiteral("token-123")); });
    iAdAttributionService::sendAttributionDataIfNeeded();
    iAdAttributionService::waitUntilIdle();
}

}  // namespace

// The token goes out as a POST with a plain-text body, not as JSON. An object answer sets the
// flag, so after a relaunch no second request reaches the server.
TEST(InstallAttribution, TheTokenIsPostedAsPlainTextAndAnAnswerEndsAllFutureAttempts)
{
    Server server(Server::answering(200, R"({"attribution": true, "campaignId": 1234})"));
    launchAttribution(server);
    ASSERT_EQ(server.requestCount(), 1);
    const Server::Request request = server.requests().first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QByteArray("/api/v1/"));
    EXPECT_EQ(request.headers.value("content-type"), QByteArray("text/plain"));
    EXPECT_EQ(request.body, QByteArray("token-123"));
    EXPECT_TRUE(dataSent());

    AppTestSupport::relaunch();
    launchAttribution(server);
    EXPECT_EQ(server.requestCount(), 1) << "a second launch after a successful attribution makes no request";
}

// A 200 with an empty body counts as an answer as well and sets the flag.
TEST(InstallAttribution, AnEmptyAnswerMeansNotAttributedAndStopsFutureAttempts)
{
    Server server(Server::answering(200, {}));
    launchAttribution(server);
    EXPECT_TRUE(dataSent());
}

// The four cases are a body that is not JSON, a JSON array instead of an object, a 404, and a 500
// with an object body. Each leaves the flag unset, and a fresh server per case lets its count
// reach 2 after the relaunch.
TEST(InstallAttribution, ErrorsLeaveTheFlagUnsetSoTheNextLaunchTriesAgain)
{
    struct Case {
        int status;
        QByteArray body;
    };
    const Case cases[] = {{200, "not json"}, {200, "[1]"}, {404, {}}, {500, "{}"}};
    for (const Case& c : cases) {
        Server server(Server::answering(c.status, c.body));
        launchAttribution(server);
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_FALSE(dataSent()) << c.status << " " << c.body.constData();

        AppTestSupport::relaunch();
        launchAttribution(server);
        EXPECT_EQ(server.requestCount(), 2) << "the next launch tries again";
    }
}

// No token provider is installed here, unlike in launchAttribution, so the request is never made.
TEST(InstallAttribution, WithoutATokenNothingIsSentAndTheFlagStaysUnset)
{
    Server server(Server::answering(200, "{}"));
    UserDefaults::standard().setString(server.url().toString(), QString::fromLatin1(iAdAttributionService::kEndpointURLKey));
    iAdAttributionService::sendAttributionDataIfNeeded();  // this platform's provider has no token
    iAdAttributionService::waitUntilIdle();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(dataSent());
}
