#pragma once
#include "platform/foundation/SharedInstances.h"

/// The one instance of a long-lived service class (`sharedInstance()`, `sharedRecoder()`, ...):
/// made by `make` on first use, kept for the life of the process, destroyed by
/// SharedInstances::resetAllForTesting() so that no state leaks between tests.
/// First use on the main thread.
template <class T>
class SharedInstance {
public:
    /// `make` answers a new T (it may call T's private constructor from inside T).
    template <class Make>
    static T& get(Make&& make)
    {
        T*& instance = pointer();
        if (!instance) {
            instance = make();
            SharedInstances::registerReset([] {
                delete pointer();
                pointer() = nullptr;
            });
        }
        return *instance;
    }

private:
    static T*& pointer()
    {
        static T* instance = nullptr;
        return instance;
    }
};
