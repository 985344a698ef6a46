#pragma once
#include <functional>
#include <memory>

class QObject;
class TransitioningDelegate;
class ViewController;

/// Lets code that cannot name the main screen's class (the splash screen, the legacy root)
/// start it: the main screen registers its class operations here at start-up under its class
/// name, "snmMainViewController". Main thread only.
class MainViewControllerWrapper {
public:
    /// The main screen's class operations.
    struct MainScreenClass {
        /// startMainViewControllerAnimated:transitioningDelegate: — builds the main screen,
        /// puts it in front and answers it.
        std::function<ViewController*(bool animated, std::shared_ptr<TransitioningDelegate> delegate)> start;
        /// initWithPanTarget: — a main screen without interface file, remembering `panTarget`,
        /// whose `mc` is `container`.
        std::function<ViewController*(QObject* panTarget, ViewController* container)> initWithPanTarget;
    };

    MainViewControllerWrapper() = delete;

    static void registerMainScreenClass(MainScreenClass mainScreenClass);
    /// Sends `start` to the registered main screen class and answers its answer; none (logged)
    /// while no class is registered.
    static ViewController* startMainViewControllerAnimated(bool animated, std::shared_ptr<TransitioningDelegate> delegate);
    /// The registered class's initWithPanTarget:, or none (logged).
    static ViewController* mainViewControllerWithPanTarget(QObject* panTarget, ViewController* container);
};
