#pragma once
#include <functional>
#include <utility>

#include "platform/foundation/SharedInstances.h"

/// The accessor start-up registers for a service that a lower folder declares and a later
/// folder provides (the engine asking for the record files, say). The accessor is asked on
/// every use, so it always answers the provider's current instance. Cleared by
/// SharedInstances::resetAllForTesting(). Main thread only.
template <class Interface>
class RegisteredAccessor {
public:
    RegisteredAccessor() = delete;

    /// The registered service, or nullptr when none is registered.
    static Interface* get()
    {
        const auto& registered = accessor();
        return registered ? registered() : nullptr;
    }

    static void set(std::function<Interface*()> newAccessor)
    {
        accessor() = std::move(newAccessor);
        SharedInstances::registerReset([] { accessor() = nullptr; });
    }

private:
    static std::function<Interface*()>& accessor()
    {
        static std::function<Interface*()> registered;
        return registered;
    }
};
