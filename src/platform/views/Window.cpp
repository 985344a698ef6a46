#include "platform/views/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>

#include "platform/views/KeyboardActivation.h"
#include "platform/views/ViewController.h"
#include "platform/views/ViewTools.h"

namespace {

bool isEditableText(const QWidget* control)
{
    if (qobject_cast<const QLineEdit*>(control))
        return true;
    const auto* text = qobject_cast<const QTextEdit*>(control);
    return text && !text->isReadOnly();
}

QPointer<Window>& keyWindowPointer()
{
    static QPointer<Window> key;
    return key;
}

}  // namespace

Window::Window(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    // Wherever the focus lands in the window (by Tab, or where Qt puts it as the window turns
    // active), it shows where it is, also on a control no screen made keyboard-ready, such as
    // a scroll area; a text field shows its cursor instead.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this && now->window() == this && !isEditableText(now))
            KeyboardActivation::showRingOnFocus(now);
    });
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

/// The outermost scrolled list between `control` and `container`, or none.
QScrollArea* outermostListBetween(const QWidget* control, const QWidget* container)
{
    QScrollArea* outermost = nullptr;
    for (QWidget* w = control->parentWidget(); w && w != container; w = w->parentWidget())
        if (auto* list = qobject_cast<QScrollArea*>(w); list && list->widget() && list->widget()->isAncestorOf(control))
            outermost = list;
    return outermost;
}

/// Whether the user sees `control` in `area` where a click would reach it: inside the area and
/// not under another view (a screen shown over it, a panel in front). A row of a scrolled list
/// counts where it shows in the list; one scrolled out of it counts where its list stands, as
/// Tab scrolls it into sight. (Judged row by row, a hint that covers the lower rows leaves the
/// rows above it reachable.)
bool isInSight(const QWidget* control, QWidget* area)
{
    if (control->width() <= 0 || control->height() <= 0)
        return false;  // folded to nothing, as a list row a setting hides
    const QWidget* shown = control;
    QRect visible(control->mapTo(area, QPoint(0, 0)), control->size());
    if (const QScrollArea* list = outermostListBetween(control, area)) {
        const QWidget* viewport = list->viewport();
        const QRect inList = QRect(control->mapTo(viewport, QPoint(0, 0)), control->size()).intersected(viewport->rect());
        shown = inList.isEmpty() ? static_cast<const QWidget*>(list) : control;
        visible = inList.isEmpty() ? QRect(list->mapTo(area, QPoint(0, 0)), list->size())
                                   : QRect(viewport->mapTo(area, inList.topLeft()), inList.size());
    }
    visible = visible.intersected(area->rect());
    if (visible.isEmpty())
        return false;  // outside the window, as a page scrolled away
    // What a click in the middle of it reaches: it, something inside it, or (where it lets the
    // mouse through there) a view around it; anything else lies over it.
    const QWidget* hit = area->childAt(visible.center());
    return !hit || hit == shown || shown->isAncestorOf(hit) || hit->isAncestorOf(shown);
}

/// Orders `controls` as a reader goes through `container`: items whose middles lie within the
/// height of a row's first item share its row and go left to right; rows go top down. A
/// scrolled list counts as one item where it stands, its rows in the order of its content, so
/// the order stays the same however far the list is scrolled (Tab scrolls it).
void sortInReadingOrder(QList<QWidget*>& controls, const QWidget* container)
{
    struct Placed {
        QRect frame;
        QList<QWidget*> controls;  // one control, or the controls inside `list`
        QScrollArea* list = nullptr;
    };
    QList<Placed> placed;
    for (QWidget* control : controls) {
        QScrollArea* list = outermostListBetween(control, container);
        const auto inSameList = [list](const Placed& item) { return list && item.list == list; };
        if (auto it = std::find_if(placed.begin(), placed.end(), inSameList); it != placed.end()) {
            it->controls.append(control);
            continue;
        }
        const QWidget* shown = list ? static_cast<const QWidget*>(list) : control;
        placed.append({QRect(shown->mapTo(container, QPoint(0, 0)), shown->size()), {control}, list});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.frame.center().y() < b.frame.center().y(); });
    controls.clear();
    for (qsizetype rowStart = 0; rowStart < placed.size();) {
        const QRect& first = placed[rowStart].frame;
        qsizetype rowEnd = rowStart + 1;
        while (rowEnd < placed.size() && placed[rowEnd].frame.center().y() <= first.bottom())
            ++rowEnd;
        std::stable_sort(placed.begin() + rowStart, placed.begin() + rowEnd,
                         [](const Placed& a, const Placed& b) { return a.frame.center().x() < b.frame.center().x(); });
        for (qsizetype i = rowStart; i < rowEnd; ++i) {
            if (placed[i].list)
                sortInReadingOrder(placed[i].controls, placed[i].list->widget());
            controls.append(placed[i].controls);
        }
        rowStart = rowEnd;
    }
}

}  // namespace

bool Window::focusNextPrevChild(bool next)
{
    QWidget* front = KeyboardActivation::keyboardAreaIn(frontArea());
    if (!front)
        return QWidget::focusNextPrevChild(next);
    QList<QWidget*> reachable;
    for (QWidget* w = front->nextInFocusChain(); w && w != front; w = w->nextInFocusChain()) {
        if (reachable.contains(w))
            break;
        if (front->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !isFadedOut(w, front) && isInSight(w, front))
            reachable.append(w);
    }
    if (reachable.isEmpty())
        return true;  // nothing to reach in front; the focus stays off the covered screens
    QList<QWidget*> last;
    for (QWidget* w : reachable)
        if (KeyboardActivation::isPlacedLastInTabOrder(w, front))
            last.append(w);
    reachable.removeIf([&](QWidget* w) { return last.contains(w); });
    sortInReadingOrder(reachable, front);
    sortInReadingOrder(last, front);
    reachable.append(last);
    const int at = int(reachable.indexOf(focusWidget()));
    const int count = int(reachable.size());
    const int target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    reachable[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Window::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && KeyboardActivation::closeTopmostIn(KeyboardActivation::keyboardAreaIn(frontArea())))
        return;
    QWidget::keyPressEvent(event);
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
