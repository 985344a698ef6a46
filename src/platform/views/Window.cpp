#include "platform/views/Window.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/views/ViewController.h"
#include "platform/views/ViewTools.h"

namespace {

QPointer<Window>& keyWindowPointer()
{
    static QPointer<Window> key;
    return key;
}

}  // namespace

Window::Window(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
}

Window::~Window()
{
    // The root screen leaves first so its view is not destroyed under it.
    if (root_ && root_->parent() == this)
        delete root_.data();
}

Window* Window::keyWindow()
{
    return keyWindowPointer();
}

void Window::makeKeyWindow()
{
    keyWindowPointer() = this;
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    show();
    if (root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

ViewController* Window::rootViewController() const
{
    return root_;
}

void Window::setRootViewController(ViewController* controller)
{
    if (root_ == controller)
        return;
    ViewController* old = root_;
    root_ = controller;
    const bool onScreen = isVisible();
    if (old) {
        if (onScreen)
            old->beginAppearanceTransition(false, false);
        if (old->view_)
            old->view_->setParent(nullptr);
        if (onScreen)
            old->endAppearanceTransition();
        old->releaseAdoption();
    }
    if (!controller)
        return;
    controller->adoptIfOrphan(this);
    QWidget* view = controller->view();
    view->setParent(this);
    view->setGeometry(rect());
    view->lower();
    view->show();
    if (onScreen) {
        controller->beginAppearanceTransition(true, false);
        controller->endAppearanceTransition();
    }
    setNeedsStatusBarAppearanceUpdate();
}

void Window::setSafeAreaInsets(const QMargins& insets)
{
    if (safeAreaInsets_ == insets)
        return;
    safeAreaInsets_ = insets;
    // Screens read the insets when they lay out: ask the root view to lay out again.
    if (root_ && root_->view_)
        QCoreApplication::postEvent(root_->view_, new QEvent(QEvent::LayoutRequest));
}

void Window::setOverrideUserInterfaceStyle(UserInterfaceStyle style)
{
    interfaceStyle_ = style;
}

ViewController* Window::frontViewController() const
{
    ViewController* front = root_;
    while (front && front->presentedViewController())
        front = front->presentedViewController();
    return front;
}

void Window::setNeedsStatusBarAppearanceUpdate()
{
    ViewController* front = frontViewController();
    statusBarStyle_ = front ? front->preferredStatusBarStyle() : 0;
}

int Window::supportedInterfaceOrientations() const
{
    const ViewController* front = frontViewController();
    return front ? front->supportedInterfaceOrientations() : int(InterfaceOrientationMask::AllButUpsideDown);
}

void Window::addPresentationContainer(QWidget* container)
{
    containers_.removeAll(nullptr);
    containers_.append(container);
}

QWidget* Window::frontArea() const
{
    for (auto it = containers_.crbegin(); it != containers_.crend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    return root_ && root_->view_ && root_->view_->parentWidget() == this ? root_->view_.data() : nullptr;
}

void Window::keepFocusInFront()
{
    QWidget* front = frontArea();
    QWidget* focused = focusWidget();
    if (front && focused && focused != front && !front->isAncestorOf(focused))
        focused->clearFocus();
}

namespace {

// A control faded out (alpha below 0.01 on it or on a view around it) is not there for the user.
bool isFadedOut(const QWidget* control, const QWidget* area)
{
    for (const QWidget* w = control; w && w != area; w = w->parentWidget())
        if (ViewTools::alpha(w) < 0.01)
            return true;
    return false;
}

}  // namespace

bool Window::focusNextPrevChild(bool next)
{
    QWidget* front = frontArea();
    if (!front)
        return QWidget::focusNextPrevChild(next);
    QList<QWidget*> reachable;
    for (QWidget* w = front->nextInFocusChain(); w && w != front; w = w->nextInFocusChain()) {
        if (reachable.contains(w))
            break;
        if (front->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !isFadedOut(w, front))
            reachable.append(w);
    }
    if (reachable.isEmpty())
        return true;  // nothing to reach in front; the focus stays off the covered screens
    const int at = int(reachable.indexOf(focusWidget()));
    const int count = int(reachable.size());
    const int target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    reachable[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (root_ && root_->view_ && root_->view_->parentWidget() == this)
        root_->view_->setGeometry(rect());
    containers_.removeAll(nullptr);
    for (const auto& container : containers_)
        container->setGeometry(rect());
}

void Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!keyWindowPointer())
        makeKeyWindow();
}
