/*
 * Runs a stored first-in first-out queue of push-service requests. addRequest appends and saves,
 * processQueue sends the front request, and requestFinished uses the outcome to pop it, count a
 * failure, wait with a growing pause, or wait for an endpoint. The state moves between stopped,
 * inProcess and waiting, and processQueue starts a request only in inProcess; the retry timer or
 * an endpoint key change moves a waiting queue back to inProcess. Each change to the deque or to a
 * try count is followed by save(), which hands the whole queue as JSON to the background writer,
 * and the constructor reloads that file and resumes sending.
 */
#include "services/PushwooshTrackingService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>

#include "services/RemoteFeatureFlags.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/push/PushServiceClient.h"
#include "platform/registry/SharedInstance.h"

Q_LOGGING_CATEGORY(lcPushQueue, "sonarium.push.queue")

PushwooshTrackingService& PushwooshTrackingService::sharedService()
{
    // Created on first use with the queue file under the app-data directory; the constructor loads
    // it and may start sending at once.
    return SharedInstance<PushwooshTrackingService>::get([] {
        return new PushwooshTrackingService(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                            + QStringLiteral("/Push/requests.json"));
    });
}

PushwooshTrackingService::PushwooshTrackingService(QString storePath, QObject* parent)
    : QObject(parent), storePath_(std::move(storePath)), storeWriter_(storePath_)
{
    // One pause per wait; each new wait starts the timer again with the delay in force at that
    // moment.
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, [this] {
        setQueueState(RequestQueueState::inProcess);
        processQueue();
    });
    // A newly set endpoint ends the wait at once. The key is looked at on the writer's thread:
    // other keys (the dose store files several twice a second from a worker) wake nothing here.
    connect(&UserDefaults::standard(), &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key != QLatin1String(PushServiceClient::kEndpointKey))
            return;
        // The signal may come from another thread, so the state is read on this object's thread
        // through a queued call. Starting the timer with 0 reuses its timeout handler to resume.
        QMetaObject::invokeMethod(this, [this] {
            // Only a waiting queue is woken; a stopped or busy queue has nothing to resume.
            if (queueState_ == RequestQueueState::waiting)
                retryTimer_.start(0);
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    // Loading comes before any send, so stored requests go ahead of those that addRequest appends
    // later.
    load();
    if (!requestsQueue_.empty()) {
        setQueueState(RequestQueueState::inProcess);
        processQueue();
    }
}

QString PushwooshTrackingService::stateName(RequestQueueState state)
{
    switch (state) {
    case RequestQueueState::stopped:
        return QStringLiteral("stopped");
    case RequestQueueState::inProcess:
        return QStringLiteral("inProcess");
    case RequestQueueState::waiting:
        return QStringLiteral("waiting");
    }
    return {};
}

void PushwooshTrackingService::setQueueState(RequestQueueState state)
{
    queueState_ = state;
    qCInfo(lcPushQueue).noquote() << "set queue to" << stateName(state) << "state";
}

void PushwooshTrackingService::addRequest(std::shared_ptr<PushwooshRequestProtocol> request)
{
    // A null request, or the remote switch being off, returns before the queue or the store is
    // touched.
    if (!request || !RemoteFeatureFlags::pushwooshLogicEnabled())
        return;
    // For example, with 100 queued and the front in flight, the second entry is dropped, so the
    // queue holds 100 again after the push.
    if (int(requestsQueue_.size()) >= kMaximumQueuedRequests)
        dropOldestWaitingRequest();
    requestsQueue_.push_back(std::move(request));
    save();
    if (queueState_ != RequestQueueState::stopped)
        return;  // it waits its turn behind the request in flight or waiting
    setQueueState(RequestQueueState::inProcess);
    processQueue();
}

void PushwooshTrackingService::processQueue()
{
    // Does nothing while waiting or stopped; the callers set inProcess before calling.
    if (queueState_ != RequestQueueState::inProcess)
        return;
    if (requestsQueue_.empty()) {
        setQueueState(RequestQueueState::stopped);
        return;
    }
    // Copied, not popped: the request stays in the queue, and in the store, until its answer
    // arrives.
    const std::shared_ptr<PushwooshRequestProtocol> request = requestsQueue_.front();
    // Lets an answer that arrives after the service is destroyed do nothing.
    QPointer<PushwooshTrackingService> self(this);
    request->executeWithCompletion([self, request](PushwooshRequestProtocol::Outcome outcome) {
        if (self)
            self->requestFinished(request, outcome);
    });
}

void PushwooshTrackingService::requestFinished(const std::shared_ptr<PushwooshRequestProtocol>& request,
                                               PushwooshRequestProtocol::Outcome outcome)
{
    const bool sent = outcome == PushwooshRequestProtocol::Outcome::Sent;
    qCInfo(lcPushQueue).noquote() << request->userDescription() << (sent ? "sent" : "failed");
    // An answer whose request is no longer at the front changes nothing, so a stale answer cannot
    // pop a different request.
    if (requestsQueue_.empty() || requestsQueue_.front() != request)
        return;
    if (sent) {
        // Any success resets the backoff, so the next failure waits only retryDelayMs_ again.
        failuresInARow_ = 0;
        requestsQueue_.pop_front();
        save();
        processQueue();
        return;
    }
    ++failuresInARow_;
    // Unreachable counts toward the backoff through failuresInARow_ but not toward the request's
    // tries, so it never causes a drop.
    if (outcome == PushwooshRequestProtocol::Outcome::Unreachable) {
        // Nothing about the request changed, so the store stays as it is.
        if (PushServiceClient::endpoint().isEmpty())
            setQueueState(RequestQueueState::waiting);  // the endpoint setting wakes the queue
        else
            waitAndRetry();
        return;
    }
    // tryCount already includes this try. With kMaximumTries at 3, the request is dropped on its
    // third failed answer.
    if (request->tryCount() >= kMaximumTries) {
        qCWarning(lcPushQueue).noquote() << request->userDescription() << "dropped after" << kMaximumTries << "failed tries";
        requestsQueue_.pop_front();
        save();
        processQueue();  // the failure may be this request's own; the pause grows if the next fails too
        return;
    }
    save();  // keeps the try count
    waitAndRetry();
}

int PushwooshTrackingService::currentRetryDelayMs() const
{
    // The number of doublings is the failure count minus one, held to 0..30 so the shift stays
    // inside qint64. With 10000 ms, one failure waits 10000, two wait 20000 and three wait 40000;
    // the eighth waits 1280000, and the ninth would be 2560000, so it is capped at 1800000. With
    // no failures the pause is 10000.
    const int doublings = std::clamp(failuresInARow_ - 1, 0, 30);
    return int(std::min<qint64>(qint64(retryDelayMs_) << doublings, kLongestRetryDelayMs));
}

void PushwooshTrackingService::waitAndRetry()
{
    // The state is set before the timer starts, so an endpoint change that arrives meanwhile can
    // restart the timer at 0.
    setQueueState(RequestQueueState::waiting);
    retryTimer_.start(currentRetryDelayMs());
}

void PushwooshTrackingService::dropOldestWaitingRequest()
{
    // The request in flight stays: its answer is on the way.
    const auto oldest = requestsQueue_.begin() + (queueState_ == RequestQueueState::inProcess ? 1 : 0);
    qCWarning(lcPushQueue).noquote() << "push request queue is full (" << kMaximumQueuedRequests << "): dropped"
                                     << (*oldest)->userDescription();
    // Reached only when the queue holds kMaximumQueuedRequests, so skipping the in-flight front
    // still leaves an element to erase.
    requestsQueue_.erase(oldest);
}

void PushwooshTrackingService::save()
{
    QJsonArray requests;
    for (const auto& request : requestsQueue_)
        requests.append(request->toJson());
    // The whole queue is rewritten each time, on the writer's thread; waitForStoreWrites is what
    // guarantees the file is on disk.
    storeWriter_.write(QJsonDocument(QJsonObject{{QStringLiteral("requests"), requests}}).toJson());
}

void PushwooshTrackingService::load()
{
    QFile file(storePath_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPushQueue).noquote() << "Cannot read the push request queue" << storePath_ << ":" << file.errorString();
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    // Unparseable JSON is moved aside, replacing any earlier .corrupt file, so the next save
    // starts from an empty file while the old bytes remain.
    if (!document.isObject()) {
        const QString aside = storePath_ + QStringLiteral(".corrupt");
        qCCritical(lcPushQueue).noquote() << "Corrupt push request queue" << storePath_ << "moved to" << aside;
        QFile::remove(aside);
        QFile::rename(storePath_, aside);
        return;
    }
    // A missing or non-array "requests" value gives an empty loop, and so an empty queue.
    for (const QJsonValue& entry : document.object().value(QStringLiteral("requests")).toArray()) {
        auto request = PushwooshRequestProtocol::fromJson(entry.toObject());
        if (!request) {
            qCWarning(lcPushQueue) << "Skipping an unreadable stored push request";
            continue;
        }
        // For example, a stored count of 7 becomes 3, so the request is dropped after its next
        // failed try.
        request->setTryCount(std::min(request->tryCount(), unsigned(kMaximumTries)));
        requestsQueue_.push_back(std::move(request));
    }
    if (int(requestsQueue_.size()) > kMaximumQueuedRequests) {
        qCWarning(lcPushQueue) << "Stored push request queue holds" << requestsQueue_.size() << "requests; keeping the newest"
                               << kMaximumQueuedRequests;
        // The oldest are erased: with 130 stored, the first 30 go and the last 100 stay.
        requestsQueue_.erase(requestsQueue_.begin(), requestsQueue_.end() - kMaximumQueuedRequests);
    }
}
