#pragma once
// Collects every message logged (from any thread) while it lives, for tests that check what
// was logged. One at a time; main thread creates and destroys it.
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

namespace TestSupport {

class LogCapture {
public:
    LogCapture()
    {
        current() = this;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            LogCapture* capture = current();
            QMutexLocker locker(&capture->mutex_);
            capture->messages_.append(message);
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// True when a message containing `text` was logged.
    bool contains(const QString& text) const
    {
        QMutexLocker locker(&mutex_);
        return std::any_of(messages_.begin(), messages_.end(), [&](const QString& m) { return m.contains(text); });
    }
    QStringList messages() const
    {
        QMutexLocker locker(&mutex_);
        return messages_;
    }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    mutable QMutex mutex_;
    QStringList messages_;
    QtMessageHandler previous_ = nullptr;
};

}  // namespace TestSupport
