#pragma once
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

/// One named notification: its name, the object it is about (any value, often empty) and its
/// user info dictionary.
struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

/// The one named-notification centre through which components announce events to each other
/// ("kColorSchemeDidChanged", "appWasMinimized", ...).
///
/// Thread safety: every member may be called from any thread. Observers registered with
/// Delivery::PosterThread run synchronously on the posting thread, in registration order;
/// Delivery::MainQueue observers are queued to the main thread. An observer tied to an owner
/// object is dropped when the owner is destroyed, and a queued delivery to a destroyed owner
/// is skipped.
class NotificationCenter {
public:
    enum class Delivery { PosterThread, MainQueue };
    using Observer = std::function<void(const Notification&)>;
    using Token = quint64;

    static NotificationCenter& defaultCenter();

    /// Calls `observer` for every later post of `name` until removed or until `owner` (may be
    /// null) is destroyed. Answers a token for removeObserver(Token).
    Token addObserver(const QObject* owner, const QString& name, Observer observer,
                      Delivery delivery = Delivery::PosterThread);

    void removeObserver(Token token);
    /// Removes every observation of `owner`, or only those of `name` when one is given.
    void removeObserver(const QObject* owner, const QString& name = {});

    void post(const QString& name, const QVariant& object = {}, const QVariantMap& userInfo = {});

    /// Number of live observations of `name` (for diagnostics and tests).
    int observerCount(const QString& name) const;

    /// Forgets every observer (test isolation).
    void resetForTesting();

private:
    struct Entry {
        Token token;
        const QObject* owner;
        QPointer<const QObject> guard;
        QString name;
        Observer observer;
        Delivery delivery;
    };

    mutable QMutex mutex_;
    std::vector<Entry> entries_;
    Token nextToken_ = 1;
};
