#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

/// One request to the push service's segmentation interface (tags and in-app events), queued by
/// PushwooshTrackingService and sent through PushServiceClient. Requests are always held by a
/// shared pointer: a try whose request is gone by the time the answer arrives reports nothing.
/// Main thread only.
class PushwooshRequestProtocol : public std::enable_shared_from_this<PushwooshRequestProtocol> {
public:
    /// How one try ended: sent, failed (counts as a try), or the service was out of reach (no
    /// endpoint, no answer: the try does not count and the request waits).
    enum class Outcome { Sent, Failed, Unreachable };

    virtual ~PushwooshRequestProtocol() = default;
    /// How many tries have failed or succeeded so far (a try that found the service out of
    /// reach is not counted).
    unsigned tryCount() const { return tryCount_; }
    void setTryCount(unsigned count) { tryCount_ = count; }
    virtual QString userDescription() const = 0;
    /// Starts the request once (adding 1 to tryCount()); `completion` runs once on the main
    /// thread.
    virtual void executeWithCompletion(std::function<void(Outcome)> completion) = 0;

    /// The stored form of the request (its kind, content and try count).
    virtual QJsonObject toJson() const = 0;
    /// The stored request, or nothing for an unknown kind.
    static std::shared_ptr<PushwooshRequestProtocol> fromJson(const QJsonObject& object);

protected:
    /// A completion for one client call: while this request still exists, uncounts a try that
    /// never reached the service, logs a failure and hands the outcome to `completion`.
    std::function<void(int clientOutcome, const QString& error)> tryFinisher(std::function<void(Outcome)> completion);

private:
    unsigned tryCount_ = 0;
};

/// Sets tags. "set tag request".
class PushwooshSetTagRequest : public PushwooshRequestProtocol {
public:
    static QString segmentKey() { return QStringLiteral("segment"); }
    static QString trackHearingTestKey() { return QStringLiteral("Hearing test track"); }
    static QString didTapHearingTest() { return QStringLiteral("user_saw_hearing_test"); }
    static QString blogPostListKey() { return QStringLiteral("blog_post_list"); }

    explicit PushwooshSetTagRequest(const QVariantMap& tags) : tags_(tags) {}
    QVariantMap tags() const { return tags_; }

    QString userDescription() const override { return QStringLiteral("set tag request"); }
    void executeWithCompletion(std::function<void(Outcome)> completion) override;
    QJsonObject toJson() const override;

private:
    QVariantMap tags_;
};

/// Adds values to a list tag: the current list (when the tag holds a list of texts) followed by
/// the new values, duplicates kept. "add tag to list request".
class PushwooshAddTagToListRequest : public PushwooshRequestProtocol {
public:
    static QString openedBlogPostListKey() { return QStringLiteral("opened_blog_post_list"); }

    PushwooshAddTagToListRequest(const QString& key, const QStringList& value) : key_(key), value_(value) {}
    QString key() const { return key_; }
    QStringList value() const { return value_; }

    QString userDescription() const override { return QStringLiteral("add tag to list request"); }
    void executeWithCompletion(std::function<void(Outcome)> completion) override;
    QJsonObject toJson() const override;

private:
    QString key_;
    QStringList value_;
};

/// Posts an in-app event with optional attributes. "post event <name>".
class PushwooshPostEventRequest : public PushwooshRequestProtocol {
public:
    static QString firstStartKey() { return QStringLiteral("First start"); }
    static QString viewShownKey() { return QStringLiteral("View shown"); }
    static QString segmentSelectedKey() { return QStringLiteral("Segment selected"); }
    static QString hearingTestStageLoadedKey() { return QStringLiteral("Hearing test stage loaded"); }

    PushwooshPostEventRequest(const QString& eventName, const QVariantMap& attributes)
        : eventName_(eventName), eventAttributes_(attributes)
    {
    }
    QString eventName() const { return eventName_; }
    QVariantMap eventAttributes() const { return eventAttributes_; }

    QString userDescription() const override { return QStringLiteral("post event ") + eventName_; }
    void executeWithCompletion(std::function<void(Outcome)> completion) override;
    QJsonObject toJson() const override;

private:
    QString eventName_;
    QVariantMap eventAttributes_;
};

/// Registers the device's push token with the push service. "register device request".
class PushwooshRegisterDeviceRequest : public PushwooshRequestProtocol {
public:
    explicit PushwooshRegisterDeviceRequest(const QByteArray& deviceToken) : deviceToken_(deviceToken) {}
    QByteArray deviceToken() const { return deviceToken_; }

    QString userDescription() const override { return QStringLiteral("register device request"); }
    void executeWithCompletion(std::function<void(Outcome)> completion) override;
    QJsonObject toJson() const override;

private:
    QByteArray deviceToken_;
};
