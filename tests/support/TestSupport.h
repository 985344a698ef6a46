#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <QDebug>
#include <QString>
#include <QVariant>

#include <functional>
#include <ostream>

// Readable GoogleTest failure messages for Qt values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    QString text;
    QDebug(&text) << v;
    *os << text.toStdString();
}

namespace TestSupport {

/// Runs the event loop until `done` answers true or `timeoutMs` passes; answers `done()`.
/// The default bound is generous: the test machine may be running many builds at once, and a
/// passing test returns as soon as the event has happened.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

/// `name` in the test's own temporary folder (fresh for every test).
inline QString tempPath(const QString& name)
{
    return QDir::tempPath() + QLatin1Char('/') + name;
}

/// Runs the event loop for `ms` milliseconds, and at least once: on a busy machine the thread
/// may only run again after the time has passed, and what is already queued must still be
/// handled.
inline void spin(int ms)
{
    QDeadlineTimer deadline(ms);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    } while (!deadline.hasExpired());
}

/// Counts the queued calls delivered to the object it is installed on (each one a wake-up of
/// that object's thread when it was idle).
class QueuedCallCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

}  // namespace TestSupport
