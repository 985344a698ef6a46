/*
 * Fetches, caches and activates remote configuration values. Fetch and activate tasks run on a
 * one-thread pool in submission order. Each task takes mutex_ around state_ and throttle_ and
 * rewrites the whole state file after every change; load() restores that file in the constructor.
 * fetch checks the throttle and cache freshness under the lock, releases it for the HTTP call,
 * then retakes it to record a 429 throttle or a new JSON object. configValueForKey reads only the
 * active values.
 */
#include "platform/cloud/RemoteConfig.h"

#include <QDateTime>

#include <algorithm>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>

#include "platform/cloud/CloudFiles.h"
#include "platform/cloud/HttpExchange.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/SharedInstance.h"

namespace {

Q_LOGGING_CATEGORY(lcRemoteConfig, "sonarium.cloud.remoteconfig")

constexpr int kDefaultThrottleSeconds = 60;

/// Milliseconds of throttle left from a wall-clock end, within 0..cap (a clock set back cannot
/// stretch it).
qint64 remainingThrottleMs(qint64 untilMs, qint64 nowMs)
{
    // Clamps to 0..3,600,000 ms: a stored end two hours ahead (clock set back) yields 3,600,000,
    // and an end already past yields 0.
    return std::clamp<qint64>(untilMs - nowMs, 0, qint64(RemoteConfig::kLongestThrottleSeconds) * 1000);
}

}  // namespace

RemoteConfig& RemoteConfig::remoteConfig()
{
    // One shared instance, created on first use through SharedInstance.
    return SharedInstance<RemoteConfig>::get([] { return new RemoteConfig; });
}

RemoteConfig::RemoteConfig()
{
    // With a single thread, tasks run strictly in start order, so an activate started after a
    // fetch sees that fetch's result.
    queue_.setMaxThreadCount(1);  // one fetch or activation at a time, in order
    // Runs before any task can be queued, which is why load() touches state_ and throttle_ without
    // the lock.
    load();
}

RemoteConfig::~RemoteConfig()
{
    // Queued tasks capture this, so they must finish before the members they use are destroyed.
    queue_.waitForDone();
}

void RemoteConfig::fetchWithExpirationDuration(int expirationSeconds, FetchCompletion completion)
{
    // Read on the caller's thread: the store belongs to the main thread's start-up.
    const QString address = UserDefaults::standard().stringForKey(QString::fromLatin1(kRemoteConfigURLKey));
    // The completion is called on the worker thread, not on the caller's.
    queue_.start([this, address, expirationSeconds, completion = std::move(completion)] {
        QString error;
        const RemoteConfigFetchStatus status = fetch(address, expirationSeconds, error);
        if (!error.isEmpty())
            qCWarning(lcRemoteConfig) << "fetch did not succeed:" << error;
        completion(status, error);
    });
}

RemoteConfigFetchStatus RemoteConfig::fetch(const QString& address, int expirationSeconds, QString& error)
{
    if (address.isEmpty()) {
        error = QStringLiteral("no remote configuration address is configured");
        return RemoteConfigFetchStatus::Failure;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        QMutexLocker lock(&mutex_);
        if (!throttle_.hasExpired()) {
            // Integer division floors: 59,999 ms left reports 59 seconds.
            error = QStringLiteral("throttled for %1 more seconds").arg(throttle_.remainingTime() / 1000);
            return RemoteConfigFetchStatus::Throttled;
        }
        // A fetch time in the future (the clock was set back) counts as stale.
        const qint64 age = now - state_.fetchedAtMs;
        if (state_.fetchedFrom == address && state_.fetchedAtMs > 0 && age >= 0
            && age < qint64(expirationSeconds) * 1000)
            return RemoteConfigFetchStatus::Success;  // the cached fetch is still fresh
    }

    // The lock is not held during the exchange, so configValueForKey is not blocked for up to the
    // request's time-out.
    HttpExchange::Request request;
    request.url = QUrl(address);
    request.headers = {{"Accept", "application/json"}};
    request.maxAnswerBytes = kMaxAnswerBytes;
    const HttpExchange::Answer answer = HttpExchange::send(request);

    QMutexLocker lock(&mutex_);
    if (answer.status == 429) {
        // Retry-After 7200 is capped to 3600; an absent, non-numeric or zero Retry-After gives 60.
        const int asked = answer.retryAfterSeconds > 0 ? answer.retryAfterSeconds : kDefaultThrottleSeconds;
        const int seconds = std::min(asked, kLongestThrottleSeconds);
        // Timed on the monotonic clock; the wall-clock end is only kept for the next launch.
        throttle_.setRemainingTime(qint64(seconds) * 1000);
        // `now` was taken before the request, so the stored wall-clock end is slightly earlier
        // than the monotonic one.
        state_.throttledUntilMs = now + qint64(seconds) * 1000;
        save();
        error = QStringLiteral("the server throttled fetches for %1 seconds").arg(seconds);
        return RemoteConfigFetchStatus::Throttled;
    }
    // Any other status, including 0 for transport failures and too-large answers, leaves fetched
    // values, fetch time and throttle as they were.
    if (answer.status != 200) {
        error = answer.status == 0 ? answer.error : QStringLiteral("HTTP status %1").arg(answer.status);
        return RemoteConfigFetchStatus::Failure;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &parseError);
    if (!document.isObject()) {
        error = QStringLiteral("the answer is not a JSON object (%1)").arg(parseError.errorString());
        return RemoteConfigFetchStatus::Failure;
    }
    // Only the fetched values are replaced; active values stay until activate(). An identical
    // answer still rewrites the file and refreshes the fetch time.
    state_.fetched = document.object();
    state_.fetchedFrom = address;
    state_.fetchedAtMs = now;
    save();
    return RemoteConfigFetchStatus::Success;
}

void RemoteConfig::activate(ActivateCompletion completion)
{
    queue_.start([this, completion = std::move(completion)] {
        bool changed = false;
        {
            QMutexLocker lock(&mutex_);
            // QJsonObject compares by content; when the values are equal, nothing is saved and the
            // completion gets changed false with a message.
            if (state_.active != state_.fetched) {
                state_.active = state_.fetched;
                save();
                changed = true;
            }
        }
        completion(changed, changed ? QString() : QStringLiteral("the fetched values are already active"));
    });
}

RemoteConfigValue RemoteConfig::configValueForKey(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    // A missing key gives an undefined QJsonValue, so the result reports exists() false.
    return RemoteConfigValue(state_.active.value(key));
}

QString RemoteConfig::stateFilePath()
{
    return CloudFiles::directory() + QStringLiteral("/remote-config.json");
}

void RemoteConfig::load()
{
    QFile file(stateFilePath());
    if (!file.exists())
        return;
    // The oversized file is renamed with a ".too-large" suffix, replacing any earlier aside file,
    // and state_ keeps its defaults.
    if (file.size() > kMaxCacheBytes) {
        const QString aside = file.fileName() + QStringLiteral(".too-large");
        qCWarning(lcRemoteConfig) << "remote configuration cache" << file.fileName() << "holds" << file.size()
                                  << "bytes, more than" << kMaxCacheBytes << "; moved unread to" << aside;
        QFile::remove(aside);
        file.rename(aside);
        return;
    }
    // A file that cannot be opened gives a null document and is handled like unreadable JSON.
    const QJsonDocument document = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll())
                                                                  : QJsonDocument();
    if (!document.isObject()) {
        qCWarning(lcRemoteConfig) << "ignoring unreadable remote configuration cache" << file.fileName();
        return;
    }
    const QJsonObject root = document.object();
    state_.fetched = root.value(QStringLiteral("fetched")).toObject();
    state_.fetchedFrom = root.value(QStringLiteral("fetchedFrom")).toString();
    // Times are stored as JSON doubles; a missing key reads 0, which fetch treats as never
    // fetched.
    state_.fetchedAtMs = qint64(root.value(QStringLiteral("fetchedAt")).toDouble());
    state_.active = root.value(QStringLiteral("active")).toObject();
    state_.throttledUntilMs = qint64(root.value(QStringLiteral("throttledUntil")).toDouble());
    // Rebuilds the monotonic throttle from the saved wall-clock end; 0 or a past end leaves it
    // expired.
    throttle_.setRemainingTime(remainingThrottleMs(state_.throttledUntilMs, QDateTime::currentMSecsSinceEpoch()));
}

void RemoteConfig::save() const
{
    const QJsonObject root{
        {QStringLiteral("fetched"), state_.fetched},
        {QStringLiteral("fetchedFrom"), state_.fetchedFrom},
        {QStringLiteral("fetchedAt"), double(state_.fetchedAtMs)},
        {QStringLiteral("active"), state_.active},
        {QStringLiteral("throttledUntil"), double(state_.throttledUntilMs)},
    };
    // The write result is ignored: on failure the in-memory state has changed but the file keeps
    // its earlier contents.
    FileSystem::writeFileAtomically(stateFilePath(), QJsonDocument(root).toJson());
}
