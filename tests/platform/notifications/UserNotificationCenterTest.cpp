/*
 * Drives a notification centre from end to end. Requests are added, replaced and removed by
 * identifier, kept in a JSON state file across restarts, and checked against a stored
 * authorisation. When they come due, they go to a recording desktop notification server. The
 * fixture is also the centre's delegate and owns the centre, so relaunch can destroy it and build
 * a new one over the same file. The centre's clock is replaced by now_, which the tests move
 * forward. SetUp puts the application in the background, so due notifications go to the server
 * unless a test makes the application active. Answers come through callbacks, so the helpers wait
 * on the event loop.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <thread>

#include "platform/application/Application.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "support/LogCapture.h"
#include "support/PrivateSessionBus.h"
#include "support/RecordingNotificationServer.h"
#include "support/TestSupport.h"

namespace {

using TestSupport::waitUntil;

/// A centre on a file of the test's own, a clock the test moves, and the delegate calls it saw.
class UserNotificationCenterTest : public testing::Test, public UserNotificationCenterDelegate {
protected:
    // Every due date is counted from now_, which starts at 10:00 on a Monday; the tests move it
    // forward by hand.
    void SetUp() override
    {
        now_ = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
        UserNotificationCenter::setClockForTesting([this] { return now_; });
        statePath_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/center-test.json");
        // The application state is shared by the whole process, so each test starts from the
        // background state.
        Application::shared().transitionTo(ApplicationState::Background);
    }
    // The centre goes first, so the clock lambda, which captures this fixture, is cleared only
    // after the centre that could call it is gone; the clock and the prompt are static settings
    // that would otherwise carry into later tests.
    void TearDown() override
    {
        center_.reset();
        UserNotificationCenter::setClockForTesting({});
        UserNotificationCenter::setAuthorizationPrompt(nullptr);
    }

    /// A new centre over the same file, as at the next start of the application.
    UserNotificationCenter& relaunch()
    {
        center_.reset();
        center_ = std::make_unique<UserNotificationCenter>(statePath_);
        center_->setDelegate(this);
        return *center_;
    }

    // A one-shot interval trigger counted from the centre's clock; the userInfo integer 5 is read
    // back after a restart and after a click.
    static NotificationRequest request(const QString& identifier, double seconds, const QString& title = QStringLiteral("Title"))
    {
        NotificationRequest request;
        request.identifier = identifier;
        request.content.title = title;
        request.content.body = QStringLiteral("Body of ") + identifier;
        request.content.userInfo = {{QStringLiteral("kRouterIdUserInfoKey"), 5}};
        request.trigger = NotificationTrigger::timeInterval(seconds, false);
        return request;
    }

    // Turns the callback into a return value: an empty string means accepted, and any other text
    // is the error. The "<no answer>" marker stays if the callback never runs within the wait, and
    // then it fails any comparison with an empty string.
    QString add(const NotificationRequest& request)
    {
        QString result = QStringLiteral("<no answer>");
        center_->addNotificationRequest(request, [&](const QString& error) { result = error; });
        waitUntil([&] { return result != QLatin1String("<no answer>"); });
        return result;
    }

    // Identifiers in the order the centre holds its pending requests.
    QStringList pendingIdentifiers() const
    {
        QStringList identifiers;
        for (const NotificationRequest& pending : center_->pendingNotificationRequests())
            identifiers << pending.identifier;
        return identifiers;
    }

    // UserNotificationCenterDelegate
    void willPresentNotification(const DeliveredNotification& notification,
                                 std::function<void(NotificationPresentation)> completionHandler) override
    {
        presentedWhileActive_ << notification.request.identifier;
        completionHandler(foregroundPresentation_);
    }
    // Keeps every response so tests can wait for it, and completes it at once.
    void didReceiveNotificationResponse(const NotificationResponse& response, std::function<void()> completionHandler) override
    {
        responses_ << response;
        completionHandler();
    }

    QDateTime now_;
    QString statePath_;
    std::unique_ptr<UserNotificationCenter> center_;
    NotificationPresentation foregroundPresentation_ = NotificationPresentation::None;
    QStringList presentedWhileActive_;
    QList<NotificationResponse> responses_;
};

// A prompt that answers at once with a fixed choice and counts how often it was asked.
class AnsweringPrompt : public NotificationAuthorizationPrompt {
public:
    explicit AnsweringPrompt(bool granted) : granted_(granted) {}
    void askForAuthorization(std::function<void(bool)> answer) override
    {
        ++asked;
        answer(granted_);
    }
    int asked = 0;

private:
    bool granted_;
};

}  // namespace

// Adding "a" again replaces it and moves it after "b", so the order follows the latest add;
// removing an unknown identifier is ignored.
TEST_F(UserNotificationCenterTest, PendingRequestsAreAddedReplacedAndRemovedByIdentifier)
{
    relaunch();
    EXPECT_EQ(add(request(QStringLiteral("a"), 3600)), QString());
    EXPECT_EQ(add(request(QStringLiteral("b"), 7200)), QString());
    EXPECT_EQ(add(request(QStringLiteral("a"), 60, QStringLiteral("Replaced"))), QString());
    ASSERT_EQ(pendingIdentifiers(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    const NotificationRequest replaced = center_->pendingNotificationRequests().last();
    EXPECT_EQ(replaced.content.title, QStringLiteral("Replaced"));
    // The replacement's interval of 60 seconds is counted from now_, so 10:00 becomes 10:01.
    EXPECT_EQ(replaced.trigger->scheduledFireDate(), now_.addSecs(60)) << "the pending trigger knows its date";

    center_->removePendingNotificationRequests({QStringLiteral("a"), QStringLiteral("unknown")});
    EXPECT_EQ(pendingIdentifiers(), QStringList{QStringLiteral("b")});
    center_->removeAllPendingNotificationRequests();
    EXPECT_TRUE(pendingIdentifiers().isEmpty());
}

// An empty identifier, a zero interval and a calendar date long past must each get an error and
// leave nothing pending.
TEST_F(UserNotificationCenterTest, RefusesRequestsThatCanNeverBeDelivered)
{
    relaunch();
    EXPECT_NE(add(request(QString(), 60)), QString()) << "no identifier";
    EXPECT_NE(add(request(QStringLiteral("zero"), 0)), QString()) << "zero interval";
    NotificationRequest past = request(QStringLiteral("past"), 60);
    past.trigger = NotificationTrigger::calendar({.year = 2001, .month = 1, .day = 1}, false);
    EXPECT_NE(add(past), QString());
    EXPECT_TRUE(pendingIdentifiers().isEmpty());
}

// Two adds and a query are made from another thread without waiting; the query must see both adds
// in call order. Its callback may run later, so the flag is polled after join.
TEST_F(UserNotificationCenterTest, RequestsFromAnotherThreadArriveInOrder)
{
    relaunch();
    QList<NotificationRequest> pendingSeen;
    bool answered = false;
    std::thread worker([&] {
        center_->addNotificationRequest(request(QStringLiteral("first"), 60));
        center_->addNotificationRequest(request(QStringLiteral("second"), 60));
        center_->getPendingNotificationRequests([&](const QList<NotificationRequest>& pending) {
            pendingSeen = pending;
            answered = true;
        });
    });
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_EQ(pendingSeen.size(), 2);
    EXPECT_EQ(pendingSeen[0].identifier, QStringLiteral("first"));
    EXPECT_EQ(pendingSeen[1].identifier, QStringLiteral("second"));
}

TEST_F(UserNotificationCenterTest, PendingListAndAuthorisationOutliveTheProcess)
{
    // The status is set to Denied before the adds, so the restart checks that the status is kept
    // as well as the requests.
    relaunch().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    NotificationRequest calendar = request(QStringLiteral("weekly"), 60);
    calendar.trigger = NotificationTrigger::calendar({.weekday = 2, .hour = 9}, true);
    add(request(QStringLiteral("once"), 3600));
    add(calendar);

    relaunch();
    EXPECT_EQ(center_->authorizationStatus(), NotificationAuthorizationStatus::Denied);
    ASSERT_EQ(pendingIdentifiers(), (QStringList{QStringLiteral("once"), QStringLiteral("weekly")}));
    const NotificationRequest once = center_->pendingNotificationRequests().first();
    EXPECT_EQ(once.content.body, QStringLiteral("Body of once"));
    EXPECT_EQ(once.content.userInfo.value(QStringLiteral("kRouterIdUserInfoKey")).toInt(), 5);
    // 10:00 plus 3600 seconds gives 11:00.
    EXPECT_EQ(once.trigger->scheduledFireDate(), now_.addSecs(3600));
    // From 10:00 on the fixture's Monday, 09:00 that day has passed, so weekday 2 matches first on
    // the following Monday at 09:00.
    EXPECT_EQ(center_->pendingNotificationRequests().last().trigger->scheduledFireDate(),
              QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
}

// A file that is not JSON at all must be renamed with a ".corrupt-" suffix, and the centre starts
// empty and still accepts requests.
TEST_F(UserNotificationCenterTest, CorruptStateFileIsMovedAsideAndTheCentreStartsEmpty)
{
    QDir().mkpath(QFileInfo(statePath_).path());
    QFile file(statePath_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();

    relaunch();
    EXPECT_TRUE(pendingIdentifiers().isEmpty());
    EXPECT_FALSE(QFile::exists(statePath_));
    const QStringList aside = QDir(QFileInfo(statePath_).path()).entryList({QStringLiteral("center-test.json.corrupt-*")});
    EXPECT_EQ(aside.size(), 1) << "the unreadable file is kept for inspection";
    EXPECT_EQ(add(request(QStringLiteral("fresh"), 60)), QString());
}

// A bad status falls back to NotDetermined while "once" stays pending. A bad pending list loses
// the requests while Denied stays. Either way the log names the field, and the file is kept aside
// byte for byte.
TEST_F(UserNotificationCenterTest, AStateFileWithWrongTypesIsKeptAsideAndItsReadablePartsAreUsed)
{
    struct Case {
        const char* name;
        const char* field;
        QJsonValue stored;
        NotificationAuthorizationStatus status;
        QStringList pending;
    };
    const QStringList once{QStringLiteral("once")};
    const Case cases[] = {
        {"status as text", "authorizationStatus", QStringLiteral("2"), NotificationAuthorizationStatus::NotDetermined, once},
        {"unknown status", "authorizationStatus", 99, NotificationAuthorizationStatus::NotDetermined, once},
        {"pending as object", "pending", QJsonObject{{QStringLiteral("once"), 1}}, NotificationAuthorizationStatus::Denied, {}},
        {"damaged request", "pending", QJsonArray{QStringLiteral("once")}, NotificationAuthorizationStatus::Denied, {}},
    };
    const QString folder = QFileInfo(statePath_).path();
    for (const Case& c : cases) {
        // Earlier cases' files, including their corrupt copies, are removed, so each case finds
        // exactly one kept file.
        for (const QString& old : QDir(folder).entryList({QStringLiteral("center-test.json*")}))
            QFile::remove(QDir(folder).filePath(old));
        // Writes a valid file holding Denied and one pending request, which the case then damages
        // in a single field.
        relaunch().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
        add(request(QStringLiteral("once"), 3600));
        // The centre is released before the file is read and rewritten, so no live centre holds it
        // during the edit.
        center_.reset();

        QFile file(statePath_);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        // insert replaces the existing field, so only that one value changes its type.
        root.insert(QString::fromLatin1(c.field), c.stored);
        const QByteArray damaged = QJsonDocument(root).toJson();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.name;
        file.write(damaged);
        file.close();

        TestSupport::LogCapture log;
        relaunch();
        EXPECT_EQ(center_->authorizationStatus(), c.status) << c.name;
        EXPECT_EQ(pendingIdentifiers(), c.pending) << c.name;
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.field))) << c.name << ": the log names what was unreadable";
        const QStringList aside = QDir(folder).entryList({QStringLiteral("center-test.json.corrupt-*")});
        ASSERT_EQ(aside.size(), 1) << c.name;
        QFile kept(QDir(folder).filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged) << c.name << ": the file as it was is kept";
    }
}

// The first centre asks the prompt and stores Authorized. After the restart the stored answer is
// returned through the callback without a new prompt, so asked stays at 1.
TEST_F(UserNotificationCenterTest, AuthorisationIsAskedOnceAndStored)
{
    auto prompt = std::make_shared<AnsweringPrompt>(true);
    UserNotificationCenter::setAuthorizationPrompt(prompt);
    relaunch();
    int answers = 0;
    bool lastAnswer = false;
    center_->requestAuthorization([&](bool granted) {
        ++answers;
        lastAnswer = granted;
    });
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));
    EXPECT_TRUE(lastAnswer);
    EXPECT_EQ(center_->authorizationStatus(), NotificationAuthorizationStatus::Authorized);

    relaunch().requestAuthorization([&](bool granted) {
        ++answers;
        lastAnswer = granted;
    });
    ASSERT_TRUE(waitUntil([&] { return answers == 2; }));
    EXPECT_TRUE(lastAnswer);
    EXPECT_EQ(prompt->asked, 1) << "the stored answer stands";
}

TEST_F(UserNotificationCenterTest, DueNotificationReachesTheDesktopAndAClickReachesTheDelegate)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    RecordingNotificationServer server;
    ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
    relaunch().setAuthorizationStatus(NotificationAuthorizationStatus::Authorized);
    NotificationRequest withSound = request(QStringLiteral("due"), 3600, QStringLiteral("Spectrum"));
    withSound.content.playsDefaultSound = true;
    withSound.content.badge = 1;
    add(withSound);
    add(request(QStringLiteral("later"), 7200));

    // An hour on: "due" at 3600 seconds has come due, while "later" at 7200 seconds is still
    // pending.
    now_ = now_.addSecs(3600);
    center_->deliverDueNotifications();
    ASSERT_TRUE(waitUntil([&] { return server.shown().size() == 1; }));
    const RecordingNotificationServer::Shown shown = server.shown().first();
    EXPECT_EQ(shown.appName, QStringLiteral("Sonarium"));
    EXPECT_EQ(shown.summary, QStringLiteral("Spectrum"));
    EXPECT_EQ(shown.body, QStringLiteral("Body of due"));
    EXPECT_TRUE(shown.actions.contains(QStringLiteral("default")));
    // A request that plays the default sound is shown with this sound-name hint, and its badge of
    // 1 reaches the application's icon.
    EXPECT_EQ(shown.hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 1);
    EXPECT_EQ(pendingIdentifiers(), QStringList{QStringLiteral("later")});

    // Invoking the shown notification's action must come back to the delegate with the "default"
    // action and the original request, userInfo included.
    server.invokeAction(shown.id);
    ASSERT_TRUE(waitUntil([&] { return responses_.size() == 1; }));
    EXPECT_EQ(responses_.first().actionIdentifier, QStringLiteral("default"));
    EXPECT_EQ(responses_.first().notification.request.identifier, QStringLiteral("due"));
    EXPECT_EQ(responses_.first().notification.request.content.userInfo.value(QStringLiteral("kRouterIdUserInfoKey")).toInt(), 5);
}

// For a server that reads body markup, <, & and > in the body are sent as entities, while the
// summary is passed as written; a plain-text server gets the body unchanged.
TEST_F(UserNotificationCenterTest, TextsWithMarkupCharactersReachTheDesktopAsWritten)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    const QString title = QStringLiteral("Tom & Jerry <quiet>");
    const QString body = QStringLiteral("dB(A) < 85 & > 70");
    struct Case {
        RecordingNotificationServer::Markup markup;
        QString summary;
        QString body;
    };
    const Case cases[] = {
        {RecordingNotificationServer::Markup::ReadsBodyMarkup, title, QStringLiteral("dB(A) &lt; 85 &amp; &gt; 70")},
        {RecordingNotificationServer::Markup::PlainText, title, body},
    };
    for (const Case& c : cases) {
        RecordingNotificationServer server(c.markup);
        ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
        relaunch().setAuthorizationStatus(NotificationAuthorizationStatus::Authorized);
        NotificationRequest marked = request(QStringLiteral("marked"), 60, title);
        marked.content.body = body;
        add(marked);
        // The clock moves on by the request's 60 seconds, so it is due at once.
        now_ = now_.addSecs(60);
        center_->deliverDueNotifications();
        ASSERT_TRUE(waitUntil([&] { return server.shown().size() == 1; }));
        EXPECT_EQ(server.shown().first().summary, c.summary);
        EXPECT_EQ(server.shown().first().body, c.body);
    }
}

// Closed at 10:00 and reopened at 13:01. "missed" was due at 11:00, and "hourly" at 11:00, 12:00
// and 13:00; each is shown once at start.
TEST_F(UserNotificationCenterTest, NotificationThatCameDueWhileClosedIsDeliveredAtTheNextStart)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    RecordingNotificationServer server;
    ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
    relaunch().setAuthorizationStatus(NotificationAuthorizationStatus::Authorized);
    add(request(QStringLiteral("missed"), 3600));
    NotificationRequest hourly = request(QStringLiteral("hourly"), 3600);
    hourly.trigger = NotificationTrigger::timeInterval(3600, true);
    add(hourly);
    center_.reset();

    now_ = now_.addSecs(3 * 3600 + 60);
    relaunch();
    ASSERT_TRUE(waitUntil([&] { return server.shown().size() == 2; }));
    // Waits further so a second showing of "hourly" would have time to arrive.
    TestSupport::spin(100);
    EXPECT_EQ(server.shown().size(), 2) << "a repeating request missed three times is shown once";
    ASSERT_EQ(pendingIdentifiers(), QStringList{QStringLiteral("hourly")});
    // "hourly" stays pending at 14:00, the next point on its grid after 13:01.
    EXPECT_EQ(center_->pendingNotificationRequests().first().trigger->scheduledFireDate(),
              QDateTime(QDate(2026, 12, 14), QTime(14, 0)));
}

// Reopened 27 hours on, the thread's reminders are 26, 25, 7 and 1 hours late. Only the latest one
// under a day late is shown, with "alone", which has no thread, even though it is 26 hours late.
TEST_F(UserNotificationCenterTest, OfASeriesMissedWhileClosedOnlyTheLatestReminderLessThanADayLateIsShown)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    RecordingNotificationServer server;
    ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
    relaunch().setAuthorizationStatus(NotificationAuthorizationStatus::Authorized);
    for (const auto& [identifier, hours] : {std::pair{"series-1h", 1}, {"series-2h", 2}, {"series-20h", 20}, {"series-26h", 26}}) {
        NotificationRequest reminder = request(QString::fromLatin1(identifier), hours * 3600.0, QString::fromLatin1(identifier));
        reminder.content.threadIdentifier = QStringLiteral("series");
        add(reminder);
    }
    add(request(QStringLiteral("alone"), 3600, QStringLiteral("alone")));
    center_.reset();

    now_ = now_.addSecs(27 * 3600);
    relaunch();
    ASSERT_TRUE(waitUntil([&] { return server.shown().size() == 2; }));
    TestSupport::spin(100);
    QStringList titles;
    for (const RecordingNotificationServer::Shown& shown : server.shown())
        titles << shown.summary;
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("alone"), QStringLiteral("series-26h")}));
    EXPECT_TRUE(pendingIdentifiers().isEmpty()) << "the reminders not shown are gone all the same";
}

// With Denied, the due request is shown nowhere but is still taken off the pending list.
TEST_F(UserNotificationCenterTest, NothingIsShownWithoutPermission)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    RecordingNotificationServer server;
    ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
    relaunch().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    add(request(QStringLiteral("due"), 60));
    now_ = now_.addSecs(60);
    center_->deliverDueNotifications();
    TestSupport::spin(200);
    EXPECT_TRUE(server.shown().isEmpty());
    EXPECT_TRUE(pendingIdentifiers().isEmpty()) << "it came due all the same";
}

// While active, the delegate is asked about both requests; "hidden" gets None and is not sent, and
// "shown" gets Banner and reaches the server.
TEST_F(UserNotificationCenterTest, WhileActiveTheDelegateDecidesWhetherToShow)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    RecordingNotificationServer server;
    ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
    relaunch().setAuthorizationStatus(NotificationAuthorizationStatus::Authorized);
    Application::shared().transitionTo(ApplicationState::Active);
    add(request(QStringLiteral("hidden"), 60));
    now_ = now_.addSecs(60);
    center_->deliverDueNotifications();
    foregroundPresentation_ = NotificationPresentation::Banner;
    add(request(QStringLiteral("shown"), 60));
    now_ = now_.addSecs(60);
    center_->deliverDueNotifications();

    ASSERT_TRUE(waitUntil([&] { return server.shown().size() == 1; }));
    EXPECT_EQ(presentedWhileActive_, (QStringList{QStringLiteral("hidden"), QStringLiteral("shown")}));
    EXPECT_EQ(server.shown().first().body, QStringLiteral("Body of shown"));
    // The shared application is returned to the background for the tests that follow.
    Application::shared().transitionTo(ApplicationState::Background);
}

// No recording server is started here, yet delivery must still take the due request off the list
// and keep the later one.
TEST_F(UserNotificationCenterTest, WithoutANotificationServiceTheCentreCarriesOn)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    relaunch().setAuthorizationStatus(NotificationAuthorizationStatus::Authorized);
    add(request(QStringLiteral("due"), 60));
    add(request(QStringLiteral("later"), 600));
    now_ = now_.addSecs(60);
    center_->deliverDueNotifications();
    TestSupport::spin(200);
    EXPECT_EQ(pendingIdentifiers(), QStringList{QStringLiteral("later")});
}
