#include "support/PrivateSessionBus.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>

namespace {

// A session bus that anyone of this user may use, without service files: nothing is
// auto-started, so a test sees only the services it runs itself.
constexpr auto kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

QString startDaemon()
{
    const QString daemonPath = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemonPath.isEmpty())
        return QStringLiteral("dbus-daemon is not installed (Debian package dbus)");
    // A private folder outside the per-test HOME and TMPDIR, which are removed after each test;
    // removed when the program ends.
    static const QTemporaryDir busDir(QStringLiteral("/tmp/sonarium-bus-XXXXXX"));
    if (!busDir.isValid())
        return QStringLiteral("cannot make a folder for the bus: %1").arg(busDir.errorString());
    const QString folder = busDir.path();
    const QString configPath = folder + QStringLiteral("/session.conf");
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(QString::fromLatin1(kBusConfig).arg(folder).toUtf8()) < 0)
        return QStringLiteral("cannot write %1").arg(configPath);
    config.close();

    // Kept for the life of the program; the daemon ends with it, even after a crash.
    auto* daemon = new QProcess;
    daemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon->start(daemonPath, {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                               QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon->waitForStarted(10000))
        return QStringLiteral("dbus-daemon did not start: %1").arg(daemon->errorString());
    QByteArray address;
    while (!address.contains('\n') && daemon->waitForReadyRead(30000))
        address += daemon->readAllStandardOutput();
    address = address.trimmed();
    if (address.isEmpty())
        return QStringLiteral("dbus-daemon printed no address: %1").arg(QString::fromLocal8Bit(daemon->readAllStandardError()));
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return {};
}

}  // namespace

namespace TestSupport {

QString startPrivateSessionBus()
{
    static const QString problem = startDaemon();
    return problem;
}

}  // namespace TestSupport
