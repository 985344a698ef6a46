#pragma once
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <QThreadPool>

#include <functional>

#include "platform/cloud/RemoteConfigValue.h"

enum class RemoteConfigFetchStatus { Success, Failure, Throttled };

/// The remote-configuration service of the cloud backend stand-in. A fetch is an HTTP GET of one
/// JSON object from the address stored under kRemoteConfigURLKey (none stored: every fetch fails,
/// as when offline). Fetched values become readable only after activate().
///
/// Rules: a fetch younger than the expiration answers Success from the cache without asking the
/// server; a server answer 429 throttles fetches for its "Retry-After" seconds (60 when not
/// given, at most kLongestThrottleSeconds) and answers Throttled, as does every fetch until then.
/// The throttle runs on the monotonic clock, so setting the wall clock moves it neither way; a
/// throttle end kept from an earlier launch is held to the same cap. Fetched and active values,
/// the fetch time and the throttle end are kept in "remote-config.json" in the cloud folder.
/// An answer longer than kMaxAnswerBytes fails the fetch and leaves the cache as it was; a cache
/// file longer than kMaxCacheBytes (left by an older build) is moved aside unread, with a log.
///
/// Thread: fetchWithExpirationDuration() on the main thread (the address is read there);
/// activate() and configValueForKey() on any thread. Fetches and activations run one at a time on the client's own serial
/// queue (a worker thread), and their completions run there too.
class RemoteConfig {
public:
    /// The stored setting holding the configuration's address.
    static constexpr auto kRemoteConfigURLKey = "CloudRemoteConfigURL";
    /// The longest a server can hold fetches off.
    static constexpr int kLongestThrottleSeconds = 3600;
    /// The largest configuration answer taken; real ones are a few kilobytes.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;
    /// The largest cache file read: fetched and active values of the largest answer, with room.
    static constexpr qint64 kMaxCacheBytes = 4 * kMaxAnswerBytes;

    static RemoteConfig& remoteConfig();

    using FetchCompletion = std::function<void(RemoteConfigFetchStatus status, const QString& error)>;
    using ActivateCompletion = std::function<void(bool changed, const QString& error)>;

    void fetchWithExpirationDuration(int expirationSeconds, FetchCompletion completion);
    /// Makes the last fetched values the active ones; `changed` tells whether they differ.
    void activate(ActivateCompletion completion);

    /// The active value under `key`.
    RemoteConfigValue configValueForKey(const QString& key) const;

    RemoteConfig();
    ~RemoteConfig();

private:
    struct State {
        QJsonObject fetched;
        QString fetchedFrom;
        qint64 fetchedAtMs = 0;
        QJsonObject active;
        qint64 throttledUntilMs = 0;
    };

    RemoteConfigFetchStatus fetch(const QString& address, int expirationSeconds, QString& error);
    void load();
    void save() const;  // callers hold mutex_
    static QString stateFilePath();

    mutable QMutex mutex_;
    State state_;
    QDeadlineTimer throttle_{0};  // guarded by mutex_; expired while not throttled
    QThreadPool queue_;
};
