// Why a connection to the audio server failed: a server that never answers is reported as a
// time-out with its length, a missing one by the client library's own reason, never as "OK".
#include <gtest/gtest.h>

#include <QDir>
#include <QLocalServer>

#include "platform/audio/AudioSession.h"
#include "platform/audio/PulseMainLoop.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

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
        PulseServerAddress address(QStringLiteral("unix:") + silent.path);
        PulseMainLoop loop(QStringLiteral("Sonarium time-out probe"));
        EXPECT_FALSE(loop.connect(300));
        EXPECT_EQ(loop.lastError(), QStringLiteral("timed out after 0.3 s"));
    }
    {
        PulseServerAddress address(QStringLiteral("unix:") + QDir::tempPath() + QStringLiteral("/no-pulse-here/native"));
        PulseMainLoop loop(QStringLiteral("Sonarium refusal probe"));
        EXPECT_FALSE(loop.connect(3000));
        EXPECT_FALSE(loop.lastError().isEmpty());
        EXPECT_NE(loop.lastError(), QStringLiteral("OK"));
    }
}

TEST(PulseConnectFailure, ActivatingAgainstAHangingServerLogsTheTimeOut)
{
    SilentServer silent;
    PulseServerAddress address(QStringLiteral("unix:") + silent.path);
    TestSupport::LogCapture log;
    EXPECT_FALSE(AudioSession::sharedInstance().setActive(true));
    EXPECT_TRUE(log.contains(QStringLiteral("No audio server answers (timed out after 3 s)")));
}

}  // namespace
