#pragma once
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "platform/notifications/NotificationRequest.h"

/// One local notification of the application: its trigger, its router identifier (the
/// notification "type", see RouterIdentifier), its texts and extra user-info entries. Every local
/// notification is built as a model and scheduled through snmNotificationManager.
///
/// Request identifier: "LocalNotificationId_<type>", followed for a time-interval trigger by
/// "_<fire time in whole seconds since 1970>", so two notifications of one type at different
/// times do not replace each other.
/// A value; any thread.
class LocalNotificationModel {
public:
    static constexpr auto kIdentifierPrefix = "LocalNotificationId";

    /// Texts from the localisation keys "<prefix>title" and "<prefix>body" of the type's prefix
    /// (empty for a type without texts); a one-shot trigger `triggerInterval` seconds after
    /// scheduling.
    LocalNotificationModel(int type, double triggerInterval);
    /// The same texts with any trigger (a calendar trigger, say).
    LocalNotificationModel(int type, const NotificationTrigger& trigger);
    /// A model rebuilt from a pending request: type from its "kRouterIdUserInfoKey" (0 when
    /// that is no number), texts and trigger from the request, no additional user info.
    explicit LocalNotificationModel(const NotificationRequest& pending);
    virtual ~LocalNotificationModel() = default;

    /// Title, body, the default sound, badge 1 when the remote flag "localNotificationBadge" is
    /// on, and userInfo().
    NotificationContent notificationContent() const;
    QString identifier() const;
    /// additionalUserInfo() with "kRouterIdUserInfoKey" set to the type.
    virtual QVariantMap userInfo() const;
    QString notificationTypeString() const { return notificationTypeString(type_); }
    /// Lets a trigger taken from the pending list count again from now, as when it was made:
    /// the next fire date and so the identifier follow the moment it is scheduled again.
    void restartTrigger() { trigger_.setScheduledFireDate({}); }

    const NotificationTrigger& notificationTrigger() const { return trigger_; }
    int notificationType() const { return type_; }
    QString notificationTitle() const { return title_; }
    void setNotificationTitle(const QString& title) { title_ = title; }
    QString notificationBody() const { return body_; }
    void setNotificationBody(const QString& body) { body_ = body; }
    QVariantMap additionalUserInfo() const { return additionalUserInfo_; }
    void setAdditionalUserInfo(const QVariantMap& userInfo) { additionalUserInfo_ = userInfo; }

    static QString notificationTypeString(int type);
    /// Empty for types without texts.
    static QString notificationLocalisationPrefixForNotificationType(int type);
    /// True when splitting at "_" gives exactly three parts, the first "LocalNotificationId".
    static bool identifierIsLocalFormat(const QString& identifier);
    /// "LocalNotificationId_<type>" for an identifier in local format; any other unchanged.
    static QString identifierWithoutTimestamp(const QString& identifier);

private:
    void setTextsForType();

    NotificationTrigger trigger_;
    int type_ = 0;
    QString title_;
    QString body_;
    QVariantMap additionalUserInfo_;
};

/// A notification of the remote list (the remote key "local_notifications_json"): it carries its
/// remote identifier under "kAmplitudeIdUserInfoKey".
class FirebaseLocalNotificationModel : public LocalNotificationModel {
public:
    /// The model of one remote entry, or none when the entry is unusable (see
    /// RemoteNotificationEntry) or meant for another localisation than the application's
    /// localised "locale". A non-empty "notification_title" replaces the type's title.
    static std::unique_ptr<FirebaseLocalNotificationModel> fromFirebaseDictionary(const QVariant& entry);
    /// A pending request rebuilt, or none when it carries no "kAmplitudeIdUserInfoKey". Its
    /// other user-info entries (an article's "url") are kept.
    static std::unique_ptr<FirebaseLocalNotificationModel> fromNotificationRequest(const NotificationRequest& pending);

    QString amplitudeId() const { return amplitudeIdentifier_; }
    QString locale() const { return locale_; }
    QVariantMap userInfo() const override;

private:
    using LocalNotificationModel::LocalNotificationModel;

    QString locale_;
    QString amplitudeIdentifier_;
};

/// Loads an article page and answers its title, for the article notification's body. The
/// content area registers the real loader at start-up. Main thread.
class ArticleTitleLoader {
public:
    virtual ~ArticleTitleLoader() = default;
    /// `completion(loaded, title)` runs once on the main thread.
    virtual void loadTitle(const QString& articleUrl, std::function<void(bool loaded, const QString& title)> completion) = 0;
};

/// The article notification (type 7): {"url": address} in its user info; its texts come from the
/// article once loaded.
class BlogArticleNotificationModel : public LocalNotificationModel {
public:
    BlogArticleNotificationModel(const QString& articleUrl, double triggerInterval);

    QString articleUrl() const { return articleUrl_; }
    /// Loads the article: on success the title becomes the localised
    /// "local_notification.blog_article.title" and the body the article's title; on failure the
    /// texts stay. `completion(loaded)` runs on the main thread. Main thread.
    void loadDataWithCompletion(std::function<void(bool loaded)> completion);

    /// The loader used from now on (start-up; tests). Without one, loading fails and is logged.
    static void setArticleTitleLoader(std::shared_ptr<ArticleTitleLoader> loader);

private:
    QString articleUrl_;
};
