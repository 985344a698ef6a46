/*
 * Launches xdg-open on a folder and reports a failure later. The QProcess has no parent and is
 * deleted with deleteLater on every ending. Both signal handlers send failures to one fail lambda,
 * which logs the reason with xdg-open's output and then calls failed.
 */
#include "platform/share/FolderOpener.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>

Q_LOGGING_CATEGORY(lcFolderOpener, "sonarium.share.folder")

void FolderOpener::open(const QString& folder, QObject* context, std::function<void()> failed)
{
    auto* opener = new QProcess();
    // The QPointer turns null once context is destroyed, so failed is skipped from then on.
    QPointer<QObject> contextRef(context);
    const auto fail = [opener, contextRef, failed, folder](const QString& why) {
        // With merged channels, readAll() returns what xdg-open printed on either stream; that
        // output is added to the warning in parentheses.
        const QString said = QString::fromLocal8Bit(opener->readAll()).trimmed();
        qCWarning(lcFolderOpener).noquote() << "No file manager opened" << folder << ":" << why
                                            << (said.isEmpty() ? QString() : QStringLiteral("(%1)").arg(said));
        opener->deleteLater();
        if (contextRef && failed)
            failed();
    };
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, fail](QProcess::ProcessError error) {
        // A program that ran and crashed also reports through finished(); only a start failure ends here.
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("xdg-open could not be started (%1)").arg(opener->errorString()));
    });
    QObject::connect(opener, &QProcess::finished, opener, [opener, fail, folder](int exitCode, QProcess::ExitStatus status) {
        // Only a normal exit with status 0 counts as opened; a crash or a nonzero status goes to
        // fail.
        if (status == QProcess::NormalExit && exitCode == 0) {
            qCInfo(lcFolderOpener).noquote() << "Opened" << folder << "in the file manager";
            opener->deleteLater();
            return;
        }
        fail(status == QProcess::NormalExit ? QStringLiteral("xdg-open exited with status %1").arg(exitCode)
                                            : QStringLiteral("xdg-open crashed"));
    });
    opener->setProcessChannelMode(QProcess::MergedChannels);  // what it says goes to the log, not the terminal
    opener->start(QStringLiteral("xdg-open"), {folder});
}
