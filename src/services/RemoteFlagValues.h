#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

#include "platform/cloud/RemoteConfigValue.h"

/// One complete set of remote feature-flag values: the built-in set, or the set that results
/// from applying an activated remote configuration over the previous set. A plain value: build
/// it on any thread, then hand it over whole (RemoteFeatureFlags swaps it in on the main thread).
class RemoteFlagValues {
public:
    /// Answers the active remote value of a key.
    using Lookup = std::function<RemoteConfigValue(const QString& key)>;

    /// Every key at its built-in value.
    static RemoteFlagValues builtIn();

    /// Reads every known key from `remote`: a key the configuration lacks reads false, 0 or "";
    /// the tab types keep their previous value unless the remote one is 1, 2, 5 or 6;
    /// `useDirectLink` turns off for good when "directLink" reads 0; the notification list keeps
    /// its previous value unless the new text parses; the blog-post list is empty unless the new
    /// text parses to an array.
    RemoteFlagValues applying(const Lookup& remote) const;

    bool switchValue(const QString& key) const { return values_.value(key).toBool(); }
    qint64 integerValue(const QString& key) const { return values_.value(key).toLongLong(); }
    double realValue(const QString& key) const { return values_.value(key).toDouble(); }
    QString textValue(const QString& key) const { return values_.value(key).toString(); }

    bool useDirectLink() const { return useDirectLink_; }
    /// The parsed "local_notifications_json" value; invalid when none.
    QVariant localNotifications() const { return localNotifications_; }
    QVariantList blogPosts() const { return blogPosts_; }

    /// The "user_userProperty" text of "combinedPropertiesList": the listed keys (separated by
    /// single spaces) that have a non-empty remote text, each as "key : text", joined by " | "
    /// (a trailing " | " remains when the last listed key has no text). Empty for an empty list.
    static QString combinedPropertiesText(const QString& list, const Lookup& remote);

    /// "12abc" -> 12, "abc" -> 0: the leading decimal integer of a text, clamped to 32 bits.
    static qint32 leadingInteger(const QString& text);

private:
    QHash<QString, QVariant> values_;
    bool useDirectLink_ = true;
    QVariant localNotifications_;
    QVariantList blogPosts_;
};
