// The rating prompt's counters and the new-feature badges, against the real user-defaults store
// and remote configuration fetched from a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QTest>

#include "support/AppTestSupport.h"
#include "ui/NewFeatureBadgeView.h"
#include "services/NewFeatureManager.h"
#include "shell/hmShowRating.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Localization.h"
#include "platform/store/StoreReviewController.h"
#include "platform/views/AlertController.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "support/LogCapture.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace {

/// Which of calls 1..n asked for the prompt.
QList<int> askingCalls(const QString& key, int frequency, int calls, const QString& build = QStringLiteral("1"))
{
    // On each call showRatingDialogForKey also raises the key's stored count (the tests read it
    // back); the numbers of the calls that answered true are collected.
    QList<int> asked;
    for (int call = 1; call <= calls; ++call)
        if (hmShowRating::showRatingDialogForKey(key, frequency, build))
            asked.append(call);
    return asked;
}

TEST(RatingPrompt, AsksOnTheFirstQualifyingCallOfEachBuildOnly)
{
    struct Case {
        int frequency;
        QList<int> asking;
    };
    // Frequencies 5 and 7 ask at that call and 1 asks at the first. Negative frequencies ask where
    // their absolute value does (-1 at call 1, -5 at call 5), and 0 never asks. In twelve calls of
    // one build, each case asks at most once.
    const QList<Case> cases = {{5, {5}}, {1, {1}}, {-1, {1}}, {-5, {5}}, {0, {}}, {7, {7}}};
    for (const Case& c : cases) {
        // Each case has its own key, e.g. frequency -5 gives "prompt95", so the counts of
        // different cases never mix.
        const QString key = QStringLiteral("prompt%1").arg(c.frequency + 100);
        EXPECT_EQ(askingCalls(key, c.frequency, 12), c.asking) << "frequency " << c.frequency;
        // The stored count reaches 12 whether or not the prompt was shown.
        EXPECT_EQ(UserDefaults::standard().integerForKey(key), 12) << "the count keeps growing";
    }
}

TEST(RatingPrompt, StoresTheCountAndTheBuildMarkAndRequestsTheStorePrompt)
{
    // The request counter is shared by the whole process, so the check is relative.
    const int before = StoreReviewController::requestCount();
    // Four calls with frequency 5 do not ask. They leave the count at 4 and no build mark.
    EXPECT_EQ(askingCalls(QStringLiteral("openRecordsRatingPrompt"), 5, 4), QList<int>{});
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("openRecordsRatingPrompt")), 4);
    // The build-mark key is the prompt key with the build appended: "openRecordsRatingPrompt" +
    // "1".
    EXPECT_FALSE(UserDefaults::standard().hasStoredValue(QStringLiteral("openRecordsRatingPrompt1")));
    EXPECT_TRUE(hmShowRating::showRatingDialogForKey(QStringLiteral("openRecordsRatingPrompt"), 5, QStringLiteral("1")));
    // Asking writes the build into the mark and adds exactly one store request.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("openRecordsRatingPrompt1")), QStringLiteral("1"));
    EXPECT_EQ(StoreReviewController::requestCount(), before + 1);
    // Calls 6 to 10 of build 1 ask nothing, call 10 included, because the mark for build 1 is
    // already stored.
    EXPECT_EQ(askingCalls(QStringLiteral("openRecordsRatingPrompt"), 5, 5), QList<int>{}) << "call 10 of the same build";
}

TEST(RatingPrompt, ANewBuildAsksAgainAtItsNextQualifyingCall)
{
    const QString key = QStringLiteral("mainScreenRatingPrompt");
    // Under build 41, calls 1 to 7 ask only at call 5.
    EXPECT_EQ(askingCalls(key, 5, 7, QStringLiteral("41")), QList<int>{5});
    // Calls 8, 9 and 10 of build 42.
    EXPECT_EQ(askingCalls(key, 5, 3, QStringLiteral("42")), (QList<int>{3}));
}

// The app's own qualifying call only writes a log line, while the user's request presents an
// alert.
TEST(RatingPrompt, TheAppsOwnRequestShowsNothingOnADesktopButTheUsersTapShowsTheDialog)
{
    Window window;
    auto* screen = new ViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    // The root view must be loaded and visible; otherwise the later check for no presented dialog
    // would prove nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->isViewLoaded() && screen->view()->isVisible(); }));

    // LogCapture collects log output so the test can find the line saying nothing is shown.
    TestSupport::LogCapture log;
    // The fifth call still answers true; only the display is skipped.
    EXPECT_EQ(askingCalls(QStringLiteral("openRecordDetailsRatingPrompt"), 5, 5), QList<int>{5});
    ScreenTestSupport::waitForTransitions(window);
    EXPECT_EQ(screen->presentedViewController(), nullptr) << "no unasked dialog at the fifth visit";
    EXPECT_TRUE(log.contains(QStringLiteral("nothing is shown")));

    // This request presents an AlertController whose message is the localized
    // "store.review.message".
    StoreReviewController::requestReviewByUser();
    ScreenTestSupport::waitForTransitions(window);
    auto* dialog = qobject_cast<AlertController*>(screen->presentedViewController());
    ASSERT_NE(dialog, nullptr) << "a Rate button of the user's own shows the dialog";
    EXPECT_EQ(dialog->message(), Localization::localizedString(QStringLiteral("store.review.message")));
}

TEST(RatingPrompt, KeysCountIndependently)
{
    // Counts are kept per key: "b" asks at its own second call, no matter how often "a" was
    // called.
    EXPECT_EQ(askingCalls(QStringLiteral("a"), 2, 2), QList<int>{2});
    EXPECT_EQ(askingCalls(QStringLiteral("b"), 2, 2), QList<int>{2});
}

// runVersion replaces the shared NewFeatureManager with one built for the given version string.
class NewFeatureBadges : public ::testing::Test {
protected:
    void runVersion(const QString& version) { NewFeatureManager::setSharedInstance(std::make_unique<NewFeatureManager>(version)); }
};

TEST_F(NewFeatureBadges, VisibilityFollowsVersionExploredFlagAndRemoteSwitch)
{
    const QString nr = QStringLiteral("7_0.mainView.weightings_popup.NR");
    struct Case {
        const char* version;
        const char* featureId;
        bool visible;
    };
    // A "7_0" feature shows under versions 7.1 and 7.0.1 but not under 8.2 or 1.0.0. An "8_2"
    // feature shows under 8.2.1, and an "8_1_1" feature under 8.1.1.
    const QList<Case> cases = {{"7.1", "7_0.mainView.weightings_popup.NR", true},
                               {"7.0.1", "7_0.spectrum_view.question", true},
                               {"8.2", "7_0.mainView.weightings_popup.NR", false},
                               {"8.2.1", "8_2.mainView.sound_level_popup.type_detection", true},
                               {"8.1.1", "8_1_1.mainView.sound_level", true},
                               {"1.0.0", "7_0.mainView.weightings_popup.NR", false}};
    for (const Case& c : cases) {
        runVersion(QString::fromLatin1(c.version));
        // Each case uses a new badge, and its visibility is checked right after setFeatureId.
        NewFeatureBadgeView badge;
        badge.setFeatureId(QString::fromLatin1(c.featureId));
        EXPECT_EQ(!badge.isHidden(), c.visible) << c.version << " " << c.featureId;
    }

    runVersion(QStringLiteral("7.1"));
    NewFeatureBadgeView badge;
    badge.setFeatureId(nr);
    ASSERT_FALSE(badge.isHidden());
    // Exploring hides the badge and stores that it was explored.
    badge.featureExplored();
    EXPECT_TRUE(badge.isHidden());
    // After the relaunch the manager is built again, so the new badge must read the explored flag
    // back from the store.
    AppTestSupport::relaunch();
    runVersion(QStringLiteral("7.1"));
    NewFeatureBadgeView later;
    later.setFeatureId(nr);
    EXPECT_TRUE(later.isHidden()) << "explored stays explored after a restart";

    // A different feature id that was never explored is still shown.
    NewFeatureBadgeView other;
    other.setFeatureId(QStringLiteral("7_0.mainView.weightings_popup.NC"));
    ASSERT_FALSE(other.isHidden());
    // setFeatureId is called again after the remote switch is applied, and with the switch off the
    // badge must hide.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"newFeatureBadge": false})"));
    other.setFeatureId(QStringLiteral("7_0.mainView.weightings_popup.NC"));
    EXPECT_TRUE(other.isHidden()) << "the remote switch off hides every badge";
}

TEST_F(NewFeatureBadges, DisabledExploringKeepsTheBadgeAndHidingCollapsesItsWidth)
{
    runVersion(QStringLiteral("8.2"));
    NewFeatureBadgeView badge;
    // With exploring disabled, featureExplored neither hides the badge nor stores a true flag
    // under the feature id.
    badge.setDisableExploreFeature(true);
    badge.setFeatureId(QStringLiteral("8_2.mainView.sound_level_popup.type_detection"));
    badge.featureExplored();
    EXPECT_FALSE(badge.isHidden());
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("8_2.mainView.sound_level_popup.type_detection")));
    // The width constraint priority is 250 while the badge is shown. Once it is hidden the
    // priority is 999 and its size hint width is 0, so a layout gives it no space.
    EXPECT_EQ(badge.widthConstraintPriority(), 250);
    EXPECT_GT(badge.sizeHint().width(), 0);
    badge.setHidden(true);
    EXPECT_EQ(badge.widthConstraintPriority(), 999);
    EXPECT_EQ(badge.sizeHint().width(), 0);
}

// StrokePairState::at(time, D, m, Lm, Lb) gives the fractions of the view outline's head (mainEnd)
// and tail (mainStart) and of the badge outline's head (badgeEnd).
TEST(BadgeStrokeAnimation, HeadRunsAroundTheViewThenIntoTheBadgeWhileTheTailFollows)
{
    // D = 1.5 s, m = 0.2, the badge outline a fifth of the view's: f = 0.3 s, d = 1.2 s.
    const double D = 1.5, m = 0.2, Lm = 500, Lb = 100;
    // At time 0 nothing is drawn; at time D all three fractions are 1.
    const StrokePairState start = StrokePairState::at(0, D, m, Lm, Lb);
    EXPECT_DOUBLE_EQ(start.mainEnd, 0);
    EXPECT_DOUBLE_EQ(start.mainStart, 0);
    EXPECT_DOUBLE_EQ(start.badgeEnd, 0);
    const StrokePairState end = StrokePairState::at(D, D, m, Lm, Lb);
    EXPECT_DOUBLE_EQ(end.mainEnd, 1);
    EXPECT_DOUBLE_EQ(end.mainStart, 1);
    EXPECT_DOUBLE_EQ(end.badgeEnd, 1);
    // Eased time t = D (s/D)^2: at t = d (s = sqrt(0.8) D) the view outline's tail is at 0.95
    // and the badge outline starts.
    const double atD = std::sqrt(1.2 / 1.5) * D;
    // atD ≈ 1.342 s gives eased time 1.5 × 0.8 = 1.2 s = d: the head is at 1, the tail at 0.95 and
    // the badge outline has not started.
    const StrokePairState handOver = StrokePairState::at(atD, D, m, Lm, Lb);
    EXPECT_NEAR(handOver.mainEnd, 1, 1e-9);
    EXPECT_NEAR(handOver.mainStart, 0.95, 1e-9);
    EXPECT_NEAR(handOver.badgeEnd, 0, 1e-9);
    // Early on only the head has moved.
    const StrokePairState early = StrokePairState::at(0.3, D, m, Lm, Lb);
    EXPECT_GT(early.mainEnd, 0);
    EXPECT_DOUBLE_EQ(early.mainStart, 0);
}

TEST_F(NewFeatureBadges, AttentionAnimationDrawsFourOutlinesAndThenShowsTheBadge)
{
    runVersion(QStringLiteral("7.1"));
    QWidget parent;
    parent.resize(300, 200);
    QWidget marked(&parent);
    marked.setGeometry(50, 60, 120, 40);
    marked.setProperty("cornerRadius", 8.0);
    AnimatedNewFeatureBadgeView badge(&parent);
    // The marked view spans x 50 to 170 and y 60 to 100, and the badge spans x 140 to 180 and y 51
    // to 69. Their overlap is x 140 to 170 and y 60 to 69, so the outlines meet at (170, 69).
    badge.setGeometry(140, 51, 40, 18);
    badge.hide();
    parent.show();
    // This builds an overlay of four stroke layers: two white, the third in the red checked below.
    badge.animateHiding(false, &marked);
    ASSERT_NE(badge.strokeOverlay(), nullptr);
    const QList<StrokeLayer> layers = badge.strokeOverlay()->layers();
    ASSERT_EQ(layers.size(), 4);
    EXPECT_EQ(layers[0].color, QColor(Qt::white));
    EXPECT_EQ(layers[1].color, QColor(Qt::white));
    EXPECT_EQ(layers[2].color, QColor(0xCA, 0x39, 0x47));
    // Both outlines end where the view meets the badge: the bottom-right of their overlap.
    const QRectF overlap = QRectF(marked.geometry()).intersected(badge.geometry());
    const QPointF meeting(overlap.left() + overlap.width(), overlap.top() + overlap.height());
    // Layer 0 ends at the meeting point, and layer 1 both starts and ends there. Layer 0's width
    // matches the marked view's width to within a point.
    EXPECT_EQ(layers[0].path.currentPosition(), meeting);
    EXPECT_EQ(layers[1].path.currentPosition(), meeting);
    EXPECT_EQ(QPointF(layers[1].path.elementAt(0)), meeting);
    EXPECT_NEAR(layers[0].path.boundingRect().width(), marked.width(), 1.0);
    // Once the badge is visible and the overlay has stopped, layers 2 and 3 are fully drawn.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return badge.isVisible() && !badge.strokeOverlay()->isRunning(); }));
    EXPECT_DOUBLE_EQ(badge.strokeOverlay()->layers()[2].strokeEnd, 1);
    EXPECT_DOUBLE_EQ(badge.strokeOverlay()->layers()[3].strokeEnd, 1);
}

}  // namespace
