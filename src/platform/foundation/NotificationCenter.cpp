/*
 * Keeps a mutex-guarded list of observer entries, each with a token counting up from 1. post()
 * copies the entries that match a name, then calls them outside the lock, either directly on the
 * posting thread or through MainQueue::async. A queued delivery checks again, on the main thread,
 * that its owner still lives and its token is still registered.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/MainQueue.h"

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QObject* owner, const QString& name,
                                                          Observer observer, Delivery delivery)
{
    Token token;
    {
        QMutexLocker lock(&mutex_);
        token = nextToken_++;
        // The raw pointer is kept for identity matching in removeObserver(owner, name); the
        // QPointer turns null once the owner is destroyed.
        entries_.push_back({token, owner, QPointer<const QObject>(owner), name, std::move(observer),
                            delivery});
    }
    if (owner) {
        // The owner is the connection's context, so the link ends with it; the direct connection
        // removes the entry during the owner's destruction.
        QObject::connect(owner, &QObject::destroyed, owner, [this, token] { removeObserver(token); },
                         Qt::DirectConnection);
    }
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    QMutexLocker lock(&mutex_);
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserver(const QObject* owner, const QString& name)
{
    QMutexLocker lock(&mutex_);
    std::erase_if(entries_, [&](const Entry& e) {
        // An empty name removes every entry of the owner.
        return e.owner == owner && (name.isEmpty() || e.name == name);
    });
}

void NotificationCenter::post(const QString& name, const QVariant& object, const QVariantMap& userInfo)
{
    const Notification note{name, object, userInfo};
    std::vector<Entry> matching;
    {
        QMutexLocker lock(&mutex_);
        for (const Entry& e : entries_) {
            // Ownerless entries always match; owned ones match only while their owner is alive.
            if (e.name == name && (!e.owner || e.guard))
                matching.push_back(e);
        }
    }
    // Observers run outside the lock so they may post or (un)register themselves.
    for (Entry& e : matching) {
        if (e.delivery == Delivery::PosterThread) {
            // Runs from the snapshot, so an observer that an earlier observer of this same post
            // removed is still called for it.
            e.observer(note);
            continue;
        }
        MainQueue::async([this, e, note] {
            if (e.owner && !e.guard)
                return;
            {
                QMutexLocker lock(&mutex_);
                // An observer removed between the post and this delivery is skipped.
                const bool stillRegistered = std::any_of(
                    entries_.begin(), entries_.end(), [&](const Entry& x) { return x.token == e.token; });
                if (!stillRegistered)
                    return;
            }
            e.observer(note);
        });
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    QMutexLocker lock(&mutex_);
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [&](const Entry& e) { return e.name == name; }));
}

void NotificationCenter::resetForTesting()
{
    QMutexLocker lock(&mutex_);
    entries_.clear();
}
