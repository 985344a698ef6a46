#pragma once
#include <QString>

class QNetworkReply;

/// Keeps the answer of an outside server within bounds. A bound reply is aborted as soon as its
/// Content-Length or the bytes received so far pass `maxBytes`, so an oversize answer is never
/// read whole, and when it has not finished within `timeLimitMs` (a server that trickles its
/// answer a byte at a time never trips Qt's transfer timeout). After `finished`, refusal()
/// says why a reply was cut off.
/// Call from the reply's thread, right after the request went out.
namespace BoundedReply {

void bound(QNetworkReply* reply, qint64 maxBytes, int timeLimitMs);
/// Why the finished `reply` was cut off by its bounds ("the answer is larger than ... bytes",
/// "no complete answer within ... ms"), or empty when it was not.
QString refusal(const QNetworkReply* reply);
/// What went wrong with the finished `reply`: its refusal, else its network error; empty when
/// it arrived whole and without error.
QString failure(const QNetworkReply* reply);

}  // namespace BoundedReply
