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
///   POST <endpoint>/devices {"device_token": hex}               registers the device for pushes
///
/// Each exchange runs on the thread pool; the completion runs on the main thread. Without an
/// endpoint, or when the service cannot be reached, the outcome is Unreachable. An answer other
/// than 2xx is Failed, and so is a server that took the request but gave no complete answer
/// within kTimeoutMs or answered more than kMaxAnswerBytes: such a server is there but broken.
/// Any thread.
namespace PushServiceClient {

inline constexpr auto kEndpointKey = "PushServiceEndpointURL";
inline constexpr int kTimeoutMs = 15000;
inline constexpr qint64 kMaxAnswerBytes = 64 * 1024;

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
/// `deviceToken` is sent as lowercase hexadecimal.
void registerDevice(const QByteArray& deviceToken, Completion completion);

/// Shortens the time a request may take (tests of servers that hang); 0 restores kTimeoutMs.
void setTimeoutForTesting(int milliseconds);

}  // namespace PushServiceClient
