#pragma once
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

/// The desktop client of the push service's segmentation interface: tags and in-app events,
/// sent as JSON over HTTP to the address stored under the setting "PushServiceEndpointURL"
/// (http or https; none by default):
///
///   POST <endpoint>/tags    {"tags": {...}}                     sets tags
///   GET  <endpoint>/tags    -> {"tags": {...}}                  reads the current tags
///   POST <endpoint>/events  {"event": name, "attributes": {...}} posts an in-app event
///
/// Each exchange runs on the thread pool; the completion runs on the main thread. Without an
/// endpoint, or when no answer arrives, the outcome is Unreachable; an answer other than 2xx is
/// Failed.
/// Any thread.
namespace PushServiceClient {

inline constexpr auto kEndpointKey = "PushServiceEndpointURL";

enum class Outcome { Sent, Failed, Unreachable };

struct Result {
    Outcome outcome = Outcome::Unreachable;
    QVariantMap tags;  ///< getTags() only
    QString error;     ///< why it was not Sent, for the log
};
using Completion = std::function<void(const Result&)>;

/// The stored endpoint; empty when none or not an http(s) address.
QUrl endpoint();

void setTags(const QVariantMap& tags, Completion completion);
void getTags(Completion completion);
void postEvent(const QString& name, const QVariantMap& attributes, Completion completion);

}  // namespace PushServiceClient
