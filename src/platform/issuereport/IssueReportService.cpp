/*
 * Keeps one process-wide local issue log plus user attributes and attachment paths, all behind one
 * mutex. Once start() installs copyToIssueLog as the Qt message handler, each console message goes
 * on to the handler installed before and is also appended through log(), which stamps the line
 * with UTC time and rotates the file. The destructor puts the earlier handler back and clears the
 * shared pointer, so later messages no longer reach a deleted service.
 */
#include "platform/issuereport/IssueReportService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include "platform/cloud/IdentifierRedaction.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

Q_LOGGING_CATEGORY(lcIssueReport, "sonarium.issuereport")

IssueReportService* sharedService = nullptr;
QtMessageHandler previousHandler = nullptr;

void copyToIssueLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    // A message raised while writing the log itself must not come back into it.
    thread_local bool copying = false;
    // Messages raised before shared() or after destruction are only forwarded, not logged.
    if (sharedService && !copying) {
        copying = true;
        sharedService->log(qFormatLogMessage(type, context, message));
        copying = false;
    }
}

}  // namespace

IssueReportService& IssueReportService::shared()
{
    // Created on first call; the reset registered with SharedInstances deletes it, running the
    // destructor.
    if (!sharedService) {
        sharedService = new IssueReportService;
        SharedInstances::registerReset([] { delete sharedService; });
    }
    return *sharedService;
}

IssueReportService::~IssueReportService()
{
    // Restores the handler only when this instance installed it.
    if (started_)
        qInstallMessageHandler(previousHandler);
    sharedService = nullptr;
}

void IssueReportService::start()
{
    {
        QMutexLocker lock(&mutex_);
        // A second start() stops here; installing twice would make previousHandler point at
        // copyToIssueLog and recurse endlessly.
        if (started_)
            return;
        started_ = true;
    }
    const QString token = UserDefaults::standard().stringForKey(QString::fromLatin1(kStartTokenKey));
    previousHandler = qInstallMessageHandler(copyToIssueLog);
    qCInfo(lcIssueReport) << "issue-report service started, token" << redactedIdentifier(token)
                          << "- reports stay in" << logFilePath();
}

void IssueReportService::logUserEvent(const QString& name)
{
    log(QStringLiteral("user event: ") + name);
}

void IssueReportService::setUserAttribute(const QString& value, const QString& key)
{
    {
        QMutexLocker lock(&mutex_);
        attributes_.insert(key, value);
    }
    // Logged after the lock is released, since log() takes the same non-recursive mutex.
    log(QStringLiteral("user attribute: %1 = %2").arg(key, value));
}

QVariantMap IssueReportService::userAttributes() const
{
    QMutexLocker lock(&mutex_);
    return attributes_;
}

void IssueReportService::addFileAttachment(const QString& path)
{
    QMutexLocker lock(&mutex_);
    if (!attachments_.contains(path))
        attachments_.append(path);
}

QStringList IssueReportService::fileAttachments() const
{
    QMutexLocker lock(&mutex_);
    return attachments_;
}

QString IssueReportService::logFilePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/IssueReport/log.txt");
}

void IssueReportService::log(const QString& line)
{
    // The line is built before locking, as "<ISO UTC time with ms> <line>\n".
    const QByteArray bytes = (QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ')
                              + line + QLatin1Char('\n')).toUtf8();
    const QString path = logFilePath();
    // The lock spans open, rotation and write, so lines from different threads never interleave
    // and only one thread can rotate.
    QMutexLocker lock(&mutex_);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // The size check skips rotation of an empty log, so a single line above the limit is written
    // into the fresh file instead of rotating again and again; at 4 MiB minus 10 bytes, a 20-byte
    // line rotates first.
    if (file.size() > 0 && file.size() + bytes.size() > kLogRotationBytes) {
        // The full log becomes the previous one (replacing the one before), and a new log starts.
        file.close();
        const QString previous = previousLogFilePath();
        // Removed first because QFile::rename does not overwrite an existing file.
        QFile::remove(previous);
        QFile::rename(path, previous);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    file.write(bytes);
}

QString IssueReportService::previousLogFilePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/IssueReport/log.1.txt");
}
