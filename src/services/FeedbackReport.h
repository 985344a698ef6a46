#pragma once
#include <QString>

/// The desktop's feedback: a plain text file the user can read and send as they like, made of
/// their message, the app's version and build, the system, and the last lines of the app's
/// log (IssueReportService). Files go to "<Documents>/Feedback/Sonarium feedback
/// <yyyy-MM-dd HH-mm-ss>.txt", written atomically and private to the user.
/// Main thread only (reads the version service).
namespace FeedbackReport {

/// Log lines a report carries at most (from the current log, and the one before its last
/// rotation when the current one is short).
inline constexpr int kLogLines = 200;

/// The report's text for `message`.
QString compose(const QString& message);
/// Writes the report for `message`; answers its path, or nothing (with a logged error) when it
/// could not be written.
QString write(const QString& message);

}  // namespace FeedbackReport
