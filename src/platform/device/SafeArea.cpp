/*
 * Reads the key window's safe-area margins and converts them from integer QMargins to the double
 * points of SafeAreaInsets; each single-side getter reads them afresh.
 */
#include "platform/device/SafeArea.h"

#include "platform/views/Window.h"

namespace SafeArea {

SafeAreaInsets keyWindowInsets()
{
    const Window* window = Window::keyWindow();
    if (!window)
        return {};
    const QMargins insets = window->safeAreaInsets();
    return {double(insets.top()), double(insets.left()), double(insets.bottom()), double(insets.right())};
}

double top()
{
    return keyWindowInsets().top;
}

double bottom()
{
    return keyWindowInsets().bottom;
}

double leading()
{
    return keyWindowInsets().left;
}

double trailing()
{
    return keyWindowInsets().right;
}

}  // namespace SafeArea
