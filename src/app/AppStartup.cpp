/*
 * Registers the app's shared services, popup interface files and the meter, onboarding and content
 * scenes, then builds a window sized to the device's main screen and hands it to the app delegate.
 */
#include "app/AppStartup.h"

#include "app/DeviceProfile.h"
#include "app/snmAppDelegate.h"
#include "content/ContentScenes.h"
#include "engine/MeasuringStartup.h"
#include "meter/MeterScenes.h"
#include "onboarding/OnboardingScenes.h"
#include "platform/views/Window.h"
#include "ui/PopupTableTapAnywhereView.h"
#include "ui/PopupTableView.h"

void AppStartup::registerComponents()
{
    MeasuringStartup::registerSharedServices();
    PopupTableView::registerInterfaceFiles();
    MeterScenes::registerScenes();
    OnboardingScenes::registerScenes();
    ContentScenes::registerScenes();
}

Window* AppStartup::launch()
{
    // Registration runs before the delegate sees the window.
    registerComponents();
    auto* window = new Window();
    window->resize(DeviceProfile::current().mainScreenBounds().toSize());
    snmAppDelegate::sharedDelegate().didFinishLaunching(window);
    return window;
}
