#include "platform/views/KeyboardActivation.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QEvent>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include "platform/views/ViewTools.h"

namespace {

constexpr auto kFocusRingName = "keyboardFocusRing";
constexpr auto kEscapeCloserName = "escapeCloser";
constexpr auto kLastInTabOrderProperty = "lastInTabOrder";
constexpr auto kKeepsKeyboardInsideProperty = "keepsKeyboardInside";
constexpr qreal kFocusRingRadius = 6;

/// The ring over a control with the keyboard focus; it lets every click through. As a focus
/// frame it is no part of the control for screen readers, which read the control's children.
class FocusRing : public QFocusFrame {
public:
    explicit FocusRing(QWidget* control) : QFocusFrame(control)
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

    void showRing(bool shown)
    {
        ring_->setGeometry(control_->rect());
        ring_->setVisible(shown);
        if (shown)
            ring_->raise();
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
            if (activate_ && isActivationKey(static_cast<QKeyEvent*>(event), !spaceIsNative_) && control_->isEnabled()) {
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

    QWidget* control_;
    FocusRing* ring_;
    std::function<void()> activate_;
    bool spaceIsNative_;
};

/// What Esc does for the control it belongs to (its QObject child). Closers count in the order
/// they were marked: a list opened over a sheet is marked after the sheet's close button.
class EscapeCloser : public QObject {
public:
    EscapeCloser(QWidget* control, std::function<void()> close)
        : QObject(control), control_(control), close_(std::move(close)), order_(++marked())
    {
        setObjectName(QString::fromLatin1(kEscapeCloserName));
    }
    QWidget* control() const { return control_; }
    quint64 order() const { return order_; }
    void close() const { close_(); }

private:
    static quint64& marked()
    {
        static quint64 count = 0;
        return count;
    }

    QWidget* control_;
    std::function<void()> close_;
    quint64 order_;
};

EscapeCloser* escapeCloserOf(const QWidget* widget)
{
    return widget->findChild<EscapeCloser*>(QString::fromLatin1(kEscapeCloserName), Qt::FindDirectChildrenOnly);
}

/// A control the user sees in `area`: shown, enabled and not faded out on the way up to it.
bool isShownIn(const QWidget* control, const QWidget* area)
{
    if (!control->isVisible() || !control->isEnabled())
        return false;
    for (const QWidget* w = control; w && w != area; w = w->parentWidget())
        if (ViewTools::alpha(w) < 0.01)
            return false;
    return true;
}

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

void showRingOnFocus(QWidget* control)
{
    if (control->findChild<FocusRing*>(QString::fromLatin1(kFocusRingName), Qt::FindDirectChildrenOnly))
        return;  // already shows one
    auto* filter = new KeyboardActivationFilter(control, {}, true);
    // Installed as the focus arrives: the ring shows now unless a click brought it.
    if (control->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
        filter->showRing(true);
}

void installOnSlider(QAbstractSlider* slider)
{
    if (slider->findChild<FocusRing*>(QString::fromLatin1(kFocusRingName), Qt::FindDirectChildrenOnly))
        return;  // already reachable
    install(slider, [] {});  // the ring; Space and Return do nothing on a slider
    // A key moves the position before the value follows; listeners hear it as a drag step.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            emit slider->sliderMoved(slider->sliderPosition());
    });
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

void keepKeyboardInside(QWidget* panel)
{
    static quint64 marked = 0;
    panel->setProperty(kKeepsKeyboardInsideProperty, ++marked);
}

QWidget* keyboardAreaIn(QWidget* front)
{
    if (!front)
        return nullptr;
    // The panels are found through the focus chain rather than the tree: Qt moves the focus
    // while a screen's views are being deleted, when a walk down the tree meets deleted children.
    QWidget* area = front;
    quint64 areaOrder = 0;
    for (QWidget* w = front->nextInFocusChain(); w && w != front; w = w->nextInFocusChain())
        for (QWidget* panel = front->isAncestorOf(w) ? w->parentWidget() : nullptr; panel && panel != front;
             panel = panel->parentWidget()) {
            const quint64 order = panel->property(kKeepsKeyboardInsideProperty).toULongLong();
            if (order > areaOrder && isShownIn(panel, front)) {
                area = panel;
                areaOrder = order;
            }
        }
    return area;
}

bool isPlacedLastInTabOrder(const QWidget* control, const QWidget* area)
{
    for (const QWidget* w = control; w && w != area; w = w->parentWidget())
        if (w->property(kLastInTabOrderProperty).toBool())
            return true;
    return false;
}

bool isFocusRingShown(const QWidget* control)
{
    const auto* ring = control->findChild<QWidget*>(QString::fromLatin1(kFocusRingName), Qt::FindDirectChildrenOnly);
    return ring && ring->isVisible();
}

void closeOnEscape(QWidget* control, std::function<void()> close)
{
    delete escapeCloserOf(control);
    new EscapeCloser(control, std::move(close));
}

void closeOnEscape(QAbstractButton* closeButton)
{
    QPointer<QAbstractButton> guard(closeButton);
    closeOnEscape(closeButton, [guard] { if (guard) guard->click(); });
}

bool closeTopmostIn(QWidget* area)
{
    if (!area)
        return false;
    EscapeCloser* closer = nullptr;
    for (EscapeCloser* candidate : area->findChildren<EscapeCloser*>(QString::fromLatin1(kEscapeCloserName)))
        if (isShownIn(candidate->control(), area) && (!closer || candidate->order() > closer->order()))
            closer = candidate;
    if (!closer)
        return false;
    closer->close();
    return true;
}

}  // namespace KeyboardActivation
