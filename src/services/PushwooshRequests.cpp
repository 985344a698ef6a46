/*
 * Implements the push-service request kinds. Each execute adds one to the try count, calls
 * PushServiceClient, and routes the client's answer through tryFinisher. tryFinisher maps the
 * answer to an Outcome, takes the try back when the service was out of reach, and drops the answer
 * if the request no longer exists. toJson and fromJson store each request as a JSON object tagged
 * with its kind and try count, so a queue can be saved and rebuilt. fromJson dispatches on the
 * kind text and answers null for any kind it does not know.
 */
#include "services/PushwooshRequests.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>

#include "platform/push/PushServiceClient.h"

Q_LOGGING_CATEGORY(lcPushRequests, "sonarium.push.requests")

namespace {

constexpr auto kKind = "kind";
constexpr auto kTryCount = "tryCount";

// Maps the three client outcomes one to one. Any other value, as can arrive through the int round
// trip in tryFinisher, falls through to Unreachable.
PushwooshRequestProtocol::Outcome outcomeOf(PushServiceClient::Outcome outcome)
{
    switch (outcome) {
    case PushServiceClient::Outcome::Sent:
        return PushwooshRequestProtocol::Outcome::Sent;
    case PushServiceClient::Outcome::Failed:
        return PushwooshRequestProtocol::Outcome::Failed;
    case PushServiceClient::Outcome::Unreachable:
        break;
    }
    return PushwooshRequestProtocol::Outcome::Unreachable;
}

// Adds the kind and try count to the request's own fields. A field already named kind or tryCount
// in `fields` is replaced by these.
QJsonObject storedRequest(const char* kind, unsigned tryCount, QJsonObject fields)
{
    fields.insert(QLatin1String(kKind), QLatin1String(kind));
    fields.insert(QLatin1String(kTryCount), qint64(tryCount));
    return fields;
}

}  // namespace

std::function<void(int, const QString&)> PushwooshRequestProtocol::tryFinisher(std::function<void(Outcome)> completion)
{
    // Weak, so a pending client call does not keep the request alive; if the request is gone when
    // the answer comes, `completion` is never called.
    std::weak_ptr<PushwooshRequestProtocol> weakSelf = weak_from_this();
    return [weakSelf, completion = std::move(completion)](int clientOutcome, const QString& error) {
        const std::shared_ptr<PushwooshRequestProtocol> self = weakSelf.lock();
        if (!self)
            return;
        const Outcome outcome = outcomeOf(PushServiceClient::Outcome(clientOutcome));
        if (outcome == Outcome::Unreachable)
            self->setTryCount(self->tryCount() - 1);  // the service never saw it: not a try
        if (outcome != Outcome::Sent)
            qCInfo(lcPushRequests).noquote() << self->userDescription() << ":" << error;
        completion(outcome);
    };
}

std::shared_ptr<PushwooshRequestProtocol> PushwooshRequestProtocol::fromJson(const QJsonObject& object)
{
    const QString kind = object.value(QLatin1String(kKind)).toString();
    std::shared_ptr<PushwooshRequestProtocol> request;
    if (kind == QLatin1String("setTags")) {
        request = std::make_shared<PushwooshSetTagRequest>(object.value(QStringLiteral("tags")).toObject().toVariantMap());
    } else if (kind == QLatin1String("addTagToList")) {
        request = std::make_shared<PushwooshAddTagToListRequest>(object.value(QStringLiteral("key")).toString(),
                                                                 object.value(QStringLiteral("value")).toVariant().toStringList());
    } else if (kind == QLatin1String("postEvent")) {
        request = std::make_shared<PushwooshPostEventRequest>(object.value(QStringLiteral("eventName")).toString(),
                                                              object.value(QStringLiteral("attributes")).toObject().toVariantMap());
    } else if (kind == QLatin1String("registerDevice")) {
        // The token comes back from the hex text that toJson writes for it.
        request = std::make_shared<PushwooshRegisterDeviceRequest>(
            QByteArray::fromHex(object.value(QStringLiteral("deviceToken")).toString().toLatin1()));
    } else {
        return nullptr;
    }
    // A hand-edited or damaged count must not wrap round to billions of tries.
    const qint64 storedTries = object.value(QLatin1String(kTryCount)).toInteger();
    // For example, a stored -5 becomes 0 and 5000000000 becomes 2147483647; the queue's load then
    // holds the count to kMaximumTries.
    request->setTryCount(unsigned(std::clamp<qint64>(storedTries, 0, std::numeric_limits<int>::max())));
    return request;
}

void PushwooshSetTagRequest::executeWithCompletion(std::function<void(Outcome)> completion)
{
    // Counted before the call, so a failed answer already includes this try; tryFinisher subtracts
    // it again when the service was out of reach.
    setTryCount(tryCount() + 1);
    PushServiceClient::setTags(tags_, [finish = tryFinisher(std::move(completion))](const PushServiceClient::Result& result) {
        finish(int(result.outcome), result.error);
    });
}

QJsonObject PushwooshSetTagRequest::toJson() const
{
    return storedRequest("setTags", tryCount(), {{QStringLiteral("tags"), QJsonObject::fromVariantMap(tags_)}});
}

void PushwooshAddTagToListRequest::executeWithCompletion(std::function<void(Outcome)> completion)
{
    setTryCount(tryCount() + 1);
    const auto finish = tryFinisher(std::move(completion));
    // Read, then write: the current tags are fetched first so the new values can be appended to
    // the stored list. A read that fails or finds the service out of reach ends the try without
    // writing.
    PushServiceClient::getTags([finish, key = key_, value = value_](const PushServiceClient::Result& current) {
        if (current.outcome != PushServiceClient::Outcome::Sent) {
            finish(int(current.outcome), current.error);
            return;
        }
        QStringList list;
        const QVariant existing = current.tags.value(key);
        // Only a list made entirely of texts is kept. Any other existing value, such as a single
        // text, a number or a mixed list, is replaced by the new values alone; for example,
        // existing ["a", 1] plus ["b"] writes ["b"].
        if (existing.typeId() == QMetaType::QVariantList) {
            const QVariantList items = existing.toList();
            const bool allTexts = std::all_of(items.begin(), items.end(), [](const QVariant& item) { return item.typeId() == QMetaType::QString; });
            if (allTexts)
                list = existing.toStringList();
        }
        // Appended without removing duplicates: ["a"] plus ["a"] writes ["a", "a"].
        list += value;
        // Only this one tag is written. The write's outcome decides the try, and it goes through
        // the same finisher, so an unreachable write also takes the try back.
        PushServiceClient::setTags({{key, list}}, [finish](const PushServiceClient::Result& result) {
            finish(int(result.outcome), result.error);
        });
    });
}

QJsonObject PushwooshAddTagToListRequest::toJson() const
{
    return storedRequest("addTagToList", tryCount(), {{QStringLiteral("key"), key_}, {QStringLiteral("value"), QJsonArray::fromStringList(value_)}});
}

void PushwooshPostEventRequest::executeWithCompletion(std::function<void(Outcome)> completion)
{
    setTryCount(tryCount() + 1);
    PushServiceClient::postEvent(eventName_, eventAttributes_,
                                 [finish = tryFinisher(std::move(completion))](const PushServiceClient::Result& result) {
                                     finish(int(result.outcome), result.error);
                                 });
}

QJsonObject PushwooshPostEventRequest::toJson() const
{
    return storedRequest("postEvent", tryCount(),
                  {{QStringLiteral("eventName"), eventName_}, {QStringLiteral("attributes"), QJsonObject::fromVariantMap(eventAttributes_)}});
}

void PushwooshRegisterDeviceRequest::executeWithCompletion(std::function<void(Outcome)> completion)
{
    setTryCount(tryCount() + 1);
    PushServiceClient::registerDevice(deviceToken_, [finish = tryFinisher(std::move(completion))](const PushServiceClient::Result& result) {
        finish(int(result.outcome), result.error);
    });
}

QJsonObject PushwooshRegisterDeviceRequest::toJson() const
{
    // The raw token bytes are kept as hex text so the JSON holds only characters; fromJson
    // reverses this.
    return storedRequest("registerDevice", tryCount(), {{QStringLiteral("deviceToken"), QString::fromLatin1(deviceToken_.toHex())}});
}
