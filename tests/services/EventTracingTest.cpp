// Event tracing: the events stack and launch number, the once-only "stories" push, provider
// routing, and the event counters.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/AppTestSupport.h"
#include "services/UserDefaultsEventLogger.h"
#include "services/snmEventManager.h"
#include "services/snmEventTracer.h"
#include "platform/cloud/CloudAnalytics.h"
#include "platform/cloud/CloudRealtimeDatabase.h"
#include "platform/cloud/RemoteConfig.h"
#include "services/RemoteFeatureFlags.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/issuereport/IssueReportService.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

// Reads a file of one JSON object per line. A file that cannot be opened gives an empty list.
// Empty lines, including the one after the final newline, are skipped. A line that is not valid
// JSON becomes an empty object.
QList<QJsonObject> jsonLines(const QString& path)
{
    QList<QJsonObject> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

// Keeps only the realtime-database pushes whose path starts with "stories/". Error pushes and any
// others in the same file are ignored.
QList<QJsonObject> storiesPushes()
{
    QList<QJsonObject> stories;
    for (const QJsonObject& push : jsonLines(CloudRealtimeDatabase::pushesFilePath())) {
        if (push.value("path").toString().startsWith(QStringLiteral("stories/")))
            stories.append(push);
    }
    return stories;
}

// Replaces the whole events stack under "eventsStack", the key the tracer counts from and pushes.
void storeEventsStack(const QString& stack)
{
    UserDefaults::standard().setString(stack, QStringLiteral("eventsStack"));
}

/// Applies a remote configuration that switches the stories push on, through the real fetch.

}  // namespace

// A fresh installation has no markers and reports 1. The stored stack holds three launch markers
// spelled in three letter cases, and the count after the relaunch is 4, so marker matching ignores
// case.
TEST(EventTracer, LaunchNumberCountsTheLaunchMarkersOfTheStoredStackAcrossRelaunches)
{
    EXPECT_EQ(snmEventTracer::launchNumber(), 1) << "a fresh installation";
    storeEventsStack(QStringLiteral("open NextLaunch meter nextlaunch spectrum NEXTLAUNCH"));
    AppTestSupport::relaunch();
    EXPECT_EQ(snmEventTracer::launchNumber(), 4);
    // The argument is a regular expression: "spectrum|meter" matches one "spectrum" and one
    // "meter" in the stack, giving 2.
    EXPECT_EQ(snmEventTracer::numberOfEventsInStack(QStringLiteral("spectrum|meter")), 2);
    EXPECT_EQ(snmEventTracer::numberOfEventsInStack(QStringLiteral("([unclosed")), 0) << "an invalid pattern counts 0";
}

// Limit 2000: a stack of exactly 2000 characters stays local, while one of 2001 is pushed. Two
// calls still give one push, because the "storiesPushed" flag is set to "YES" after the first.
TEST(EventTracer, TheStackIsPushedUnderStoriesOnlyWhenLongerThanTheLimitAndOnlyOnce)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushStories": true, "stackLengthToPush": "2000"})"));
    storeEventsStack(QString(2000, QLatin1Char('x')));
    snmEventTracer::pushInfoIfNeeded();
    EXPECT_TRUE(storiesPushes().isEmpty()) << "exactly the limit is not pushed";

    const QString stack = QString(2001, QLatin1Char('y'));
    storeEventsStack(stack);
    snmEventTracer::pushInfoIfNeeded();
    snmEventTracer::pushInfoIfNeeded();
    ASSERT_EQ(storiesPushes().size(), 1);
    EXPECT_EQ(storiesPushes().first().value("value").toString(), stack);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("storiesPushed")), QStringLiteral("YES"));

    AppTestSupport::relaunch();
    // After the relaunch, a limit of 10 would let the 2001-character stack through, but the stored
    // flag keeps the count at 1.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushStories": true, "stackLengthToPush": "10"})"));
    EXPECT_EQ(storiesPushes().size(), 1) << "the stack is pushed once per installation";
}

// With the built-in configuration the switch is off. Even a 5000-character stack is not pushed,
// and the once-only flag is never written.
TEST(EventTracer, TheStackIsNotPushedWhileTheRemoteSwitchIsOff)
{
    storeEventsStack(QString(5000, QLatin1Char('z')));
    snmEventTracer::pushInfoIfNeeded();  // built-in: pushStories off
    EXPECT_TRUE(storiesPushes().isEmpty());
    EXPECT_FALSE(UserDefaults::standard().objectForKey(QStringLiteral("storiesPushed")).isValid());
}

// Each traceError call pushes one entry whose path starts with "error/" and whose value is the
// message text.
TEST(EventTracer, ErrorsArePushedUnderError)
{
    snmEventTracer::traceError(QStringLiteral("capture failed"));
    const QList<QJsonObject> pushes = jsonLines(CloudRealtimeDatabase::pushesFilePath());
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_TRUE(pushes.first().value("path").toString().startsWith(QStringLiteral("error/")));
    EXPECT_EQ(pushes.first().value("value").toString(), QStringLiteral("capture failed"));
}

TEST(EventTracer, ProvidersRouteUserPropertiesAndEventsToTheirServices)
{
    // The provider list mixes named providers with plain numbers. Exactly one user-property line
    // results, and the integer 3 is written as the text "3".
    snmEventTracer::setUserProperty({{QStringLiteral("segment"), 3}}, {snmEventTracer::EventStreamProvider,
                                                                       snmEventTracer::AnalyticsProvider, 2, 7});
    const QList<QJsonObject> properties = jsonLines(CloudAnalytics::userPropertiesFilePath());
    ASSERT_EQ(properties.size(), 1) << "only the analytics provider sends user properties";
    EXPECT_EQ(properties.first().value("name").toString(), QStringLiteral("segment"));
    EXPECT_EQ(properties.first().value("value").toString(), QStringLiteral("3"));

    // Only one line of the issue-report log carries the event, even though the provider list holds
    // several entries.
    snmEventTracer::addEvent(QStringLiteral("Opened settings"), {0, 1, snmEventTracer::IssueReportProvider, 3}, {});
    QFile log(IssueReportService::shared().logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("user event: Opened settings")), 1);

    // Both calls go to the event stream. The user-properties file still holds its single line
    // afterwards.
    snmEventTracer::addAmplitudeEvent(QStringLiteral("dropped"), {{QStringLiteral("a"), 1}});
    snmEventTracer::sendUserProperty(QStringLiteral("x"), QStringLiteral("dropped"));
    EXPECT_EQ(jsonLines(CloudAnalytics::userPropertiesFilePath()).size(), 1) << "the event stream sends nothing";
}

TEST(UserDefaultsEventLogger, CountersStartAtOneAndSurviveARelaunch)
{
    // Seeds the counters dictionary with a value stored as text, to check that it is not read as a
    // number.
    UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("text"), QStringLiteral("7")}},
                                       QStringLiteral("sonarium.eventsDefaultsKey"));
    UserDefaultsEventLogger& logger = UserDefaultsEventLogger::sharedLogger();
    EXPECT_EQ(logger.addEventWithKey(QStringLiteral("fresh")), 1);
    EXPECT_EQ(logger.addEventWithKey(QStringLiteral("fresh")), 2);
    // "7" is stored as a string and is not taken as a count, so incrementing starts again at 1.
    EXPECT_EQ(logger.addEventWithKey(QStringLiteral("text")), 1) << "a stored text is no count";

    // Reading a counter that was never added returns 0, and the read does not create the key in
    // the stored dictionary.
    EXPECT_EQ(logger.countOfEventWithKey(QStringLiteral("missing")), 0);
    EXPECT_FALSE(UserDefaults::standard()
                     .dictionaryForKey(QStringLiteral("sonarium.eventsDefaultsKey"))
                     .contains(QStringLiteral("missing")));

    AppTestSupport::relaunch();
    // The relaunch makes a new logger read the dictionary back, and "fresh" still holds the 2
    // reached above.
    EXPECT_EQ(UserDefaultsEventLogger::sharedLogger().countOfEventWithKey(QStringLiteral("fresh")), 2);
}

TEST(snmEventManager, EventsCountUnderTheirKeys)
{
    // Records-count source for the one event whose user-property value is not its counter. It is
    // cleared at the end so later tests do not read 12.
    snmEventManager::setRecordsCountSource([] { return qint64(12); });
    snmEventManager::eventOccurred(snmEventManager::AppOpenSpectrumMode);
    snmEventManager::eventOccurred(snmEventManager::AppOpenSpectrumMode);
    snmEventManager::eventOccurred(snmEventManager::RecordWasSaved);
    UserDefaultsEventLogger& logger = UserDefaultsEventLogger::sharedLogger();
    EXPECT_EQ(logger.countOfEventWithKey(QStringLiteral("appOpenSpectrumModeUserEventType")), 2);
    EXPECT_EQ(logger.countOfEventWithKey(QStringLiteral("recordWasSavedUserEventType")), 1);
    EXPECT_EQ(logger.countOfEventWithKey(QStringLiteral("recordWasDeletedUserEventType")), 0);
    // For AppOpenSpectrumMode the user-property value is its counter, 2. For RecordWasDeleted it
    // is the 12 from the source, even though that counter is still 0.
    EXPECT_EQ(snmEventManager::amplitudeUserPropertyValueFor(snmEventManager::AppOpenSpectrumMode).toLongLong(), 2);
    EXPECT_EQ(snmEventManager::amplitudeUserPropertyValueFor(snmEventManager::RecordWasDeleted).toLongLong(), 12);
    snmEventManager::setRecordsCountSource({});
}
