#pragma once
#include <QCoreApplication>

#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace AppTestSupport {

/// Ends the "process" as far as the app's state goes and starts it again on the same files: the
/// store is flushed and reopened, and every shared instance starts anew.
inline void relaunch()
{
    UserDefaults::standard().synchronize();
    QCoreApplication::sendPostedEvents();
    SharedInstances::resetAllForTesting();
    UserDefaults::resetStandardForTesting();
}

}  // namespace AppTestSupport
