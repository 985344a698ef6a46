/*
 * Makes widgets usable from the keyboard. A filter object, parented to the control, shows a ring
 * while the control has keyboard focus and runs an activation callback on Return or Enter. Plain
 * controls also take Space; buttons, which handle Space themselves, do not. The ring is a child of
 * the control named kFocusRingName, and that name is how installOnButton detects an earlier
 * install and how isFocusRingShown finds it. Because the filter and the ring are children of the
 * control, they are destroyed with it.
 */
#include "ui/KeyboardActivation.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// installOnButton and isFocusRingShown find the ring among the control's direct children by this
// name.
constexpr auto kFocusRingName = "keyboardFocusRing";
constexpr qreal kFocusRingRadius = 6;

/// The ring over a control with the keyboard focus; it lets every click through.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* control) : QWidget(control)
    {
        setObjectName(QString::fromLatin1(kFocusRingName));
        // Because the ring ignores mouse events, raising it above the control does not swallow
        // clicks.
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
        // The dark 4-point pen centred 2 points in covers 0 to 4 points. The white 2-point pen
        // centred 4 points in covers 3 to 5, overlapping the dark band's inner edge.
        painter.setPen(QPen(QColor(0x11, 0x11, 0x11), 4));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), kFocusRingRadius, kFocusRingRadius);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), kFocusRingRadius, kFocusRingRadius);
    }
};

bool isActivationKey(const QKeyEvent* key, bool includingSpace)
{
    // Auto-repeats are ignored, so holding the key activates once. Any modifier other than the
    // keypad flag, which numpad Enter carries, rejects the key.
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
            showRing(static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason);
            break;
        case QEvent::FocusOut:
            showRing(false);
            break;
        case QEvent::Resize:
            ring_->setGeometry(control_->rect());
            break;
        case QEvent::KeyPress:
            // Returning true consumes the key, so the control does not also handle it. A disabled
            // control lets the key pass through.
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
    void showRing(bool shown)
    {
        // The geometry is set on every show, because a control sized before the install sends no
        // Resize that would size the ring.
        ring_->setGeometry(control_->rect());
        ring_->setVisible(shown);
        // Raising keeps the ring above children added to the control after it.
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
    // StrongFocus lets the control take focus from both Tab and clicks.
    control->setFocusPolicy(Qt::StrongFocus);
    new KeyboardActivationFilter(control, std::move(activate), false);
}

void installOnButton(QAbstractButton* button)
{
    // The ring's presence marks an earlier install, so calling this twice adds no second filter.
    if (button->findChild<FocusRing*>(QString::fromLatin1(kFocusRingName), Qt::FindDirectChildrenOnly))
        return;  // already reachable
    button->setFocusPolicy(Qt::StrongFocus);
    QPointer<QAbstractButton> guard(button);
    // The callback clicks only while the QPointer still points at the button.
    new KeyboardActivationFilter(button, [guard] { if (guard) guard->click(); }, true);
}

void installOnButtonsIn(QWidget* root)
{
    // findChildren searches the whole subtree. Buttons with NoFocus are skipped, and
    // installOnButton skips any already set up.
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->focusPolicy() != Qt::NoFocus)
            installOnButton(button);
}

bool isFocusRingShown(const QWidget* control)
{
    const auto* ring = control->findChild<QWidget*>(QString::fromLatin1(kFocusRingName), Qt::FindDirectChildrenOnly);
    // A control that never had an install has no ring and answers false.
    return ring && ring->isVisible();
}

}  // namespace KeyboardActivation
