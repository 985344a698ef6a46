#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>

#include "services/PushwooshRequests.h"
#include "platform/foundation/BackgroundFileWriter.h"

/// The state of the request queue.
enum class RequestQueueState { stopped = 0, inProcess = 1, waiting = 2 };

/// The one first-in first-out queue of requests to the push service (tags and in-app events).
/// Requests are sent one at a time, in order. A request that fails (an error answer, or a server
/// that gives no complete answer in time) is tried again later and dropped after its third failed
/// try; while the service cannot be reached the queue waits without counting a try. The pause
/// starts at 10 s and doubles after every further failure, up to kLongestRetryDelayMs, until a
/// request goes through. With no endpoint set (the desktop default) the queue waits for the
/// endpoint setting, which ends any wait at once.
///
/// The queue holds at most kMaximumQueuedRequests; a request added to a full queue pushes out the
/// oldest one not in flight, with a log line. It is stored (AppDataLocation/Push/requests.json)
/// by a background writer, so requests not yet sent survive a restart and are sent after it; a
/// stored try count outside 0..kMaximumTries is held to that range.
///
/// With the remote switch "pushwooshLogicEnabled" off, addRequest() drops what it is given.
/// Every change of state is logged as "set queue to <state> state".
/// Main thread only (answers of the service come back to the main thread before the queue moves).
class PushwooshTrackingService : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaximumTries = 3;
    static constexpr int kRetryDelayMs = 10000;
    static constexpr int kLongestRetryDelayMs = 30 * 60 * 1000;
    static constexpr int kMaximumQueuedRequests = 100;

    static PushwooshTrackingService& sharedService();

    /// A queue over `storePath`, loading the requests stored there; it starts sending them.
    explicit PushwooshTrackingService(QString storePath, QObject* parent = nullptr);

    void addRequest(std::shared_ptr<PushwooshRequestProtocol> request);

    RequestQueueState queueState() const { return queueState_; }
    int queuedRequestCount() const { return int(requestsQueue_.size()); }
    /// The first pause after a failure or while the service is out of reach (tests shorten it).
    void setRetryDelayForTesting(int milliseconds) { retryDelayMs_ = milliseconds; }
    /// The pause the queue waits now, or would wait after the next failure; grows while
    /// requests keep failing.
    int currentRetryDelayMs() const;
    /// Blocks until the stored queue is on disk (tests read the file).
    void waitForStoreWrites() { storeWriter_.waitForWrites(); }

    static QString stateName(RequestQueueState state);

private:
    void setQueueState(RequestQueueState state);
    void processQueue();
    void requestFinished(const std::shared_ptr<PushwooshRequestProtocol>& request, PushwooshRequestProtocol::Outcome outcome);
    void waitAndRetry();
    void dropOldestWaitingRequest();
    void save();
    void load();

    const QString storePath_;
    BackgroundFileWriter storeWriter_;
    RequestQueueState queueState_ = RequestQueueState::stopped;
    std::deque<std::shared_ptr<PushwooshRequestProtocol>> requestsQueue_;
    QTimer retryTimer_;
    int retryDelayMs_ = kRetryDelayMs;
    int failuresInARow_ = 0;  // failed or unreachable tries since the last request went through
};
