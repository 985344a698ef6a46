#include "platform/views/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>

#include "platform/views/KeyboardActivation.h"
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

constexpr auto kLastInTabOrderProperty = "lastInTabOrder";

bool isPlacedLast(const QWidget* control, const QWidget* area)
{
    for (const QWidget* w = control; w && w != area; w = w->parentWidget())
        if (w->property(kLastInTabOrderProperty).toBool())
            return true;
    return false;
}

/// Orders `controls` as a reader goes through `area`: controls whose middles lie within the
/// height of a row's first control share its row and go left to right; rows go top down.
void sortInReadingOrder(QList<QWidget*>& controls, const QWidget* area)
{
    struct Placed {
        QWidget* control;
        QRect frame;
    };
    QList<Placed> placed;
    for (QWidget* control : controls)
        placed.append({control, QRect(control->mapTo(area, QPoint(0, 0)), control->size())});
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
        for (qsizetype i = rowStart; i < rowEnd; ++i)
            controls.append(placed[i].control);
        rowStart = rowEnd;
    }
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
    QList<QWidget*> last;
    for (QWidget* w : reachable)
        if (isPlacedLast(w, front))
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

// --- Keyboard activation of controls (the window's Tab order reaches them) ----------------------

namespace {

constexpr auto kFocusRingName = "keyboardFocusRing";
constexpr qreal kFocusRingRadius = 6;

/// The ring over a control with the keyboard focus; it lets every click through.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* control) : QWidget(control)
    {
        setObjectName(QString::fromLatin1(kFocusRingName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0x11, 0x11, 0x11), 4));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), kFocusRingRadius, kFocusRingRadius);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), kFocusRingRadius, kFocusRingRadius);
    }
};

bool isActivationKey(const QKeyEvent* key, bool includingSpace)
{
    if (key->isAutoRepeat() || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || (includingSpace && key->key() == Qt::Key_Space);
}

/// Watches one control: shows its ring while it has the focus and activates it on the keys.
class KeyboardActivationFilter : public QObject {
public:
    KeyboardActivationFilter(QWidget* control, std::function<void()> activate, bool spaceIsNative)
        : QObject(control), control_(control), ring_(new FocusRing(control)), activate_(std::move(activate)),
          spaceIsNative_(spaceIsNative)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != control_)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // A click shows where it landed by itself; the ring is for the keyboard's focus.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
                scrollIntoView();
                showRing(true);
            }
            break;
        case QEvent::FocusOut:
            showRing(false);
            break;
        case QEvent::Resize:
            ring_->setGeometry(control_->rect());
            break;
        case QEvent::KeyPress:
            if (isActivationKey(static_cast<QKeyEvent*>(event), !spaceIsNative_) && control_->isEnabled()) {
                activate_();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    /// A control reached by Tab inside a scrolled list comes into sight.
    void scrollIntoView()
    {
        for (QWidget* w = control_->parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(control_)) {
                area->ensureWidgetVisible(control_, 0, 0);
                return;
            }
    }

    void showRing(bool shown)
    {
        ring_->setGeometry(control_->rect());
        ring_->setVisible(shown);
        if (shown)
            ring_->raise();
    }

    QWidget* control_;
    FocusRing* ring_;
    std::function<void()> activate_;
    bool spaceIsNative_;
};

}  // namespace

namespace KeyboardActivation {

void install(QWidget* control, std::function<void()> activate)
{
    if (control->findChild<FocusRing*>(QString::fromLatin1(kFocusRingName), Qt::FindDirectChildrenOnly))
        return;  // already reachable
    control->setFocusPolicy(Qt::StrongFocus);
    new KeyboardActivationFilter(control, std::move(activate), false);
}

void installOnButton(QAbstractButton* button)
{
    if (button->findChild<FocusRing*>(QString::fromLatin1(kFocusRingName), Qt::FindDirectChildrenOnly))
        return;  // already reachable
    button->setFocusPolicy(Qt::StrongFocus);
    QPointer<QAbstractButton> guard(button);
    new KeyboardActivationFilter(button, [guard] { if (guard) guard->click(); }, true);
}

void installOnButtonsIn(QWidget* root)
{
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->focusPolicy() != Qt::NoFocus)
            installOnButton(button);
}

void placeLastInTabOrder(QWidget* area)
{
    area->setProperty(kLastInTabOrderProperty, true);
}

bool isFocusRingShown(const QWidget* control)
{
    const auto* ring = control->findChild<QWidget*>(QString::fromLatin1(kFocusRingName), Qt::FindDirectChildrenOnly);
    return ring && ring->isVisible();
}

}  // namespace KeyboardActivation
