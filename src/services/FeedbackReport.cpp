/*
 * Builds a feedback text from fixed header lines, the user's trimmed message and the tail of the
 * log, and saves it as a timestamped file under the documents folder. compose() only builds the
 * text. write() names the file after the current local time and returns its path.
 */
#include "services/FeedbackReport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QSysInfo>

#include "services/AppVersionService.h"
#include "platform/foundation/FileSystem.h"
#include "platform/issuereport/IssueReportService.h"

Q_LOGGING_CATEGORY(lcFeedbackReport, "sonarium.feedback")

namespace {

QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // A file that cannot be opened gives no lines. Blank lines are dropped, so they do not count
    // toward the limit.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

/// The last kLogLines lines of the log, older ones first.
QStringList logTail()
{
    const IssueReportService& log = IssueReportService::shared();
    QStringList lines = linesOf(log.logFilePath());
    if (lines.size() < FeedbackReport::kLogLines)
        lines = linesOf(log.previousLogFilePath()) + lines;
    return lines.mid(std::max<qsizetype>(0, lines.size() - FeedbackReport::kLogLines));
}

}  // namespace

QString FeedbackReport::compose(const QString& message)
{
    const AppVersionService& version = AppVersionService::sharedInstance();
    QStringList text{
        QStringLiteral("Sonarium feedback"),
        QStringLiteral("Version: %1 (build %2)").arg(version.currentVersionNumber(), version.currentBuildNumber()),
        QStringLiteral("System: %1, Qt %2").arg(QSysInfo::prettyProductName(), QString::fromLatin1(qVersion())),
        QStringLiteral("Written: %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate)),
        QString(),
        QStringLiteral("Message:"),
        message.trimmed(),
        QString(),
        QStringLiteral("Log (last lines):"),
    };
    text += logTail();
    // Each empty string in the list becomes a blank line between sections, and the text ends with
    // a newline.
    return text.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString FeedbackReport::write(const QString& message)
{
    const QString name = QStringLiteral("Sonarium feedback %1.txt")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
    const QString path = QDir(FileSystem::documentsDirectory()).filePath(QStringLiteral("Feedback/") + name);
    // On failure the caller gets an empty path.
    if (!FileSystem::writeFileAtomically(path, compose(message).toUtf8())) {
        qCCritical(lcFeedbackReport) << "Feedback could not be saved to" << path;
        return {};
    }
    qCInfo(lcFeedbackReport) << "Feedback saved to" << path;
    return path;
}
