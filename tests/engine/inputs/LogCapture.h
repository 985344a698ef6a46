/*
 * Captures the messages of one Qt logging category while an instance lives. It installs a global
 * message handler that appends matching messages to a mutex-guarded list and forwards every
 * message to the handler it replaced. A single static pointer marks the active capture, and
 * destruction restores the earlier handler.
 */
#pragma once
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects the messages of one logging category while alive (one capture at a time).
class LogCapture {
public:
    explicit LogCapture(const char* category) : category_(category)
    {
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }

    QStringList lines() const
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    bool contains(const QString& line) const { return lines().contains(line); }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogCapture* capture = current();
        // Messages with no category or another category are only forwarded.
        if (capture && context.category && qstrcmp(context.category, capture->category_) == 0) {
            QMutexLocker lock(&capture->mutex_);
            capture->lines_.append(message);
        }
        if (capture && capture->previous_)
            capture->previous_(type, context, message);
    }

    const char* category_;
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
};
