// System utilities: the once-per-key marker, permission checks over a scripted authority,
// opening addresses (recorded through a URL handler) and the external-audio test.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include "services/Utils.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestSupport.h"

namespace {

using Kind = PermissionAuthority::Kind;
using Status = PermissionAuthority::Status;

/// Answers with a fixed status and, when asked, with a fixed decision from another thread.
class ScriptedAuthority : public PermissionAuthority {
public:
    ScriptedAuthority(Status status, Status decision) : status_(status), decision_(decision) {}
    Status status(Kind) const override { return status_; }
    // Counts the call and delivers the decision on a detached std::thread, so the answer arrives
    // off the calling thread and possibly after request returns; callers must wait for it.
    void request(Kind, std::function<void(Status)> answer) override
    {
        ++requests;
        std::thread([answer, decision = decision_] { answer(decision); }).detach();
    }
    // Atomic so the test can read it without a lock; each case expects 0 or 1.
    std::atomic<int> requests = 0;

private:
    Status status_;
    Status decision_;
};

/// Records every address the desktop is asked to open for one scheme.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Registers the open slot as the desktop handler for the scheme, so QDesktopServices::openUrl
    // for it reaches open() instead of the system; the destructor removes the handler so later
    // tests get the default back.
    explicit OpenedUrls(const QString& scheme) : scheme_(scheme) { QDesktopServices::setUrlHandler(scheme, this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(scheme_); }
    // Filled in call order by open; tests read it right after openURL returns without waiting.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    QString scheme_;
};

}  // namespace

// Uses UserDefaults::standard(), so the key must be absent beforehand for the first call to answer
// true; any stored value, not only "Yes", counts as already seen, as the last check after
// overwriting shows.
TEST(Utils, TheFirstTimeMarkerAnswersTrueOnceAndStoresYes)
{
    const QString key = QStringLiteral("mainViewContrStart");
    EXPECT_TRUE(Utils::checkIfFirstTimeAndPutKeyIfSo(key));
    EXPECT_EQ(UserDefaults::standard().stringForKey(key), QStringLiteral("Yes"));
    EXPECT_FALSE(Utils::checkIfFirstTimeAndPutKeyIfSo(key));
    UserDefaults::standard().setString(QStringLiteral("changed by someone"), key);
    EXPECT_FALSE(Utils::checkIfFirstTimeAndPutKeyIfSo(key));
}

// Eight threads each call the marker for the same fifty keys, race_0 to race_49, 400 calls in all;
// the number of true answers must equal the key count, 50.
TEST(Utils, OnlyOneOfManyConcurrentCallersIsFirst)
{
    std::atomic<int> firsts = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back(QThread::create([&] {
            for (int round = 0; round < 50; ++round) {
                if (Utils::checkIfFirstTimeAndPutKeyIfSo(QStringLiteral("race_%1").arg(round)))
                    ++firsts;
            }
        }));
    }
    // Started in a loop of their own after all are created, so the threads begin close together
    // and compete for the same keys.
    for (auto& thread : threads)
        thread->start();
    for (auto& thread : threads)
        thread->wait();
    EXPECT_EQ(firsts, 50);
}

// A status already decided answers without asking (0 requests); only NotDetermined asks the
// authority, and then its decision picks the block. Each case installs a fresh authority, so the
// request count belongs to that case alone.
TEST(Utils, CameraPermissionCallsTheBlockOfTheDecision)
{
    struct Case {
        Status status;
        Status decision;
        bool authorized;
        int requests;
    };
    const Case cases[] = {
        {Status::Authorized, Status::Authorized, true, 0},
        {Status::Denied, Status::Authorized, false, 0},
        {Status::Restricted, Status::Authorized, false, 0},
        {Status::NotDetermined, Status::Authorized, true, 1},
        {Status::NotDetermined, Status::Denied, false, 1},
    };
    for (const Case& c : cases) {
        auto authority = std::make_shared<ScriptedAuthority>(c.status, c.decision);
        Utils::setPermissionAuthority(authority);
        std::atomic<int> authorized = 0;
        std::atomic<int> denied = 0;
        Utils::checkCameraPermissionsWithAuthorizedBlock([&] { ++authorized; }, [&] { ++denied; });
        // A decision comes from the authority's detached thread, so the test polls until either
        // block has run before checking which one.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return authorized + denied > 0; }));
        EXPECT_EQ(authorized, c.authorized ? 1 : 0) << int(c.status);
        EXPECT_EQ(denied, c.authorized ? 0 : 1) << int(c.status);
        EXPECT_EQ(authority->requests, c.requests) << int(c.status);
    }
}

// The first half checks that an answer from a background thread reaches the block on the main
// thread; the second that a Limited status runs neither block.
TEST(Utils, PhotoLibraryAnswersAfterAQuestionArriveOnTheMainThreadAndLimitedCallsNeither)
{
    Utils::setPermissionAuthority(std::make_shared<ScriptedAuthority>(Status::NotDetermined, Status::Authorized));
    std::atomic<bool> onMain = false;
    std::atomic<bool> called = false;
    Utils::checkPhotoLibraryPermissionsWithAuthorizedBlock([&] { onMain = MainQueue::isMainThread(); called = true; }, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return called.load(); }));
    EXPECT_TRUE(onMain);

    Utils::setPermissionAuthority(std::make_shared<ScriptedAuthority>(Status::Limited, Status::Authorized));
    bool any = false;
    Utils::checkPhotoLibraryPermissionsWithAuthorizedBlock([&] { any = true; }, [&] { any = true; });
    // No answer is awaited here, so the event loop is spun for a while and neither block may have
    // run in that time.
    TestSupport::spin(20);
    EXPECT_FALSE(any);
}

// An Authorized status completes before the call returns, so granted is checked without waiting,
// and "Yes" is stored under firstRequestMicrophone. NotDetermined goes through the authority's
// thread, hence the atomic -1 sentinel and the wait.
TEST(Utils, MicrophoneCompletesWithTheDecisionAndMarksTheFirstRequest)
{
    Utils::setPermissionAuthority(std::make_shared<ScriptedAuthority>(Status::Authorized, Status::Authorized));
    std::optional<bool> granted;
    Utils::checkMicrophonePermissionsWithCompletionBlock([&](bool g) { granted = g; });
    ASSERT_TRUE(granted.has_value());
    EXPECT_TRUE(*granted) << "an already granted microphone completes at once";
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("firstRequestMicrophone")), QStringLiteral("Yes"));

    Utils::setPermissionAuthority(std::make_shared<ScriptedAuthority>(Status::NotDetermined, Status::Denied));
    std::atomic<int> answer = -1;
    Utils::checkMicrophonePermissionsWithCompletionBlock([&](bool g) { answer = g ? 1 : 0; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answer != -1; }));
    EXPECT_EQ(answer, 0);
}

// With the https handler installed, opening goes through the handler and completes with true
// before openURL returns; an empty URL and a string without a scheme complete with false and never
// reach the handler, so the count stays at 1.
TEST(Utils, OpeningAnAddressGoesToItsHandlerAndAnUnopenableOneCompletesWithFalse)
{
    OpenedUrls opened(QStringLiteral("https"));
    std::optional<bool> result;
    Utils::openURL(QUrl(QStringLiteral("https://example.org/privacy")), [&](bool ok) { result = ok; });
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl(QStringLiteral("https://example.org/privacy")));
    EXPECT_EQ(result, std::optional<bool>(true));

    for (const QUrl& unopenable : {QUrl(), QUrl(QStringLiteral("no scheme at all"))}) {
        std::optional<bool> failed;
        Utils::openURL(unopenable, [&](bool ok) { failed = ok; });
        EXPECT_EQ(failed, std::optional<bool>(false)) << unopenable.toString().toStdString();
    }
    EXPECT_EQ(opened.urls.size(), 1);
}

// Any external port on either side counts: headphones or any Bluetooth output, or a Bluetooth HFP
// or headset mic input. Only built-in ports, or no ports at all, give false.
TEST(Utils, ExternalAudioIsHeadphonesHeadsetsAndBluetoothOnEitherSide)
{
    using namespace AudioPortType;
    struct Case {
        QStringList outputs;
        QStringList inputs;
        bool external;
    };
    const Case cases[] = {
        {{builtInSpeaker}, {builtInMic}, false},
        {{headphones}, {builtInMic}, true},
        {{builtInSpeaker}, {builtInMic, bluetoothHFP}, true},
        {{bluetoothA2DP}, {}, true},
        {{bluetoothLE}, {}, true},
        {{builtInSpeaker}, {headsetMic}, true},
        {{}, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::usingExternalOutput(c.outputs, c.inputs), c.external) << c.outputs.join(',').toStdString();
}

#include "UtilsTest.moc"
