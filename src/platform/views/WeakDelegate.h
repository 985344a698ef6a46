#pragma once
#include <QObject>
#include <QPointer>

/// A delegate reference that does not own its delegate: when the delegate is a QObject it reads
/// as none once that object is destroyed; other delegates must outlive the reference or be
/// unset. Main thread only.
template <class Interface>
class WeakDelegate {
public:
    WeakDelegate& operator=(Interface* delegate)
    {
        delegate_ = delegate;
        object_ = dynamic_cast<QObject*>(delegate);
        isObject_ = object_ != nullptr;
        return *this;
    }
    void set(Interface* delegate) { *this = delegate; }
    Interface* get() const { return isObject_ && object_.isNull() ? nullptr : delegate_; }

private:
    Interface* delegate_ = nullptr;
    QPointer<QObject> object_;
    bool isObject_ = false;
};
