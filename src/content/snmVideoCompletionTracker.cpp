/*
 * Turns a player's end-of-video call into one analytics event, "FeedItemDidComplete" followed by
 * the item id. It then tells the delegate, which may schedule this tracker for deletion.
 */
#include "content/snmVideoCompletionTracker.h"

#include "services/snmEventTracer.h"

snmVideoCompletionTracker::snmVideoCompletionTracker(const QString& itemId, QObject* parent)
    : QObject(parent), itemId_(itemId)
{
}

void snmVideoCompletionTracker::playerDidFinishPlaying()
{
    snmEventTracer::addEvent(QStringLiteral("FeedItemDidComplete%1").arg(itemId_));
    if (trackerDelegate_)
        trackerDelegate_->trackerDidFinishWork(this);
}
