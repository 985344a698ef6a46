#pragma once
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantMap>

/// Stand-in of the issue-report service: a local log that receives the application's console
/// lines, user events and user attributes, and the list of files that would accompany a report.
/// The log is "IssueReport/log.txt" in the app's data folder. It is rotated: a line that would
/// take it past kLogRotationBytes first moves it to "log.1.txt" (replacing the one before), so
/// the two together never hold much more than twice that, however chatty the process gets.
///
/// Thread: any thread (one lock guards the log and the lists); start() on the main thread.
class IssueReportService {
public:
    /// The stored setting holding the service's start token.
    static constexpr auto kStartTokenKey = "IssueReportStartToken";
    /// Size at which the log is rotated.
    static constexpr qint64 kLogRotationBytes = 4 * 1024 * 1024;

    static IssueReportService& shared();

    /// Starts copying console output into the log. The start token comes from the setting
    /// kStartTokenKey and is logged only in shortened form; without one the service still
    /// keeps its local log.
    void start();

    void logUserEvent(const QString& name);
    void setUserAttribute(const QString& value, const QString& key);
    QVariantMap userAttributes() const;
    /// Adds a file to every future report (a file already listed is not added twice).
    void addFileAttachment(const QString& path);
    QStringList fileAttachments() const;
    /// Appends one line to the log.
    void log(const QString& line);

    QString logFilePath() const;
    /// The log before the last rotation.
    QString previousLogFilePath() const;

    ~IssueReportService();

private:
    IssueReportService() = default;

    mutable QMutex mutex_;
    bool started_ = false;
    QVariantMap attributes_;
    QStringList attachments_;
};
