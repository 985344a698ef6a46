// The issue-report stand-in: its local log, user events and attributes, attachments, and the
// copy of console output once started.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "platform/foundation/UserDefaults.h"
#include "platform/issuereport/IssueReportService.h"
#include "support/TestSupport.h"

namespace {

// Reads the current log file whole. A file that cannot be opened gives an empty string, which then
// fails the contains checks.
QString logText()
{
    QFile file(IssueReportService::shared().logFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(IssueReportService, UserEventsAndAttributesGoToTheLocalLog)
{
    IssueReportService& service = IssueReportService::shared();
    service.logUserEvent(QStringLiteral("InstabugNPSSurveyDidShow"));
    // The value comes first and the attribute name second, and the log line shows them as name =
    // value.
    service.setUserAttribute(QStringLiteral("true"), QStringLiteral("Logic Without Crash"));
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("user event: InstabugNPSSurveyDidShow")));
    EXPECT_TRUE(log.contains(QStringLiteral("user attribute: Logic Without Crash = true")));
    EXPECT_EQ(service.userAttributes().value(QStringLiteral("Logic Without Crash")).toString(), QStringLiteral("true"));
}

TEST(IssueReportService, TheLogIsRotatedSoItsSizeStaysCapped)
{
    IssueReportService& service = IssueReportService::shared();
    const QString line(1000, QLatin1Char('x'));
    // Enough 1000-character lines to fill three times the rotation size, so at least one rotation
    // must happen.
    const int lines = int(3 * IssueReportService::kLogRotationBytes / line.size());
    for (int i = 0; i < lines; ++i)
        service.log(line);
    service.log(QStringLiteral("the newest line"));
    const QFileInfo current(service.logFilePath());
    const QFileInfo previous(service.previousLogFilePath());
    ASSERT_TRUE(previous.exists()) << "a full log moves aside";
    // Both the current log and the one moved aside stay at or under the cap.
    EXPECT_LE(current.size(), IssueReportService::kLogRotationBytes);
    EXPECT_LE(previous.size(), IssueReportService::kLogRotationBytes);
    // A previous log over half the cap shows that it moved aside on filling up, not after every
    // few lines.
    EXPECT_GT(previous.size(), IssueReportService::kLogRotationBytes / 2) << "rotated only when full";
    EXPECT_TRUE(logText().contains(QStringLiteral("the newest line")));
}

TEST(IssueReportService, AnAttachmentIsListedOnce)
{
    IssueReportService& service = IssueReportService::shared();
    const QString attachment = TestSupport::tempPath(QStringLiteral("userProperties.plist"));
    service.addFileAttachment(attachment);
    // The second add of the same path changes nothing.
    service.addFileAttachment(attachment);
    EXPECT_EQ(service.fileAttachments(), QStringList{attachment});
}

TEST(IssueReportService, OnceStartedConsoleLinesAreCopiedAndTheTokenIsNotLoggedInFull)
{
    const QString token = QStringLiteral("0123456789abcdef0123456789abcdef");
    // Stored under the start key before start, so that start finds it.
    UserDefaults::standard().setString(token, QString::fromLatin1(IssueReportService::kStartTokenKey));
    // Written before start, so this line must not be copied into the log.
    qWarning() << "before start";
    IssueReportService::shared().start();
    qWarning() << "after start";
    const QString log = logText();
    EXPECT_FALSE(log.contains(QStringLiteral("before start")));
    EXPECT_TRUE(log.contains(QStringLiteral("after start")));
    EXPECT_TRUE(log.contains(QStringLiteral("issue-report service started")));
    // The token in full must not appear anywhere in the log text.
    EXPECT_FALSE(log.contains(token)) << log.toStdString();
}
