/*
 * Keeps the main screen's registered class operations in one process-wide optional.
 * registerMainScreenClass replaces it. Both entry points forward to the stored std::function and
 * return null, with a critical log, when nothing is registered or that function is empty.
 */
#include "shell/MainViewControllerWrapper.h"

#include <QLoggingCategory>

#include "platform/views/ProcessWide.h"

Q_LOGGING_CATEGORY(lcMainWrapper, "sonarium.app.mainwrapper")

namespace {

std::optional<MainViewControllerWrapper::MainScreenClass>& registeredClass()
{
    static ProcessWide<std::optional<MainViewControllerWrapper::MainScreenClass>> mainScreenClass;
    return mainScreenClass.get();
}

}  // namespace

void MainViewControllerWrapper::registerMainScreenClass(MainScreenClass mainScreenClass)
{
    // A later registration replaces the earlier one, and a struct with empty functions makes the
    // calls fail as if unregistered.
    registeredClass() = std::move(mainScreenClass);
}

ViewController* MainViewControllerWrapper::startMainViewControllerAnimated(bool animated,
                                                                           std::shared_ptr<TransitioningDelegate> delegate)
{
    const auto& mainScreenClass = registeredClass();
    // Both the optional and the particular function are tested, since a registration may fill only
    // one of them.
    if (!mainScreenClass || !mainScreenClass->start) {
        qCCritical(lcMainWrapper) << "No class snmMainViewController is registered; the main screen cannot start";
        return nullptr;
    }
    // The delegate is moved on, so the caller's shared_ptr ownership passes to the registered
    // start.
    return mainScreenClass->start(animated, std::move(delegate));
}

ViewController* MainViewControllerWrapper::mainViewControllerWithPanTarget(QObject* panTarget, ViewController* container)
{
    const auto& mainScreenClass = registeredClass();
    if (!mainScreenClass || !mainScreenClass->initWithPanTarget) {
        qCCritical(lcMainWrapper) << "No class snmMainViewController is registered; no main screen made";
        return nullptr;
    }
    return mainScreenClass->initWithPanTarget(panTarget, container);
}
