#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

/// Sends mouse events to a widget with explicit timestamps, so gestures that measure speed see
/// known times. Positions are in the widget's coordinates.
class MouseDriver {
public:
    explicit MouseDriver(QWidget* widget) : widget_(widget) {}

    void press(QPointF at, qint64 timeMs) { send(QEvent::MouseButtonPress, at, timeMs, Qt::LeftButton, Qt::LeftButton); }
    void move(QPointF at, qint64 timeMs) { send(QEvent::MouseMove, at, timeMs, Qt::NoButton, Qt::LeftButton); }
    void release(QPointF at, qint64 timeMs) { send(QEvent::MouseButtonRelease, at, timeMs, Qt::LeftButton, Qt::NoButton); }

private:
    void send(QEvent::Type type, QPointF at, qint64 timeMs, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, widget_->mapToGlobal(at), button, buttons, Qt::NoModifier);
        event.setTimestamp(static_cast<quint64>(timeMs));
        QApplication::sendEvent(widget_, &event);
    }

    QWidget* widget_;
};
