// What the libraries print: their leftover debug lines stay off, and FFmpeg's own warnings reach
// the application's log category (off unless asked for) instead of the terminal.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QMediaFormat>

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

TEST(LibraryLog, FfmpegsOwnLinesGoToTheFfmpegCategoryWhenAskedForAndNowhereElse)
{
    routeFfmpegLogging();
    const char* line = "Input buffer exhausted before END element found";
    {
        LoggingRules rules(QStringLiteral("sonarium.ffmpeg.debug=true"));
        TestSupport::LogCapture log;
        av_log(nullptr, AV_LOG_ERROR, "%s", line);
        av_log(nullptr, AV_LOG_ERROR, "\n");  // FFmpeg may hand a line over in pieces
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << "asked for, it is in the log";
    }
    TestSupport::LogCapture log;
    av_log(nullptr, AV_LOG_ERROR, "%s\n", line);
    EXPECT_FALSE(log.contains(QString::fromLatin1(line))) << "not asked for, it stays out";
}

}  // namespace
