// What the libraries print: their leftover debug lines stay off, and FFmpeg's own warnings reach
// the application's log category (off unless asked for) instead of the terminal, read where
// FFmpeg would print them: the process's standard error.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QMediaFormat>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <unistd.h>

#include "platform/audio/FfmpegError.h"
#include "platform/media/MediaBackend.h"
#include "support/LogCapture.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

/// Logging rules set for one test, and none again afterwards.
struct LoggingRules {
    explicit LoggingRules(const QString& rules) { QLoggingCategory::setFilterRules(rules); }
    ~LoggingRules() { QLoggingCategory::setFilterRules(QString()); }
};

TEST(LibraryLog, TheMediaBackendsLeftoverDebugLinesStayOffAndOursStayOn)
{
    const LoggingRules noneAfterwards{QString()};
    MediaBackend::keepLibraryDebugOutputOffUnlessAsked();
    TestSupport::LogCapture log;
    MediaBackend::useFfmpegUnlessChosen();
    EXPECT_FALSE(QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty()) << "the backend loaded";
    qDebug() << "a library's leftover line";
    EXPECT_FALSE(log.contains(QStringLiteral(">>>> listing codecs")));
    EXPECT_FALSE(log.contains(QStringLiteral("a library's leftover line")));
    EXPECT_TRUE(QLoggingCategory("sonarium.probe").isDebugEnabled()) << "the application's own debug lines are untouched";
}

/// What the process writes on its standard error (fd 2, where FFmpeg's own printer writes)
/// while `run` runs.
QByteArray standardErrorOf(const std::function<void()>& run)
{
    QTemporaryFile caught;
    if (!caught.open())
        return "cannot catch the standard error";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(caught.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    caught.seek(0);
    return caught.readAll();
}

TEST(LibraryLog, FfmpegsOwnLinesGoToTheFfmpegCategoryWhenAskedForAndNeverToTheTerminal)
{
    routeFfmpegLogging();
    const char* line = "Input buffer exhausted before END element found";
    const struct {
        const char* rules;
        bool inTheLog;
    } cases[] = {{"sonarium.ffmpeg.debug=true", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        LoggingRules rules(QString::fromLatin1(c.rules));
        TestSupport::LogCapture log;
        const QByteArray terminal = standardErrorOf([&] {
            av_log(nullptr, AV_LOG_ERROR, "%s", line);
            av_log(nullptr, AV_LOG_ERROR, "\n");  // FFmpeg may hand a line over in pieces
        });
        EXPECT_EQ(log.contains(QString::fromLatin1(line)), c.inTheLog);
        EXPECT_FALSE(terminal.contains(line)) << "on the terminal: " << terminal.constData();
    }
}

}  // namespace
