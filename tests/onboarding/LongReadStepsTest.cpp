// The long-read pieces of the onboarding: the scroll view's one-time preview scroll (both
// variants, and a touch that stops it), the placebo step that hosts it, and the article-topic
// step with its push tag, both reached through a router.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "support/AppTestSupport.h"
#include "services/Localised.h"
#include "onboarding/BaseAppOnboardingRouter.h"
#include "onboarding/BlogPostTopicsViewController.h"
#include "onboarding/OnboardingRouters.h"
#include "onboarding/OnboardingScrollView.h"
#include "onboarding/PlaceboViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/push/PushServiceClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenTestSupport.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

#include "FlowOwner.h"

namespace {

using namespace OnboardingSceneNames;

/// A long page (2000 points with a button near its top) in a 390 x 600 scroll view on screen.
class PreviewScrollTest : public ::testing::Test {
protected:
    // The host's zero-margin layout makes the scroll view fill the 390 x 600 window, so the
    // 2000-point page leaves well over 1000 points to scroll.
    void SetUp() override
    {
        host.resize(390, 600);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        scrollView = new OnboardingScrollView(&host);
        auto* page = new QWidget();
        page->setMinimumHeight(2000);
        pageButton = new QPushButton(QStringLiteral("on the page"), page);
        // The button sits in the first 60 points of the page; QTest delivers presses to it
        // directly, wherever the scroll has moved it.
        pageButton->setGeometry(20, 20, 200, 40);
        scrollView->setWidget(page);
        layout->addWidget(scrollView);
        host.show();
        // Waiting for exposure makes geometry and event delivery real before any scroll or click.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    QWidget host;
    OnboardingScrollView* scrollView = nullptr;
    QPushButton* pageButton = nullptr;
};

TEST_F(PreviewScrollTest, TheShortDipGoesDownAndBackOnceAndNeverAgain)
{
    EXPECT_FALSE(scrollView->previewScrollFinished());
    scrollView->playInitialScrollAnimation();
    // The short dip first passes 100 points down, then ends back at offset 0 with
    // previewScrollFinished set.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return scrollView->contentOffset() > 100; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return scrollView->previewScrollFinished(); }));
    EXPECT_EQ(scrollView->contentOffset(), 0) << "back at the top";
    EXPECT_FALSE(scrollView->isPreviewScrolling());

    // With the flag set, a second call starts nothing; only setPreviewScrollFinished(false) makes
    // the dip playable again.
    scrollView->playInitialScrollAnimation();
    EXPECT_FALSE(scrollView->isPreviewScrolling()) << "at most once in the life of the view";

    scrollView->setPreviewScrollFinished(false);
    scrollView->playInitialScrollAnimation();
    EXPECT_TRUE(scrollView->isPreviewScrolling()) << "playable again once reset";
}

TEST_F(PreviewScrollTest, ATouchDuringTheDipStopsItThenThePageReturnsToTheTop)
{
    scrollView->playInitialScrollAnimation();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return scrollView->contentOffset() > 0; }));
    // A press on something the page holds counts as a touch of the view.
    QTest::mousePress(pageButton, Qt::LeftButton);
    QTest::mouseRelease(pageButton, Qt::LeftButton);
    // The touch marks the preview finished at once, but in this variant the page still returns to
    // the top rather than stopping.
    EXPECT_TRUE(scrollView->previewScrollFinished());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !scrollView->isPreviewScrolling(); }));
    EXPECT_EQ(scrollView->contentOffset(), 0);
}

TEST_F(PreviewScrollTest, ATouchDuringTheLongScrollFreezesThePageWhereItIs)
{
    // This remote flag switches the preview to the long scroll, which a touch freezes instead of
    // reversing.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"shouldScrollOnboardingToBottom": true})"));
    // A separate shown window, so a click on it is a press outside the scroll view.
    QWidget elsewhere;
    elsewhere.show();
    scrollView->playInitialScrollAnimation();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return scrollView->contentOffset() > 0; }));
    QTest::mouseClick(&elsewhere, Qt::LeftButton);
    EXPECT_FALSE(scrollView->previewScrollFinished()) << "a press outside the view changes nothing";

    // A click inside the viewport stops the scroll at once and leaves the offset above 0; 300 ms
    // later it has not moved.
    QTest::mouseClick(scrollView->viewport(), Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_TRUE(scrollView->previewScrollFinished());
    EXPECT_FALSE(scrollView->isPreviewScrolling());
    const int frozen = scrollView->contentOffset();
    EXPECT_GT(frozen, 0);
    TestSupport::spin(300);
    EXPECT_EQ(scrollView->contentOffset(), frozen);
    scrollView->playInitialScrollAnimation();
    EXPECT_FALSE(scrollView->isPreviewScrolling()) << "no later call restarts it";
}

/// The two steps reached through a router over a flow owner, as in a running flow.
using LongReadStepsTest = OnboardingFlowTest;

TEST(BlogPostTopics, TitlesAreTextsOrTitledObjectsAndTheRestIsLeftOut)
{
    // The first two entries are kept as "Noise at work" and "Sleep and noise", in order. A
    // non-text title, a map without a title, a blank string and a number are all dropped.
    const QVariantList list{QVariantMap{{QStringLiteral("title"), QStringLiteral("Noise at work")}},
                            QStringLiteral("Sleep and noise"),
                            QVariantMap{{QStringLiteral("title"), 5}},
                            QVariantMap{{QStringLiteral("name"), QStringLiteral("untitled")}},
                            QStringLiteral("   "),
                            42};
    EXPECT_EQ(BlogPostTopicsViewController::topicTitles(list),
              (QStringList{QStringLiteral("Noise at work"), QStringLiteral("Sleep and noise")}));
}

TEST_F(LongReadStepsTest, TheTopicStepTagsTheChosenTopicsAndTheFlowGoesOnToThePlacebo)
{
    // The loopback server answers every request with status 200 and records the bodies the push
    // endpoint receives.
    LoopbackHttpServer pushService([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, {}, {}}; });
    UserDefaults::standard().setString(pushService.url().toString(), QString::fromLatin1(PushServiceClient::kEndpointKey));
    // The topics arrive as a JSON string nested in the JSON configuration, with three entries in
    // the two accepted shapes.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushwooshLogicEnabled": true,
        "blog_posts_segmentation_json": "[{\"title\": \"Noise at work\"}, \"Sleep and noise\", {\"title\": \"Concerts\"}]"})"));
    const auto router = startStepsFlow({QString::fromLatin1(kBlogPostsTableView), QString::fromLatin1(kPlacebo)});
    auto* topics = waitForFront<BlogPostTopicsViewController>();
    ASSERT_NE(topics, nullptr);
    ASSERT_EQ(topics->topicCount(), 3);
    EXPECT_EQ(topics->lblTitle()->text(), localised(QStringLiteral("onboarding.topics.title")));
    EXPECT_FALSE(topics->btnContinue()->isEnabled()) << "nothing chosen yet";

    QTest::mouseClick(topics->topicButton(0), Qt::LeftButton);
    QTest::mouseClick(topics->topicButton(2), Qt::LeftButton);
    // The second tap on topic 2 deselects it, leaving only the first topic chosen.
    QTest::mouseClick(topics->topicButton(2), Qt::LeftButton);  // changed their mind
    EXPECT_EQ(topics->chosenTopics(), QStringList{QStringLiteral("Noise at work")});
    EXPECT_TRUE(topics->btnContinue()->isEnabled());
    QTest::mouseClick(topics->btnContinue(), Qt::LeftButton);

    auto* placebo = waitForFront<PlaceboViewController>();
    ASSERT_NE(placebo, nullptr) << "the flow goes on";
    // Joins every recorded request body with newlines, so the checks search all requests at once.
    auto received = [&] {
        QByteArray all;
        for (const auto& request : pushService.requests())
            all += request.body + '\n';
        return all;
    };
    // The tag arrives later, so the test waits for the blog_post_list key; the deselected topic
    // must not appear in any body.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return received().contains("blog_post_list"); })) << received().constData();
    EXPECT_TRUE(received().contains("Noise at work"));
    EXPECT_FALSE(received().contains("Concerts"));

    // The placebo step previews its scroll once it is on screen and asks nothing.
    EXPECT_EQ(placebo->lblTitle()->text(), localised(QStringLiteral("onboarding.placebo.title")));
    // The placebo's preview scroll starts on its own once shown, without any input.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return placebo->scrollView()->contentOffset() > 0; }));
    QTest::mouseClick(placebo->btnContinue(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return owner->finishedCount == 1; }));
}

TEST_F(LongReadStepsTest, SkippingTheTopicsSendsNoTag)
{
    LoopbackHttpServer pushService([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, {}, {}}; });
    UserDefaults::standard().setString(pushService.url().toString(), QString::fromLatin1(PushServiceClient::kEndpointKey));
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushwooshLogicEnabled": true,
        "blog_posts_segmentation_json": "[\"Noise at work\"]"})"));
    const auto router = startStepsFlow({QString::fromLatin1(kBlogPostsTableView)});
    auto* topics = waitForFront<BlogPostTopicsViewController>();
    ASSERT_NE(topics, nullptr);
    QTest::mouseClick(topics->topicButton(0), Qt::LeftButton);
    QTest::mouseClick(topics->btnSkip(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return owner->finishedCount == 1; }));
    // Spinning 500 ms gives a tag request time to arrive; with skip pressed after a chosen topic,
    // none is sent.
    TestSupport::spin(500);
    EXPECT_EQ(pushService.requestCount(), 0);
}

}  // namespace
