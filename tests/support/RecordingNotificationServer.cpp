/*
 * Runs recording-notification-server.py as a child process and talks to it in lines: its standard
 * output carries one JSON event per line (ready, error, notify), which readEvents() turns into
 * registered_, error_ and shown_, and invokeAction() writes one JSON command line to its standard
 * input. The constructor blocks until the child reports ready, reports an error or exits.
 */
#include "support/RecordingNotificationServer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "support/TestSupport.h"

RecordingNotificationServer::RecordingNotificationServer(Markup markup)
{
    // Connected before start() so no early output is missed.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readEvents(); });
    QStringList arguments;
    if (markup == Markup::ReadsBodyMarkup)
        arguments << QStringLiteral("--body-markup");
    process_.start(QStringLiteral(SONARIUM_SOURCE_DIR "/tests/support/recording-notification-server.py"), arguments);
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("cannot start the recording notification server: %1").arg(process_.errorString());
        return;
    }
    // Waits up to 30 s; readEvents() sets the flags as output arrives.
    TestSupport::waitUntil([this] { return registered_ || !error_.isEmpty() || process_.state() == QProcess::NotRunning; }, 30000);
    // When the child exited or timed out without saying why, its standard error becomes the
    // reason.
    if (!registered_ && error_.isEmpty())
        error_ = QStringLiteral("the recording notification server did not start: %1")
                     .arg(QString::fromLocal8Bit(process_.readAllStandardError()));
}

RecordingNotificationServer::~RecordingNotificationServer()
{
    // Closes its standard input and waits 5 s for it to end before killing it.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void RecordingNotificationServer::invokeAction(quint32 id, const QString& actionKey)
{
    // Id 7 with "default" goes out as {"action":"default","invoke":7} plus a newline.
    const QJsonObject command{{QStringLiteral("invoke"), qint64(id)}, {QStringLiteral("action"), actionKey}};
    process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
}

void RecordingNotificationServer::readEvents()
{
    pending_ += process_.readAllStandardOutput();
    int end;
    // Output may arrive split mid-line, so only complete lines are parsed and the rest waits in
    // pending_; a line that is not a JSON object or names an unknown event is dropped.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QJsonObject event = QJsonDocument::fromJson(pending_.left(end)).object();
        pending_.remove(0, end + 1);
        const QString kind = event.value(QStringLiteral("event")).toString();
        if (kind == QLatin1String("ready")) {
            registered_ = true;
        } else if (kind == QLatin1String("error")) {
            error_ = event.value(QStringLiteral("message")).toString();
        } else if (kind == QLatin1String("notify")) {
            Shown shown;
            shown.id = quint32(event.value(QStringLiteral("id")).toInteger());
            shown.appName = event.value(QStringLiteral("app_name")).toString();
            shown.summary = event.value(QStringLiteral("summary")).toString();
            shown.body = event.value(QStringLiteral("body")).toString();
            shown.actions = event.value(QStringLiteral("actions")).toVariant().toStringList();
            shown.hints = event.value(QStringLiteral("hints")).toObject().toVariantMap();
            shown_.append(shown);
        }
    }
}
