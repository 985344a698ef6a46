/*
 * Starts one QProcess running xdg-open for each address and counts the runs that have not ended.
 * Whichever of finished() or a failed start comes first runs the shared finish lambda, which
 * lowers the count, schedules the process object for deletion and reports the outcome. The caller
 * never waits: open() returns as soon as the process has been asked to start.
 */
#include "platform/views/DesktopBrowser.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>

Q_LOGGING_CATEGORY(lcDesktopBrowser, "sonarium.views.browser")

namespace {
int& runningOpeners()
{
    static int count = 0;
    return count;
}
}  // namespace

void DesktopBrowser::open(const QUrl& url, QObject* context, std::function<void(bool opened)> opened)
{
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({url.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    ++runningOpeners();
    // The guard lets finish skip the callback once context is destroyed, while the count and the
    // deletion still happen.
    const QPointer<QObject> guard(context);
    const auto finish = [opener, guard, opened](bool tookIt) {
        --runningOpeners();
        opener->deleteLater();
        if (guard && opened)
            opened(tookIt);
    };
    QObject::connect(opener, &QProcess::finished, opener, [url, finish](int exitCode, QProcess::ExitStatus status) {
        const bool tookIt = status == QProcess::NormalExit && exitCode == 0;
        if (!tookIt)
            qCWarning(lcDesktopBrowser) << "xdg-open did not open" << url.toDisplayString() << "exit status" << exitCode;
        finish(tookIt);
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, url, finish](QProcess::ProcessError error) {
        // Qt sends no finished() after a failed start, so only that error calls finish here;
        // reacting to other errors as well would run finish twice and lower the count twice.
        if (error != QProcess::FailedToStart)
            return;  // a crash ends in finished() as well
        qCWarning(lcDesktopBrowser) << "xdg-open could not start for" << url.toDisplayString() << ":" << opener->errorString();
        finish(false);
    });
    opener->start();
}

int DesktopBrowser::openersRunning()
{
    return runningOpeners();
}
