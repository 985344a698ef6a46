/*
 * Tests local notifications: the model that builds a notification's texts, identifier and payload
 * from its type and trigger, the identifier formats, and the first-start series that
 * FirstStartNotificationManager schedules into the application's notification centre. The fixture
 * freezes the centre's clock at now_, so a pending request's fire date minus now_ is its delay,
 * and moving now_ forward stands for time passing between calls. Every read goes through
 * settledPending, which waits for an answer queued behind earlier work. A remote configuration can
 * replace the built-in series with its own list, and an article notification gets its body from a
 * replaceable title loader that TearDown resets.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/AppTestSupport.h"
#include "services/FirstStartNotificationManager.h"
#include "services/LocalNotificationModel.h"
#include "services/Localised.h"
#include "services/snmNotificationManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "support/TestSupport.h"

namespace {

using TestSupport::waitUntil;

// Delays in these tests are compared in seconds, so a day is written as multiples of this.
constexpr qint64 kDay = 86400;

/// The application's centre on a clock that stands still at a known moment.
class LocalNotificationsTest : public testing::Test {
protected:
    // The clock is installed before current() is touched, and the lambda reads now_ through this,
    // so assigning now_ later in a test moves the centre's clock too.
    void SetUp() override
    {
        UserNotificationCenter::setClockForTesting([this] { return now_; });
        UserNotificationCenter::current();
    }
    // An empty clock and a null loader undo the per-test overrides, so neither carries over into
    // the next test.
    void TearDown() override
    {
        UserNotificationCenter::setClockForTesting({});
        BlogArticleNotificationModel::setArticleTitleLoader(nullptr);
    }

    /// The pending list once every answer queued so far (and the work it started) is done.
    QList<NotificationRequest> settledPending()
    {
        // The answer comes after work queued before it, so once it has arrived the synchronous
        // pending list reflects everything scheduled earlier; waitUntil's result is ignored, so
        // after a timeout whatever is pending is still returned.
        bool answered = false;
        UserNotificationCenter::current().getPendingNotificationRequests([&](const QList<NotificationRequest>&) { answered = true; });
        waitUntil([&] { return answered; });
        return UserNotificationCenter::current().pendingNotificationRequests();
    }

    /// (type, seconds from now) of each pending request, in pending order.
    QList<QPair<int, qint64>> typesAndDelays()
    {
        // The type comes from the router-id entry of each request's payload (0 when missing,
        // through toInt), and the delay is measured from the current now_, so after now_ moves,
        // delays count from the new moment.
        QList<QPair<int, qint64>> result;
        for (const NotificationRequest& request : settledPending())
            result.append({request.content.userInfo.value(QStringLiteral("kRouterIdUserInfoKey")).toInt(),
                           now_.secsTo(request.trigger->scheduledFireDate())});
        return result;
    }

    // Builds the local identifier format: prefix, type, then the fire time in epoch seconds, so
    // type 5 at 3600 ends with now_ plus 3600 seconds.
    QString identifierAt(int type, qint64 seconds) const
    {
        return QStringLiteral("LocalNotificationId_%1_%2").arg(type).arg(now_.addSecs(seconds).toSecsSinceEpoch());
    }

    // A fixed instant, so identifiers that embed fire times come out the same on every run.
    QDateTime now_ = QDateTime::fromSecsSinceEpoch(1796000000);
};

/// A remote configuration with the remote notification list switched on and `entries` as its
/// list, plus `more` keys.
QByteArray remoteConfiguration(const QJsonArray& entries, QJsonObject more)
{
    // The list is embedded as a JSON string, not a nested array, under local_notifications_json;
    // addNewPushesAtStartup is always set to true, and insert replaces any value of it passed in
    // more.
    const QByteArray list = QJsonDocument(QJsonObject{{"notifications", entries}}).toJson(QJsonDocument::Compact);
    more.insert(QStringLiteral("addNewPushesAtStartup"), true);
    more.insert(QStringLiteral("local_notifications_json"), QString::fromUtf8(list));
    return QJsonDocument(more).toJson(QJsonDocument::Compact);
}

/// Answers every article with the same title, or fails.
class FixedArticleTitles : public ArticleTitleLoader {
public:
    explicit FixedArticleTitles(bool loads) : loads_(loads) {}
    void loadTitle(const QString&, std::function<void(bool, const QString&)> completion) override
    {
        // Completes through the application object's event queue rather than inline, so the answer
        // arrives after loadTitle returns; the same title is passed even when loading fails.
        QMetaObject::invokeMethod(qApp, [completion, loads = loads_] { completion(loads, QStringLiteral("Why quiet matters")); },
                                  Qt::QueuedConnection);
    }

private:
    bool loads_;
};

}  // namespace

// Type 5 has texts and they are not the bare keys, while type 6 has none, giving empty title and
// body. A time-interval trigger puts the fire time (now_ plus 3600) into the identifier; a
// calendar trigger gives only prefix and type, which does not count as local format.
TEST_F(LocalNotificationsTest, ModelTakesTheTextsOfItsTypeAndAnIdentifierWithItsFireTime)
{
    const LocalNotificationModel spectrum(5, 3600);
    EXPECT_EQ(spectrum.notificationTitle(), localised(QStringLiteral("first_start_notification.spectrum.title")));
    EXPECT_EQ(spectrum.notificationBody(), localised(QStringLiteral("first_start_notification.spectrum.body")));
    EXPECT_NE(spectrum.notificationTitle(), QStringLiteral("first_start_notification.spectrum.title")) << "a text exists";
    EXPECT_EQ(spectrum.identifier(), identifierAt(5, 3600));
    EXPECT_EQ(spectrum.userInfo(), (QVariantMap{{QStringLiteral("kRouterIdUserInfoKey"), 5}}));
    EXPECT_EQ(spectrum.notificationTypeString(), QStringLiteral("spectrum"));

    const LocalNotificationModel withoutTexts(6, 60);
    EXPECT_TRUE(withoutTexts.notificationTitle().isEmpty());
    EXPECT_TRUE(withoutTexts.notificationBody().isEmpty());

    const LocalNotificationModel calendar(8, NotificationTrigger::calendar({.hour = 9}, true));
    EXPECT_EQ(calendar.identifier(), QStringLiteral("LocalNotificationId_8"));
    EXPECT_FALSE(LocalNotificationModel::identifierIsLocalFormat(calendar.identifier()));
}

// Only the local format loses its last underscore part; other identifiers come back unchanged. The
// type is read from the digits after the prefix whether or not a timestamp follows, so
// LocalNotificationId_5 gives 5 and 7x still gives 7, while anything without the prefix gives 0.
TEST_F(LocalNotificationsTest, IdentifierFormats)
{
    struct Case {
        const char* identifier;
        bool local;
        const char* withoutTimestamp;
        int type;
    };
    const Case cases[] = {
        {"LocalNotificationId_2_1717243200", true, "LocalNotificationId_2", 2},
        {"LocalNotificationId_10_1717243200", true, "LocalNotificationId_10", 10},
        {"LocalNotificationId_5", false, "LocalNotificationId_5", 5},
        {"kHearingTest3DaysQuestionNotification", false, "kHearingTest3DaysQuestionNotification", 0},
        {"Other_2_1717243200", false, "Other_2_1717243200", 0},
        {"LocalNotificationId_7x_1", true, "LocalNotificationId_7x", 7},
    };
    for (const Case& c : cases) {
        const QString identifier = QString::fromLatin1(c.identifier);
        EXPECT_EQ(LocalNotificationModel::identifierIsLocalFormat(identifier), c.local) << c.identifier;
        EXPECT_EQ(LocalNotificationModel::identifierWithoutTimestamp(identifier), QString::fromLatin1(c.withoutTimestamp)) << c.identifier;
        EXPECT_EQ(FirstStartNotificationManager::notificationTypeForNotificationId(identifier), c.type) << c.identifier;
    }
}

TEST_F(LocalNotificationsTest, TypeStringsAndTextPrefixes)
{
    // Type 3 shares type 1's name but has no texts, while type 8 has its own name but type 1's
    // text prefix; 4 and 9, like 0, 42 and -1, map to none with no prefix.
    const QMap<int, QPair<QString, QString>> table{
        {1, {QStringLiteral("hearing_test"), QStringLiteral("first_start_notification.hearing_test.")}},
        {2, {QStringLiteral("dosimeter"), QStringLiteral("first_start_notification.dosimeter.")}},
        {3, {QStringLiteral("hearing_test"), QString()}},
        {4, {QStringLiteral("none"), QString()}},
        {5, {QStringLiteral("spectrum"), QStringLiteral("first_start_notification.spectrum.")}},
        {6, {QStringLiteral("immediate_dosimeter"), QString()}},
        {7, {QStringLiteral("article"), QStringLiteral("local_notification.blog_article.")}},
        {8, {QStringLiteral("hearing_test_reminder"), QStringLiteral("first_start_notification.hearing_test.")}},
        {9, {QStringLiteral("none"), QString()}},
        {10, {QStringLiteral("video_overlay"), QString()}},
        {0, {QStringLiteral("none"), QString()}},
        {42, {QStringLiteral("none"), QString()}},
        {-1, {QStringLiteral("none"), QString()}},
    };
    for (auto it = table.begin(); it != table.end(); ++it) {
        EXPECT_EQ(LocalNotificationModel::notificationTypeString(it.key()), it.value().first) << it.key();
        EXPECT_EQ(LocalNotificationModel::notificationLocalisationPrefixForNotificationType(it.key()), it.value().second) << it.key();
    }
}

TEST_F(LocalNotificationsTest, BuiltInSeriesIsPendingWithItsIdentifiersTextsAndDelays)
{
    // The remote configuration turns the badge flag off, which must show up as badge false on
    // every request below.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"localNotificationBadge": false})"));
    FirstStartNotificationManager::addFirstStartNotificationsList();
    const QList<NotificationRequest> pending = settledPending();
    // Seven positions in fire order: spectrum after an hour, then dosimeter and hearing test
    // alternating, closing with spectrum at ten days and dosimeter at twenty; position 2, for
    // example, is type 1 two days out.
    const QList<QPair<int, qint64>> expected{{5, 3600},     {2, kDay},     {1, 2 * kDay}, {2, 3 * kDay},
                                             {1, 5 * kDay}, {5, 10 * kDay}, {2, 20 * kDay}};
    EXPECT_EQ(typesAndDelays(), expected);
    ASSERT_EQ(pending.size(), expected.size());
    for (int i = 0; i < pending.size(); ++i) {
        const auto [type, delay] = expected[i];
        const QString prefix = LocalNotificationModel::notificationLocalisationPrefixForNotificationType(type);
        EXPECT_EQ(pending[i].identifier, identifierAt(type, delay));
        EXPECT_EQ(pending[i].content.title, localised(prefix + QStringLiteral("title")));
        EXPECT_EQ(pending[i].content.body, localised(prefix + QStringLiteral("body")));
        EXPECT_FALSE(pending[i].content.badge) << "the badge flag is off";
        EXPECT_TRUE(pending[i].content.playsDefaultSound);
    }
}

// Starting again half an hour later must remove the first run's requests, whose identifiers carry
// the old fire times, and add new ones counted from the new now_; the reminder with an unrelated
// identifier survives, so seven plus one stay pending.
TEST_F(LocalNotificationsTest, StartingTheSeriesAgainReplacesWhatIsPendingOfItAndKeepsOtherNotifications)
{
    const QString otherReminder = QStringLiteral("kHearingTestOneMonthReminderNotification");
    // A 30-day interval trigger under an identifier outside the local format, so the series logic
    // must not treat it as one of its own.
    snmNotificationManager::addLocalNotificationWithIdentifier(otherReminder, QStringLiteral("Hearing"), QStringLiteral("Test again"),
                                                               NotificationTrigger::timeInterval(30 * kDay, false), {});
    FirstStartNotificationManager::addFirstStartNotificationsList();
    ASSERT_EQ(settledPending().size(), 8);

    now_ = now_.addSecs(1800);  // the permission given again half an hour later
    FirstStartNotificationManager::addFirstStartNotificationsList();
    const QList<NotificationRequest> pending = settledPending();
    QStringList identifiers;
    for (const NotificationRequest& request : pending)
        identifiers << request.identifier;
    const QList<QPair<int, qint64>> series{{5, 3600},     {2, kDay},      {1, 2 * kDay}, {2, 3 * kDay},
                                           {1, 5 * kDay}, {5, 10 * kDay}, {2, 20 * kDay}};
    ASSERT_EQ(pending.size(), series.size() + 1) << identifiers.join(u' ').toStdString();
    EXPECT_TRUE(identifiers.contains(otherReminder)) << "a notification outside the series stays";
    for (const auto& [type, delay] : series)
        EXPECT_EQ(identifiers.count(identifierAt(type, delay)), 1) << "each position once, counted from the new start";
}

// Ten types are over the limit, so nothing at all is scheduled. In the second call type 9, which
// has no texts, is skipped but still uses up its position's delay, so the dosimeter fires at the
// third position's two days rather than one.
TEST_F(LocalNotificationsTest, ListLongerThanNineSchedulesNothing)
{
    FirstStartNotificationManager::addNotificationsWithTypes({5, 2, 1, 2, 1, 5, 2, 5, 2, 1}, true);
    EXPECT_TRUE(settledPending().isEmpty());
    FirstStartNotificationManager::addNotificationsWithTypes({5, 9, 2}, false);
    EXPECT_EQ(typesAndDelays(), (QList<QPair<int, qint64>>{{5, 3600}, {2, 2 * kDay}})) << "unknown types keep their place";
}

// Ten minutes in, the dosimeter is removed: the remaining types 5, 1, 1, 5 are rescheduled from
// the new now_ onto the series' first four delays in order, so the first hearing test moves from
// two days to one. The reminder is left alone and stays first in the pending list.
TEST_F(LocalNotificationsTest, RemovingATypeRestartsTheRestOfTheSeriesAndKeepsOtherNotifications)
{
    FirstStartNotificationManager::addFirstStartNotificationsList();
    snmNotificationManager::addLocalNotificationWithIdentifier(QStringLiteral("kHearingTestOneMonthReminderNotification"),
                                                               QStringLiteral("Reminder"), QStringLiteral("A month has passed"),
                                                               NotificationTrigger::timeInterval(30 * kDay, false),
                                                               {{QStringLiteral("kRouterIdUserInfoKey"), 8}});
    now_ = now_.addSecs(600);
    FirstStartNotificationManager::removeDosimeterNotification();

    const QList<NotificationRequest> pending = settledPending();
    ASSERT_FALSE(pending.isEmpty());
    EXPECT_EQ(pending.first().identifier, QStringLiteral("kHearingTestOneMonthReminderNotification")) << "the reminder stays";
    EXPECT_EQ(typesAndDelays().mid(1), (QList<QPair<int, qint64>>{{5, 3600}, {1, kDay}, {1, 2 * kDay}, {5, 3 * kDay}}));
    // Removing the dosimeter notification also stores a true flag under this key.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("snm.immediate_dosimeter_notification")));

    // A second removal, with no dosimeter left, must leave the same identifiers in the same order.
    const QList<NotificationRequest> before = settledPending();
    FirstStartNotificationManager::removeDosimeterNotification();
    const QList<NotificationRequest> after = settledPending();
    ASSERT_EQ(after.size(), before.size()) << "no dosimeter notification left: nothing changes";
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].identifier, before[i].identifier);
}

// Both removals are issued back to back without waiting in between, so the test polls until only
// the hearing-test positions are left: 5, 2, 1, 2, 1, 5, 2 without types 2 and 5 leaves 1, 1.
TEST_F(LocalNotificationsTest, TwoFeaturesFoundAtOnceWithdrawBothOfTheirNotifications)
{
    FirstStartNotificationManager::addFirstStartNotificationsList();
    ASSERT_FALSE(settledPending().isEmpty());
    FirstStartNotificationManager::removeDosimeterNotification();
    FirstStartNotificationManager::removeSpectrumAnalyzerNotification();
    QStringList types;
    EXPECT_TRUE(waitUntil([&] {
        types.clear();
        for (const auto& [type, delay] : typesAndDelays())
            types << QString::number(type);
        return types == QStringList{QStringLiteral("1"), QStringLiteral("1")};
    })) << "types left: " << types.join(QLatin1Char(',')).toStdString();
    for (const NotificationRequest& request : settledPending())
        EXPECT_EQ(request.content.threadIdentifier, QStringLiteral("firstStartSeries")) << "the series reminders are one series";
}

TEST_F(LocalNotificationsTest, RemoteListReplacesTheBuiltInSeries)
{
    // Five entries: the first two are valid; one has another locale, one has type 4 and one has no
    // type, and these three are skipped.
    const QJsonArray entries{
        QJsonObject{{"time_interval", 120}, {"notification_type", 2}, {"notification_id", "r-dosimeter"}, {"notification_body", "Remote body"}},
        QJsonObject{{"time_interval", 300}, {"notification_type", 7}, {"notification_id", "r-article"}, {"notification_body", "Read this"},
                    {"notification_title", "Article"}, {"notification_user_info", QJsonObject{{"url", "https://example.org/quiet"}}}},
        QJsonObject{{"time_interval", 60}, {"notification_type", 5}, {"notification_id", "r-other"}, {"notification_body", "x"},
                    {"notification_locale", "xx"}},
        QJsonObject{{"time_interval", 60}, {"notification_type", 4}, {"notification_id", "r-unused"}, {"notification_body", "x"}},
        QJsonObject{{"time_interval", 60}, {"notification_id", "r-broken"}, {"notification_body", "x"}},
    };
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(remoteConfiguration(entries, {{"localNotificationBadge", true}})));
    FirstStartNotificationManager::addFirstStartNotificationsList();
    QList<NotificationRequest> pending = settledPending();
    ASSERT_EQ(pending.size(), 2) << "other locale, type 4 and the broken entry are left out";
    // The dosimeter entry keeps its type's localised title but takes the remote body, carries its
    // remote id in the payload and gets badge 1 from the remote flag; the article entry uses its
    // own title and its own 300-second interval.
    EXPECT_EQ(pending[0].content.title, localised(QStringLiteral("first_start_notification.dosimeter.title")));
    EXPECT_EQ(pending[0].content.body, QStringLiteral("Remote body"));
    EXPECT_EQ(pending[0].content.userInfo.value(QStringLiteral("kAmplitudeIdUserInfoKey")).toString(), QStringLiteral("r-dosimeter"));
    EXPECT_EQ(pending[0].content.badge, 1) << "the badge flag is on";
    EXPECT_EQ(pending[1].content.title, QStringLiteral("Article"));
    EXPECT_EQ(now_.secsTo(pending[1].trigger->scheduledFireDate()), 300);

    // A minute later, removing the dosimeter reschedules the article: its payload keeps the remote
    // id, url and router id 7, and its 300 seconds count again from the new now_, giving a new
    // identifier with the later fire time.
    now_ = now_.addSecs(60);
    FirstStartNotificationManager::removeDosimeterNotification();
    pending = settledPending();
    ASSERT_EQ(pending.size(), 1);
    const QVariantMap userInfo = pending[0].content.userInfo;
    EXPECT_EQ(userInfo.value(QStringLiteral("kAmplitudeIdUserInfoKey")).toString(), QStringLiteral("r-article"));
    EXPECT_EQ(userInfo.value(QStringLiteral("url")).toString(), QStringLiteral("https://example.org/quiet")) << "kept on reschedule";
    EXPECT_EQ(userInfo.value(QStringLiteral("kRouterIdUserInfoKey")).toInt(), 7);
    EXPECT_EQ(now_.secsTo(pending[0].trigger->scheduledFireDate()), 300) << "its interval counts again from now";
    EXPECT_EQ(pending[0].identifier, identifierAt(7, 300));
}

// The only remote entry has a negative interval, so the remote list yields nothing and the
// built-in series is used with the configured article added, eight requests in all. The article
// goes in at one day and is last in the pending list; the dosimeter that held one day now fires at
// two, and the article's body is the title the loader returned.
TEST_F(LocalNotificationsTest, AllInvalidRemoteListFallsBackToTheBuiltInSeriesWithItsArticle)
{
    BlogArticleNotificationModel::setArticleTitleLoader(std::make_shared<FixedArticleTitles>(true));
    const QJsonArray allInvalid{
        QJsonObject{{"time_interval", -5}, {"notification_type", 2}, {"notification_id", "a"}, {"notification_body", "b"}}};
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(
        remoteConfiguration(allInvalid, {{"localNotificationBlogArticleUrl", "https://example.org/why-quiet"}})));
    FirstStartNotificationManager::addFirstStartNotificationsList();
    // The loader answers through the event queue, so the count is polled until the article has
    // been added.
    ASSERT_TRUE(waitUntil([&] { return settledPending().size() == 8; }));
    const NotificationRequest article = settledPending().last();
    EXPECT_EQ(article.identifier, identifierAt(7, kDay));
    EXPECT_EQ(article.content.title, localised(QStringLiteral("local_notification.blog_article.title")));
    EXPECT_EQ(article.content.body, QStringLiteral("Why quiet matters"));
    EXPECT_EQ(article.content.userInfo.value(QStringLiteral("url")).toString(), QStringLiteral("https://example.org/why-quiet"));
    EXPECT_EQ(typesAndDelays().first(), (QPair<int, qint64>{5, 3600}));
    EXPECT_EQ(typesAndDelays()[1], (QPair<int, qint64>{2, 2 * kDay})) << "the article took position 1";
}

// A failing loader makes loadDataWithCompletion answer false; the model keeps its localised title
// and does not take the loader's text as its body. Scheduling the series with this article
// configured then leaves only the seven built-in requests, and the spin gives the failed load time
// to finish before counting.
TEST_F(LocalNotificationsTest, ArticleThatDoesNotLoadIsNotScheduled)
{
    BlogArticleNotificationModel::setArticleTitleLoader(std::make_shared<FixedArticleTitles>(false));
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"localNotificationBlogArticleUrl": "https://example.org/gone"})"));
    bool loadedAnswer = true;
    bool answered = false;
    BlogArticleNotificationModel article(QStringLiteral("https://example.org/gone"), 60);
    article.loadDataWithCompletion([&](bool loaded) {
        loadedAnswer = loaded;
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_FALSE(loadedAnswer);
    EXPECT_EQ(article.notificationTitle(), localised(QStringLiteral("local_notification.blog_article.title"))) << "texts stay";
    EXPECT_NE(article.notificationBody(), QStringLiteral("Why quiet matters"));

    FirstStartNotificationManager::addFirstStartNotificationsList();
    TestSupport::spin(50);
    EXPECT_EQ(settledPending().size(), 7);
}
