#pragma once
#include <QObject>
#include <QString>

class snmVideoCompletionTracker;

/// Told when the tracked video has been watched to its end. Main thread only.
class snmVideoCompletionTrackerDelegate {
public:
    virtual ~snmVideoCompletionTrackerDelegate() = default;
    virtual void trackerDidFinishWork(snmVideoCompletionTracker* tracker) = 0;
};

/// Watches one feed video for its end: playerDidFinishPlaying() reports
/// "FeedItemDidComplete<item id>" and tells the delegate (not owned; it owns the tracker).
/// Main thread only.
class snmVideoCompletionTracker : public QObject {
    Q_OBJECT
public:
    explicit snmVideoCompletionTracker(const QString& itemId, QObject* parent = nullptr);

    QString itemId() const { return itemId_; }
    snmVideoCompletionTrackerDelegate* trackerDelegate() const { return trackerDelegate_; }
    void setTrackerDelegate(snmVideoCompletionTrackerDelegate* delegate) { trackerDelegate_ = delegate; }

    /// The player reached the end of the video.
    void playerDidFinishPlaying();

private:
    QString itemId_;
    snmVideoCompletionTrackerDelegate* trackerDelegate_ = nullptr;
};
