#pragma once
#include <utility>

#include "platform/foundation/SharedInstances.h"

/// A process-wide value (a registry, a preference) that starts afresh after every test: the
/// first use after a reset registers a hook that puts the initial value back.
/// Keep one as a function-local static. Main thread only.
template <class T>
class ProcessWide {
public:
    explicit ProcessWide(T initial = T{}) : initial_(initial), value_(std::move(initial)) {}

    T& get()
    {
        if (!resetRegistered_) {
            resetRegistered_ = true;
            SharedInstances::registerReset([this] {
                value_ = initial_;
                resetRegistered_ = false;
            });
        }
        return value_;
    }

private:
    T initial_;
    T value_;
    bool resetRegistered_ = false;
};
