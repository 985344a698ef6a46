// Why a connection to the audio server failed: a server that never answers is reported as a
// time-out with its length, a missing one by the client library's own reason, never as "OK".
#include <gtest/gtest.h>

#include <QDir>
#include <QLocalServer>

#include "platform/audio/AudioSession.h"
#include "platform/audio/PulseMainLoop.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

/// Points PULSE_SERVER at `address` for one scope.
class PulseServerOverride {
public:
    explicit PulseServerOverride(const QString& address)
        : previous_(qgetenv("PULSE_SERVER"))
    {
        qputenv("PULSE_SERVER", address.toUtf8());
    }
    ~PulseServerOverride() { qputenv("PULSE_SERVER", previous_); }

private:
    QByteArray previous_;
};

/// A socket that takes connections and never says a word, like a server that hangs.
struct SilentServer {
    QLocalServer socket;
    QString path = QDir::tempPath() + QStringLiteral("/silent-pulse");
    SilentServer()
    {
        QLocalServer::removeServer(path);
        EXPECT_TRUE(socket.listen(path)) << socket.errorString().toStdString();
    }
};

TEST(PulseConnectFailure, TheReasonNamesATimeOutOrTheRefusalNeverOK)
{
    {
        SilentServer silent;
        PulseServerOverride address(QStringLiteral("unix:") + silent.path);
        PulseMainLoop loop(QStringLiteral("Sonarium time-out probe"));
        EXPECT_FALSE(loop.connect(300));
        EXPECT_EQ(loop.lastError(), QStringLiteral("timed out after 0.3 s"));
    }
    {
        PulseServerOverride address(QStringLiteral("unix:") + QDir::tempPath() + QStringLiteral("/no-pulse-here/native"));
        PulseMainLoop loop(QStringLiteral("Sonarium refusal probe"));
        EXPECT_FALSE(loop.connect(3000));
        EXPECT_FALSE(loop.lastError().isEmpty());
        EXPECT_NE(loop.lastError(), QStringLiteral("OK"));
    }
}

TEST(PulseConnectFailure, ActivatingAgainstAHangingServerLogsTheTimeOut)
{
    SilentServer silent;
    PulseServerOverride address(QStringLiteral("unix:") + silent.path);
    TestSupport::LogCapture log;
    EXPECT_FALSE(AudioSession::sharedInstance().setActive(true));
    EXPECT_TRUE(log.contains(QStringLiteral("No audio server answers (timed out after 3 s)")));
}

}  // namespace
