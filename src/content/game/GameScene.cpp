/*
 * Runs the game's rules on top of GamePhysicsWorld. startGame rebuilds the world with the scene
 * and floor outlines and a row of pipe pairs. touchesBegan turns the first tap into a dynamic bird
 * body and kicks it upward. advanceFrame moves a clock on by one fixed step, runs update
 * (scrolling, hover, pipe recycling and scoring) and then one physics step, whose first contact
 * ends the run in didBeginContact. The run's end and the hover live at file scope, so every Scene
 * shares them. paint turns y-up scene points into the painter's y-down ones.
 */
#include "content/game/GameScene.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/game/GameSprites.h"
#include "platform/foundation/UserDefaults.h"

namespace {

/// The run's end, and the bird's idle hover (offset and direction), shared by every run of the
/// process as the game keeps them.
bool gameOverFlag = false;
double gameHoverOffset = 0;
bool gameHoverUp = false;

const QString kGameBestScoreKey = QStringLiteral("BestScore");

}  // namespace

double Math::randomFloatBetween(double a, double b)
{
    // With a = 0 and b = 100, a rand() of 1073741823 gives about 50.
    return a + double(std::rand() % 2147483647) / 2147483647.0 * (b - a);
}

void Math::setRandomSeed(unsigned int seed)
{
    std::srand(seed);
}

qint64 Score::bestScore()
{
    return UserDefaults::standard().integerForKey(kGameBestScoreKey);
}

void Score::setBestScore(qint64 score)
{
    UserDefaults::standard().setInteger(score, kGameBestScoreKey);
    UserDefaults::standard().synchronize();
}

void Score::registerScore(qint64 score)
{
    // A score equal to the best writes nothing.
    if (score > bestScore())
        setBestScore(score);
}

SKScrollingNode SKScrollingNode::scrollingNodeWithImageNamed(const QString& name, double containerWidth)
{
    SKScrollingNode node;
    node.imageName = name;
    node.imageSize = GameSprites::image(name).size();
    // The copies cover the container plus one more image, so there is no gap while they scroll.
    // Example: container 320 and image 336 give copies at x 0 and 336.
    for (double x = 0; x < containerWidth + node.imageSize.width(); x += node.imageSize.width())
        node.copiesX.append(x);
    return node;
}

void SKScrollingNode::update()
{
    for (double& x : copiesX) {
        x -= scrollingSpeed;
        // A copy that has wholly left on the left jumps right by the strip's full length. Example:
        // two copies of width 336 at -336 and 0 move the first to 336.
        if (x <= -imageSize.width())
            x += copiesX.size() * imageSize.width();
    }
}

QString BirdNode::textureName() const
{
    // One wing picture every 0.2 s from the flap's start. A single flap shows bird_1 to bird_3 and
    // then stays on bird_1. Example: 0.5 s in gives frame 2, so "bird_3".
    const int frame = int((clock - flapStarted) / kFlapFrameSeconds);
    if (!flapForever && frame >= 3)
        return QStringLiteral("bird_1");
    return QStringLiteral("bird_%1").arg(frame % 3 + 1);
}

Scene::Scene(const QSizeF& size) : size_(size)
{
    // The handler ignores which bodies met. Only the bird is dynamic, so every reported contact is
    // the bird's, and any contact ends the run. The delegate is still null here, so this first
    // startGame notifies no one.
    world_.setContactHandler([this](const GamePhysicsWorld::Body&, const GamePhysicsWorld::Body&) { didBeginContact(); });
    startGame();
}

bool Scene::isOver()
{
    return gameOverFlag;
}

void Scene::startGame()
{
    gameOverFlag = false;
    // Kept true so that isAtRest stays false until a frame has actually shown the bird still.
    birdMovedInLastFrame_ = true;
    // This also drops the old bird body; bird_ is reset below, so bodyId goes back to 0 and the
    // bird hovers again.
    world_.removeAll();
    topPipes_.clear();
    bottomPipes_.clear();

    back_ = SKScrollingNode::scrollingNodeWithImageNamed(QStringLiteral("backGame"), size_.width());
    back_.scrollingSpeed = 0.5;
    world_.addEdgeLoop(QRectF(QPointF(0, 0), size_), kEdgeCategory, kBirdCategory);

    floor_ = SKScrollingNode::scrollingNodeWithImageNamed(QStringLiteral("floor"), size_.width());
    floor_.scrollingSpeed = 3;
    world_.addEdgeLoop(QRectF(QPointF(0, 0), floor_.size(size_.width())), kFloorCategory, kBirdCategory);

    score_ = 0;
    scoreFontSize_ = 500;
    scoreLabelPosition_ = QPointF(size_.width() / 2, 100);

    // Example: width 320 gives ceil(320 / 130) = 3 pipe pairs.
    nbObstacles_ = int(std::ceil(size_.width() / kPipeSpacing));
    for (int i = 0; i < nbObstacles_; ++i) {
        // A pipe is as tall as the scene, so the gap always lies between the floor and the top.
        const QSizeF pipeSize(GameSprites::image(QStringLiteral("pipe_top")).width(), size_.height());
        SpriteNode top{QStringLiteral("pipe_top"), {}, pipeSize, 0};
        SpriteNode bottom{QStringLiteral("pipe_bottom"), {}, pipeSize, 0};
        // The first pair starts 100 points past the right edge. Each later pair starts one pipe
        // width plus kPipeSpacing after the one before.
        const double x = i == 0 ? size_.width() + 100 : topPipes_.last().position.x() + bottom.size.width() + kPipeSpacing;
        place(bottom, top, x);
        topPipes_.append(top);
        bottomPipes_.append(bottom);
    }

    bird_ = BirdNode();
    bird_.position = QPointF(100, size_.height() / 2);
    // With flapStarted equal to the clock and flapForever still true, the wings cycle from bird_1
    // while the bird hovers.
    bird_.clock = currentTime_;
    bird_.flapStarted = currentTime_;
    if (delegate_)
        delegate_->eventStart();
}

void Scene::place(SpriteNode& bottom, SpriteNode& top, double x)
{
    const double floorHeight = floor_.imageSize.height();
    // The gap's low side is r + floorHeight + 60, and its high side is 120 above that. Example:
    // height 480 and floor 112 give r in [0, 128); r = 50 puts the gap from 222 to 342.
    const float r = float(Math::randomFloatBetween(0, size_.height() - floorHeight - 240));
    bottom.position = QPointF(x, r + floorHeight + 60 - size_.height());
    top.position = QPointF(x, bottom.position.y() + bottom.size.height() + kPipeGap);
    for (SpriteNode* pipe : {&bottom, &top}) {
        // The old outline is removed before the new one is added, so a recycled pipe leaves
        // nothing behind. Its body id changes on every recycle.
        if (pipe->bodyId)
            world_.removeBody(pipe->bodyId);
        pipe->bodyId = world_.addEdgeLoop(QRectF(pipe->position, pipe->size), kPipeCategory, kBirdCategory);
    }
}

void Scene::moveSprite(SpriteNode& sprite, double dx)
{
    sprite.position.rx() += dx;
    // Keeps the physics outline on the sprite as it scrolls.
    world_.setFrame(sprite.bodyId, QRectF(sprite.position, sprite.size));
}

void Scene::touchesBegan()
{
    // A tap after the end only restarts the run; the new bird is not kicked.
    if (gameOverFlag) {
        startGame();
        return;
    }
    if (!bird_.isPlaying()) {
        gameHoverOffset = 0;
        // The body is centred on the bird, has mass 0.1 and mask 0. The static outlines' masks
        // name the bird, so contacts are still reported.
        bird_.bodyId = world_.addDynamicRectangle(
            QRectF(bird_.position - QPointF(BirdNode::kBodySize.width() / 2, BirdNode::kBodySize.height() / 2), BirdNode::kBodySize),
            0.1, kBirdCategory, 0);
        bird_.flapForever = false;
        bird_.flapStarted = bird_.clock - 3 * BirdNode::kFlapFrameSeconds;  // the endless flapping stops
        if (delegate_)
            delegate_->eventPlay();
    }
    // bounce: the velocity is cleared, an upward impulse applied and the wings flap once.
    if (GamePhysicsWorld::Body* body = world_.body(bird_.bodyId)) {
        // Clearing the velocity first makes each tap give the same rise, 40 / 0.1 = 400 points per
        // second, however fast the bird was falling.
        body->velocity = {};
        world_.applyImpulse(bird_.bodyId, QPointF(0, 40));
    }
    bird_.flapStarted = bird_.clock;
}

void Scene::advanceFrame()
{
    const QPointF birdBefore = bird_.position;
    currentTime_ += GamePhysicsWorld::kStepSeconds;
    // The rules run before the physics step, so contacts are tested against the pipes' new
    // positions.
    update(currentTime_);
    world_.step();
    if (const GamePhysicsWorld::Body* body = world_.body(bird_.bodyId)) {
        bird_.position = body->frame.center();
        // Example: 400 points per second up gives about 0.63 rad nose up.
        bird_.rotation = body->velocity.y() * M_PI * 0.0005;
    }
    // After the end, update does nothing but physics still steps. The bird falls until it lies on
    // the floor, and then isAtRest turns true.
    birdMovedInLastFrame_ = bird_.position != birdBefore;
}

void Scene::update(double currentTime)
{
    // After the end, the background, floor and pipes freeze where they were.
    if (gameOverFlag)
        return;
    back_.update();
    floor_.update();
    bird_.clock = currentTime;
    updateBird();
    if (bird_.isPlaying()) {
        for (int i = 0; i < nbObstacles_; ++i) {
            SpriteNode& top = topPipes_[i];
            SpriteNode& bottom = bottomPipes_[i];
            if (top.position.x() < -top.size.width()) {
                // A pipe wholly past the left edge is recycled behind its predecessor in the ring;
                // for i = 0 that is the last pair.
                const SpriteNode& previous = topPipes_[(i - 1 + nbObstacles_) % nbObstacles_];
                place(bottom, top, previous.position.x() + top.size.width() + kPipeSpacing);
            }
            // A pipe scores in the one frame that takes its centre from the bird's x or
            // beyond to before it; consecutive pipes lie 182 points apart, so a window of one
            // frame's travel checked after the move would miss every pipe whose centre lands
            // exactly on the bird.
            const double centreBefore = top.position.x() + top.size.width() / 2;
            moveSprite(top, -kPipeSpeed);
            moveSprite(bottom, -kPipeSpeed);
            const double centreAfter = top.position.x() + top.size.width() / 2;
            if (centreBefore >= bird_.position.x() && centreAfter < bird_.position.x())
                addPoint();
        }
    }
}

void Scene::addPoint()
{
    ++score_;
    // From the tenth point on, two digits are drawn in a smaller font and placed higher.
    if (score_ > 9) {
        scoreFontSize_ = 340;
        scoreLabelPosition_ = QPointF(size_.width() / 2, 120);
    }
    if (delegate_)
        delegate_->scoreUpdate(qint32(score_));
}

void Scene::updateBird()
{
    if (bird_.isPlaying())
        return;
    // The hover turns once the offset passes ±5. From 0, going down, it runs to -6, then up to 6,
    // and so on.
    if (gameHoverOffset > 5 || gameHoverOffset < -5)
        gameHoverUp = gameHoverOffset < -5;
    const double step = gameHoverUp ? 1 : -1;
    bird_.position.ry() += step;
    gameHoverOffset += step;
    bird_.rotation = 0;
}

void Scene::didBeginContact()
{
    // Only the first contact of a run counts, so a later hit on the floor does not end the run
    // twice.
    if (gameOverFlag)
        return;
    gameOverFlag = true;
    // The best score is stored before the delegate hears of the end, so a delegate that reads
    // Score::bestScore sees the new best.
    Score::registerScore(score_);
    if (delegate_)
        delegate_->eventWasted();
}

void Scene::paint(QPainter& painter) const
{
    const double height = size_.height();
    // Scene y points up; the painter's points down.
    auto toScreen = [height](const QPointF& bottomLeft, const QSizeF& size) {
        // Example: height 480 and a floor strip at y 0, 112 tall, give a screen top of 368.
        return QRectF(bottomLeft.x(), height - bottomLeft.y() - size.height(), size.width(), size.height());
    };
    auto drawStrip = [&](const SKScrollingNode& strip) {
        const QImage image = GameSprites::image(strip.imageName);
        for (double x : strip.copiesX)
            painter.drawImage(toScreen(QPointF(x, strip.y), strip.imageSize), image);
    };
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Below the background picture the sky goes on.
    painter.fillRect(QRectF(QPointF(0, 0), size_), QColor(0x4E, 0xC0, 0xCA));
    drawStrip(back_);
    painter.save();
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(int(scoreFontSize_));
    painter.setFont(font);
    painter.setOpacity(0.2);
    painter.setPen(Qt::white);
    const QString text = QString::number(score_);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    painter.drawText(QPointF(scoreLabelPosition_.x() - textWidth / 2, height - scoreLabelPosition_.y()), text);
    painter.restore();
    // Pipe pictures are taller than any scene: the part with the open end is drawn.
    for (const QList<SpriteNode>* pipes : {&topPipes_, &bottomPipes_}) {
        for (const SpriteNode& pipe : *pipes) {
            const QImage image = GameSprites::image(pipe.imageName);
            const int shown = std::min(image.height(), int(std::ceil(pipe.size.height())));
            // Top pipes take the image's bottom rows and bottom pipes its top rows: the rows
            // nearest the gap.
            const QRect source(0, pipes == &topPipes_ ? image.height() - shown : 0, image.width(), shown);
            painter.drawImage(toScreen(pipe.position, pipe.size), image, source);
        }
    }
    const QImage birdImage = GameSprites::image(bird_.textureName());
    painter.save();
    painter.translate(bird_.position.x(), height - bird_.position.y());
    // The angle is negated because the painter's y points down.
    painter.rotate(-qRadiansToDegrees(bird_.rotation));
    painter.drawImage(QPointF(-birdImage.width() / 2.0, -birdImage.height() / 2.0), birdImage);
    painter.restore();
    drawStrip(floor_);  // the floor is drawn over the bird
}
