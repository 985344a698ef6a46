#include "platform/views/TransitionInputGuard.h"

#include <QApplication>
#include <QEvent>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

}  // namespace

TransitionInputGuard::TransitionInputGuard(QWidget* window) : window_(window)
{
    // Installed last, so it sees the events before the gesture recognisers' filter does.
    qApp->installEventFilter(this);
}

TransitionInputGuard::~TransitionInputGuard()
{
    qApp->removeEventFilter(this);
}

bool TransitionInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!window_ || !isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    return static_cast<QWidget*>(watched)->window() == window_;
}
