#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>

#include "services/PushwooshRequests.h"

/// The state of the request queue.
enum class RequestQueueState { stopped = 0, inProcess = 1, waiting = 2 };

/// The one first-in first-out queue of requests to the push service (tags and in-app events).
/// Requests are sent one at a time, in order. A request that fails is tried again 10 s later
/// and dropped after its third failed try; while the service is out of reach (no endpoint set,
/// no answer) the queue waits and tries again 10 s later, or at once when the endpoint setting
/// changes, without counting a try. The queue is stored (AppDataLocation/Push/requests.json),
/// so requests not yet sent survive a restart and are sent after it.
///
/// With the remote switch "pushwooshLogicEnabled" off, addRequest() drops what it is given.
/// Every change of state is logged as "set queue to <state> state".
/// Main thread only (answers of the service come back to the main thread before the queue moves).
class PushwooshTrackingService : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaximumTries = 3;
    static constexpr int kRetryDelayMs = 10000;

    static PushwooshTrackingService& sharedService();

    /// A queue over `storePath`, loading the requests stored there; it starts sending them.
    explicit PushwooshTrackingService(QString storePath, QObject* parent = nullptr);

    void addRequest(std::shared_ptr<PushwooshRequestProtocol> request);

    RequestQueueState queueState() const { return queueState_; }
    int queuedRequestCount() const { return int(requestsQueue_.size()); }
    /// The pause after a failure or while the service is out of reach (tests shorten it).
    void setRetryDelayForTesting(int milliseconds) { retryDelayMs_ = milliseconds; }

    static QString stateName(RequestQueueState state);

private:
    void setQueueState(RequestQueueState state);
    void processQueue();
    void requestFinished(const std::shared_ptr<PushwooshRequestProtocol>& request, PushwooshRequestProtocol::Outcome outcome);
    void waitAndRetry();
    void save() const;
    void load();

    const QString storePath_;
    RequestQueueState queueState_ = RequestQueueState::stopped;
    std::deque<std::shared_ptr<PushwooshRequestProtocol>> requestsQueue_;
    QTimer retryTimer_;
    int retryDelayMs_ = kRetryDelayMs;
};
