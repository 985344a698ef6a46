/*
 * Runs the push service's permission flow once with a prompt that grants and once with one that
 * denies, chosen by the suite's bool parameter. The first request calls willShow once, asks the
 * prompt once and reports Authorized or Denied; only a grant leaves the seven-request first-start
 * series pending in the application's notification centre. A second request reports the stored
 * answer without showing or asking again. Each test builds its own service with its push channel
 * on a socket path in the temp directory.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <memory>

#include "shell/snmPushNotificationService.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "support/TestSupport.h"

namespace {

using TestSupport::waitUntil;

class AnsweringPrompt : public NotificationAuthorizationPrompt {
public:
    explicit AnsweringPrompt(bool granted) : granted_(granted) {}
    // Answers inline, before askForAuthorization returns, and counts each time it is asked.
    void askForAuthorization(std::function<void(bool)> answer) override
    {
        ++asked;
        answer(granted_);
    }
    int asked = 0;

private:
    bool granted_;
};

/// The push service over the application's notification centre, its push channel on a socket
/// of the test's own, and a prompt that answers as the test says.
class PushPermissionTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        prompt_ = std::make_shared<AnsweringPrompt>(GetParam());
        UserNotificationCenter::setAuthorizationPrompt(prompt_);
        service_ = std::make_unique<snmPushNotificationService>(UserNotificationCenter::current(),
                                                                QDir::tempPath() + QStringLiteral("/push.sock"));
    }
    void TearDown() override
    {
        service_.reset();
        UserNotificationCenter::setAuthorizationPrompt(nullptr);
    }

    /// Asks for permission and answers the status the completion received.
    int ask(int& willShowCalls)
    {
        int status = -1;
        service_->registerForRemoteNotificationFrom(QStringLiteral("MainViewController"), [&](int answer) { status = answer; },
                                                    [&] { ++willShowCalls; });
        // Waits until the completion sets a status of zero or more; on a timeout -1 comes back and
        // fails the comparisons.
        waitUntil([&] { return status >= 0; });
        return status;
    }

    std::shared_ptr<AnsweringPrompt> prompt_;
    std::unique_ptr<snmPushNotificationService> service_;
};

}  // namespace

TEST_P(PushPermissionTest, AsksOnceStartsTheSeriesWhenGrantedAndThenOnlyReports)
{
    const bool granted = GetParam();
    const int expected = granted ? snmPushNotificationService::Authorized : snmPushNotificationService::Denied;
    int willShowCalls = 0;
    EXPECT_EQ(ask(willShowCalls), expected);
    EXPECT_EQ(willShowCalls, 1);
    EXPECT_EQ(prompt_->asked, 1);
    EXPECT_EQ(service_->pushRequestStatus(), expected);
    // Read at once without waiting, so the series must already be pending by the time the
    // completion has run.
    EXPECT_EQ(UserNotificationCenter::current().pendingNotificationRequests().size(), granted ? 7 : 0)
        << "the first-start series follows a granted permission";

    EXPECT_EQ(ask(willShowCalls), expected);
    EXPECT_EQ(willShowCalls, 1) << "no question once the answer is known";
    EXPECT_EQ(prompt_->asked, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, PushPermissionTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Granted" : "Denied"; });
