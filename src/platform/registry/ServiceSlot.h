#pragma once
#include <memory>

#include "platform/foundation/SharedInstances.h"

/// Holds the one registered implementation of a service interface that a later subsystem
/// provides. Start-up registers the implementation (or a stand-in) with set(); the first use
/// without a registration creates the given fallback, so a shared service always exists once
/// asked for. The slot is cleared by SharedInstances::resetAllForTesting().
/// Main thread only.
template <class Interface>
class ServiceSlot {
public:
    static void set(std::shared_ptr<Interface> service)
    {
        slot() = std::move(service);
        SharedInstances::registerReset([] { slot().reset(); });
    }

    template <class Fallback>
    static Interface& getOr()
    {
        if (!slot())
            set(std::make_shared<Fallback>());
        return *slot();
    }

private:
    static std::shared_ptr<Interface>& slot()
    {
        static std::shared_ptr<Interface> service;
        return service;
    }
};
