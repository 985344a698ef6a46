/*
 * Checks small drawing and text helpers: the quadratic path built through data points, image fit,
 * fill and scaling geometry, linking a word in an attributed string, loading and rendering shipped
 * Lottie animations, and the animated button that plays one animation at a time and reports
 * completion.
 */
#include <gtest/gtest.h>

#include <QPainterPath>

#include "platform/animation/LottieAnimation.h"
#include "platform/animation/LottieAnimationView.h"
#include "support/TestSupport.h"
#include "ui/AttributedString.h"
#include "ui/ImageExtensions.h"
#include "ui/TextExtensions.h"
#include "ui/snmAnimateButtonView.h"

namespace {

TEST(QuadCurvedPath, PlacesControlPointsAtTheDataPointsHeights)
{
    // Each span between points is split at its midpoint. The first half is controlled at the start
    // point's height and the second at the end point's, so the first span gives controls 2.5,0
    // then 7.5,10 with ends 5,5 then 10,10.
    const auto path = TextExtensions::quadCurvedPathWithPoints({{0, 0}, {10, 10}, {20, 0}});
    ASSERT_EQ(path.start, QPointF(0, 0));
    const QVector<std::pair<QPointF, QPointF>> expected = {
        {{2.5, 0}, {5, 5}}, {{7.5, 10}, {10, 10}}, {{12.5, 10}, {15, 5}}, {{17.5, 0}, {20, 0}}};
    ASSERT_EQ(path.segments.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_FALSE(path.segments[i].isLine);
        EXPECT_EQ(path.segments[i].control, expected[i].first) << i;
        EXPECT_EQ(path.segments[i].end, expected[i].second) << i;
    }
    // The painter path must finish at the last data point, so every segment has to be emitted.
    EXPECT_EQ(path.toPainterPath().currentPosition(), QPointF(20, 0));
}

TEST(QuadCurvedPath, HandlesShortLists)
{
    // No points give an empty path, one point gives only a start, and two points give one straight
    // segment rather than a curve.
    EXPECT_TRUE(TextExtensions::quadCurvedPathWithPoints({}).toPainterPath().isEmpty());
    const auto single = TextExtensions::quadCurvedPathWithPoints({{3, 4}});
    EXPECT_EQ(single.start, QPointF(3, 4));
    EXPECT_TRUE(single.segments.isEmpty());
    const auto line = TextExtensions::quadCurvedPathWithPoints({{0, 0}, {5, 5}});
    ASSERT_EQ(line.segments.size(), 1);
    EXPECT_TRUE(line.segments[0].isLine);
}

TEST(ImageExtensions, FitsFillsAndScalesToAnEdge)
{
    // Fitting 100 by 50 into 50 by 50 scales by 0.5 to 50 by 25, centred at y 12.5. Filling scales
    // by 1 to cover the height, so 100 wide centred gives x -25.
    EXPECT_EQ(ImageExtensions::fitRect({100, 50}, {50, 50}), QRectF(0, 12.5, 50, 25));
    EXPECT_EQ(ImageExtensions::fillRect({100, 50}, {50, 50}), QRectF(-25, 0, 100, 50));
    QImage source(100, 50, QImage::Format_ARGB32);
    source.fill(Qt::red);
    // The result here is 100 by 100 pixels with the source in a middle band, so row 10 lies in the
    // empty band while the centre is red.
    const QImage fitted = ImageExtensions::imageByScalingProportionallyToSize(source, {50, 50});
    EXPECT_EQ(fitted.size(), QSize(100, 100));
    EXPECT_EQ(fitted.pixelColor(50, 10).alpha(), 0);   // the free band stays transparent
    EXPECT_EQ(fitted.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_TRUE(ImageExtensions::imageByScalingProportionallyToSize(QImage(), {50, 50}).isNull());

    QImage retina(400, 200, QImage::Format_ARGB32);  // 200 x 100 points at scale 2
    retina.setDevicePixelRatio(2);
    const QImage edged = ImageExtensions::scaleToEdgeSize(retina, 50);
    // The comparison is in points: pixels divided by the pixel ratio, so the 200 by 100 point
    // image scaled to a 50 edge is 50 by 25.
    EXPECT_EQ(QSizeF(edged.size()) / edged.devicePixelRatio(), QSizeF(50, 25));
}

TEST(AttributedString, LinksOnlyTheFirstOccurrence)
{
    // Linking splits the text into the words before, the linked first "terms" and the rest, which
    // is why runs()[1] is the link. A word that is absent returns false and leaves the string as
    // it was.
    AttributedString text("read the terms and the terms again", {});
    EXPECT_TRUE(text.setAsLink("terms", QUrl("https://example.org/terms")));
    int linked = 0;
    for (const auto& run : text.runs())
        linked += run.attributes.link ? 1 : 0;
    EXPECT_EQ(linked, 1);
    EXPECT_EQ(text.runs()[1].text, "terms");
    EXPECT_FALSE(text.setAsLink("privacy", QUrl("https://example.org")));
    EXPECT_EQ(text.string(), "read the terms and the terms again");
}

TEST(LottieAnimation, LoadsShippedAnimationsAndRefusesBadOnes)
{
    const auto animation = LottieAnimation::named("sound_waves");
    ASSERT_TRUE(animation);
    EXPECT_GT(animation->totalFrames(), 1);
    // Frame 10 drawn at 120 by 120 must be nearly opaque at the centre pixel.
    const QImage frame = animation->renderFrame(10, {120, 120});
    EXPECT_GT(frame.pixelColor(60, 60).alpha(), 200);  // the source dot is drawn
    EXPECT_FALSE(LottieAnimation::named("no_such_animation"));
    // Malformed JSON is refused just as an unknown name is.
    EXPECT_FALSE(LottieAnimation::fromData("{not json", "bad"));
}

TEST(snmAnimateButtonView, PlaysOnceIgnoringRepeatsAndKeepsItsHighlight)
{
    snmAnimateButtonView card;
    card.resize(160, 160);
    card.setAnimationName("sound_waves");
    card.show();
    int completions = 0;
    bool finished = false;
    // The first call's completion runs once with true. The second call made while playing never
    // runs its completion, so the count stays at 1 even after extra spinning.
    card.playAnimation([&](bool done) {
        ++completions;
        finished = done;
    });
    card.playAnimation([&](bool) { ++completions; });  // ignored while playing
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completions > 0; }));
    TestSupport::spin(100);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    // After playing, the main subview's background still resolves to the highlight colour.
    EXPECT_EQ(RefreshColorScheme::backgroundColor(card.mainSubview()).resolved(),
              QColor::fromRgbF(0.79f, 0.22f, 0.28f, 1));
}

TEST(snmAnimateButtonView, AnUnknownAnimationCompletesWithFalse)
{
    snmAnimateButtonView card;
    card.setAnimationName("no_such_animation");
    std::optional<bool> result;
    // An unknown name completes before playAnimation returns, so result is already set when
    // checked.
    card.playAnimation([&](bool done) { result = done; });
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
}

}  // namespace
