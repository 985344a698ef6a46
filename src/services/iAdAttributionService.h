#pragma once
#include <QString>

#include <functional>
#include <optional>

/// Finds out once per installation whether it came from a search advertisement: obtains an
/// attribution token, posts it (Content-Type "text/plain") to the attribution endpoint stored
/// under kEndpointURLKey and reports the JSON answer as the event "SearchAds Install" and the
/// user property "SearchAdsInstall". Once an answer was handled, "iAd_data_sent" is stored as
/// true and nothing runs again; a token, transport, HTTP or parsing error leaves it false so the
/// next launch tries again. The work runs on its own serial queue ("iAdQueue"); the launch never
/// waits for it.
///
/// No attribution tokens exist on this desktop platform: the default token provider answers
/// "unavailable", so a launch only reports "attribution_token_error".
///
/// Thread: main thread, except waitUntilIdle() (any thread but the queue's own).
class iAdAttributionService {
public:
    static constexpr auto kDataSentKey = "iAd_data_sent";
    /// The stored setting holding the attribution endpoint's address.
    static constexpr auto kEndpointURLKey = "AttributionEndpointURL";

    /// Answers a token, or nothing and the reason in `error`. Called on the attribution queue.
    using TokenProvider = std::function<std::optional<QString>(QString& error)>;

    iAdAttributionService() = delete;

    /// Starts the attribution when "iAd_data_sent" is not true; returns at once.
    static void sendAttributionDataIfNeeded();

    /// Replaces the token provider (tests); an empty one restores the platform's.
    static void setTokenProvider(TokenProvider provider);

    /// Blocks until every queued attribution has finished (shutdown, tests).
    static void waitUntilIdle();
};
