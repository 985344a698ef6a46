#pragma once
#include <QObject>
#include <QPointer>

/// A weak reference to a delegate given as its interface. When the object is a QObject the
/// reference empties itself once the object is destroyed; any other object must outlive its
/// registration (or be cleared by its owner).
/// Not thread-safe: used by the thread that owns the holder.
template <class Interface>
class WeakDelegate {
public:
    WeakDelegate() = default;

    void set(Interface* delegate)
    {
        delegate_ = delegate;
        guard_ = dynamic_cast<QObject*>(delegate);
        tracked_ = guard_ != nullptr;
    }

    /// The delegate, or nullptr when none is set or a tracked one was destroyed.
    Interface* get() const { return (tracked_ && !guard_) ? nullptr : delegate_; }

private:
    Interface* delegate_ = nullptr;
    QPointer<QObject> guard_;
    bool tracked_ = false;
};
