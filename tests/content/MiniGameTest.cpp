// The mini game's rules run frame by frame at the fixed step, and its screen offscreen.
#include <gtest/gtest.h>

#include <QTest>

#include "content/game/GameController.h"
#include "content/game/GameScene.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "ui/Label.h"

namespace {

struct RecordingDelegate : SceneDelegate {
    int starts = 0, plays = 0, wasted = 0;
    QList<qint32> scores;
    void eventStart() override { ++starts; }
    void eventPlay() override { ++plays; }
    void eventWasted() override { ++wasted; }
    void scoreUpdate(qint32 score) override { scores.append(score); }
};

TEST(MiniGame, PipePairsFillTheWidth)
{
    for (const auto& [width, pairs] : QList<QPair<double, int>>{{375, 3}, {390, 3}, {391, 4}, {130, 1}, {768, 6}}) {
        Scene scene(QSizeF(width, 667));
        EXPECT_EQ(scene.nbObstacles(), pairs) << width;
        EXPECT_EQ(scene.topPipes().size(), pairs);
        EXPECT_DOUBLE_EQ(scene.topPipes().first().position.x(), width + 100);
        for (int i = 0; i < pairs; ++i) {
            const SpriteNode& top = scene.topPipes()[i];
            const SpriteNode& bottom = scene.bottomPipes()[i];
            EXPECT_DOUBLE_EQ(top.position.y() - (bottom.position.y() + bottom.size.height()), Scene::kPipeGap);
            if (i > 0)
                EXPECT_DOUBLE_EQ(top.position.x(), scene.topPipes()[i - 1].position.x() + bottom.size.width() + Scene::kPipeSpacing);
        }
    }
}

TEST(MiniGame, ARunEndsOnItsFirstContactAndKeepsTheBestScore)
{
    Score::setBestScore(3);
    Scene scene(QSizeF(375, 667));
    RecordingDelegate delegate;
    scene.setDelegate(&delegate);
    for (int frame = 0; frame < 30; ++frame)
        scene.advanceFrame();
    EXPECT_FALSE(Scene::isOver()) << "hovering touches nothing";
    const double hoverY = scene.bird().position.y();
    EXPECT_NEAR(hoverY, 667 / 2.0, 6.5);

    scene.touchesBegan();
    EXPECT_EQ(delegate.plays, 1);
    scene.advanceFrame();
    EXPECT_GT(scene.bird().position.y(), hoverY) << "the kick sends the bird up";
    int frames = 0;
    while (!Scene::isOver() && frames < 600) {
        scene.advanceFrame();
        ++frames;
    }
    ASSERT_TRUE(Scene::isOver()) << "falling ends on the floor";
    EXPECT_EQ(delegate.wasted, 1);
    const QPointF resting = scene.bird().position;
    for (int frame = 0; frame < 120; ++frame)
        scene.advanceFrame();
    EXPECT_EQ(delegate.wasted, 1) << "later contacts of the same run do nothing";
    EXPECT_NEAR(scene.bird().position.y(), resting.y(), 1.0) << "physics goes on: the bird lies on the floor";
    EXPECT_EQ(Score::bestScore(), 3) << "a score of 0 does not beat 3";

    scene.touchesBegan();  // a tap after the end starts a new run
    EXPECT_FALSE(Scene::isOver());
    EXPECT_EQ(delegate.starts, 1);
    EXPECT_FALSE(scene.bird().isPlaying());
}

/// Plays a run with a simple pilot (kick whenever the bird is below the coming gap's middle)
/// until it ends or scores `target`.
void autopilot(Scene& scene, qint64 target)
{
    scene.touchesBegan();
    for (int frame = 0; !Scene::isOver() && scene.score() < target && frame < 20000; ++frame) {
        const SpriteNode* next = nullptr;
        for (const SpriteNode& top : scene.topPipes())
            if (top.position.x() + top.size.width() > scene.bird().position.x() - 14 && (!next || top.position.x() < next->position.x()))
                next = &top;
        const double gapMiddle = next ? next->position.y() - Scene::kPipeGap / 2 : scene.size().height() / 2;
        if (scene.bird().position.y() < gapMiddle - 20)
            scene.touchesBegan();
        scene.advanceFrame();
    }
}

TEST(MiniGame, PassingPipesScoresAndABigScoreShrinksTheLabel)
{
    // The gaps follow the C library's generator; the first of these fixed seeds whose gaps the
    // simple pilot can follow to 11 points is played.
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        Math::setRandomSeed(seed);
        Scene scene(QSizeF(375, 667));
        RecordingDelegate delegate;
        scene.setDelegate(&delegate);
        EXPECT_DOUBLE_EQ(scene.scoreFontSize(), 500);
        autopilot(scene, 11);
        if (scene.score() < 11)
            continue;
        EXPECT_EQ(delegate.scores, (QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << "one point per pipe";
        EXPECT_DOUBLE_EQ(scene.scoreFontSize(), 340);
        EXPECT_EQ(scene.scoreLabelPosition(), QPointF(375 / 2.0, 120));
        return;
    }
    FAIL() << "no seed let the pilot pass 11 pipes";
}

TEST(MiniGame, EveryPipeThePilotPassesScoresOnceAtEveryWidth)
{
    // Pipes 182 points apart moving 3 per frame reach the bird's x at every phase of a frame's
    // travel, including exactly on it; each of them must score.
    for (const double width : {320.0, 375.0, 390.0, 391.0, 414.0, 768.0, 1024.0}) {
        bool played = false;
        for (unsigned int seed = 1; seed <= 60 && !played; ++seed) {
            Math::setRandomSeed(seed);
            Scene scene(QSizeF(width, 667));
            RecordingDelegate delegate;
            scene.setDelegate(&delegate);
            scene.touchesBegan();
            int passed = 0;
            for (int frame = 0; !Scene::isOver() && passed < 8 && frame < 20000; ++frame) {
                const SpriteNode* next = nullptr;
                for (const SpriteNode& top : scene.topPipes())
                    if (top.position.x() + top.size.width() > scene.bird().position.x() - 14 && (!next || top.position.x() < next->position.x()))
                        next = &top;
                const double gapMiddle = next ? next->position.y() - Scene::kPipeGap / 2 : scene.size().height() / 2;
                if (scene.bird().position.y() < gapMiddle - 20)
                    scene.touchesBegan();
                // Pipes whose middle lies at or ahead of the bird before the frame and behind it after.
                QList<double> ahead;
                for (const SpriteNode& top : scene.topPipes())
                    ahead.append(top.position.x() + top.size.width() / 2 - scene.bird().position.x());
                scene.advanceFrame();
                for (int i = 0; i < scene.topPipes().size(); ++i) {
                    const SpriteNode& top = scene.topPipes()[i];
                    if (ahead[i] >= 0 && top.position.x() + top.size.width() / 2 < scene.bird().position.x())
                        ++passed;
                }
            }
            if (passed < 8)
                continue;  // the pilot crashed first: try the next gaps
            played = true;
            EXPECT_EQ(scene.score(), passed) << "width " << width << ", seed " << seed;
            EXPECT_EQ(delegate.scores.size(), passed) << "width " << width;
        }
        EXPECT_TRUE(played) << "no seed let the pilot pass 8 pipes at width " << width;
    }
}

TEST(MiniGamePhysics, ABodyOnAFlankFallsPastIt)
{
    GamePhysicsWorld world;
    const QRectF pipe(100, 0, 52, 600);  // y up: from the floor to 600
    world.addEdgeLoop(pipe, Scene::kPipeCategory, Scene::kBirdCategory);
    // The bird overlaps the pipe's left flank, high up, and is still.
    const int bird = world.addDynamicRectangle(QRectF(80, 500, 26, 18), 0.1, Scene::kBirdCategory, 0);
    int contacts = 0;
    world.setContactHandler([&](const GamePhysicsWorld::Body&, const GamePhysicsWorld::Body&) { ++contacts; });
    for (int frame = 0; frame < 30; ++frame)  // half a second
        world.step();
    // Free fall for 0.5 s drops 1470 / 2 × 0.25 ≈ 184 points.
    EXPECT_LT(world.body(bird)->frame.y(), 500 - 150) << "held against the flank at " << world.body(bird)->frame.y();
    EXPECT_EQ(contacts, 1) << "one touch, reported once";

    // A body landing on the pipe's open end stops there.
    const int lander = world.addDynamicRectangle(QRectF(110, 620, 26, 18), 0.1, Scene::kBirdCategory, 0);
    for (int frame = 0; frame < 60; ++frame)
        world.step();
    EXPECT_DOUBLE_EQ(world.body(lander)->frame.y(), 600);
    EXPECT_DOUBLE_EQ(world.body(lander)->velocity.y(), 0);
}

TEST(MiniGameClock, FramesFollowElapsedTimeWithACap)
{
    struct Case {
        double carryBefore, elapsed;
        int frames;
        double carryAfter;
    };
    constexpr double kFrame = 1.0 / 60.0;
    const Case cases[] = {
        {0, kFrame, 1, 0},                    // a tick on time
        {0, 3 * kFrame, 3, 0},                // a late tick runs the frames it owes
        {0, 0.5 * kFrame, 0, 0.5 * kFrame},   // an early tick runs none and keeps the time
        {0.5 * kFrame, 0.6 * kFrame, 1, 0.1 * kFrame},
        {0, 2.0, GameController::kMaxFramesPerTick, 0},  // a stalled window does not fast-forward
        {0, -1.0, 0, 0},
    };
    for (const Case& c : cases) {
        double carry = c.carryBefore;
        EXPECT_EQ(GameController::framesDue(carry, c.elapsed), c.frames) << c.elapsed;
        EXPECT_NEAR(carry, c.carryAfter, 1e-9) << c.elapsed;
    }
}

TEST(MiniGame, MedalsByScoreAndBestScoreOnlyWhenBeaten)
{
    struct Case {
        qint64 score;
        const char* medal;
    };
    for (const Case& c : QList<Case>{{0, ""}, {9, ""}, {10, "medal_bronze"}, {19, "medal_bronze"}, {20, "medal_silver"},
                                     {30, "medal_gold"}, {39, "medal_gold"}, {40, "medal_platinum"}, {400, "medal_platinum"}})
        EXPECT_EQ(GameController::medalForScore(c.score), QString::fromLatin1(c.medal)) << c.score;
    EXPECT_EQ(Score::bestScore(), 0);
    Score::registerScore(12);
    Score::registerScore(5);
    EXPECT_EQ(Score::bestScore(), 12);
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("BestScore")), 12);
}

TEST(MiniGame, ScreenPlaysAndShowsTheCardAfterARun)
{
    GameController::registerScene();
    Window window;
    window.resize(390, 844);
    auto* host = new snmCallBackViewController();
    window.setRootViewController(host);
    window.makeKeyAndVisible();
    host->showGame();
    ASSERT_EQ(host->childViewControllers().size(), 1);
    auto* game = qobject_cast<GameController*>(host->childViewControllers().first());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("playedGame")), QStringLiteral("YES"));
    QTest::qWait(300);
    window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("game-ready.png")));
    QTest::mouseClick(game->gameView(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return Scene::isOver(); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return game->flash() && game->flash()->testAttribute(Qt::WA_TransparentForMouseEvents); }));
    EXPECT_EQ(game->currentScore()->text(), QStringLiteral("0"));
    window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("game-over.png")));
    // The bird comes to rest on the floor; then nothing is stepped or drawn until a tap.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !game->isRunningFrames(); }));
    EXPECT_TRUE(game->scene()->isAtRest());
    QTest::mouseClick(game->gameView(), Qt::LeftButton);
    EXPECT_FALSE(Scene::isOver()) << "a tap after the card starts a new run";
    EXPECT_TRUE(game->isRunningFrames());
}

}  // namespace
