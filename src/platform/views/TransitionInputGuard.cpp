#include "platform/views/TransitionInputGuard.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcViewController)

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

TransitionInputGuard::TransitionInputGuard(QWidget* window, QString transition, std::chrono::milliseconds duration)
    : window_(window), transition_(std::move(transition))
{
    // Installed last, so it sees the events before the gesture recognisers' filter does.
    qApp->installEventFilter(this);
    limit_.setSingleShot(true);
    limit_.setTimerType(Qt::CoarseTimer);
    connect(&limit_, &QTimer::timeout, this, [this] {
        qCWarning(lcViewController).nospace() << "The transition " << transition_ << " has not ended "
                                              << overrunAllowance.count()
                                              << " ms past its duration; the window takes input again";
        giveInputBack();
    });
    limit_.start(duration + overrunAllowance);
}

TransitionInputGuard::~TransitionInputGuard()
{
    giveInputBack();
}

void TransitionInputGuard::giveInputBack()
{
    if (!holding_)
        return;
    holding_ = false;
    limit_.stop();
    qApp->removeEventFilter(this);
}

bool TransitionInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!holding_ || !window_ || !isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    return static_cast<QWidget*>(watched)->window() == window_;
}
