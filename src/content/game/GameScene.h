#pragma once
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "content/game/GamePhysics.h"

class QPainter;

/// What the game screen hears from a run. Every operation is optional.
class SceneDelegate {
public:
    virtual ~SceneDelegate() = default;
    virtual void eventStart() {}
    virtual void eventPlay() {}
    virtual void eventWasted() {}
    virtual void scoreUpdate(qint32 score) { (void)score; }
};

/// The C library's random numbers, as the game uses them (not seeded by the game).
namespace Math {
/// a + (rand() mod 2147483647) / 2147483647 * (b - a).
double randomFloatBetween(double a, double b);
void setRandomSeed(unsigned int seed);
}  // namespace Math

/// The best score, kept in the user-defaults store under "BestScore".
namespace Score {
qint64 bestScore();
void setBestScore(qint64 score);
/// Stores `score` only when it beats the best.
void registerScore(qint64 score);
}  // namespace Score

/// A sprite of the game: an image, its size, and its bottom-left corner in scene points (y up).
struct SpriteNode {
    QString imageName;
    QPointF position;
    QSizeF size;
    int bodyId = 0;
};

/// A strip of copies of one image that scrolls left by `scrollingSpeed` points per frame and
/// wraps each copy round once it has left the container.
struct SKScrollingNode {
    QString imageName;
    QSizeF imageSize;
    double scrollingSpeed = 1;
    double y = 0;
    QList<double> copiesX;

    static SKScrollingNode scrollingNodeWithImageNamed(const QString& name, double containerWidth);
    void update();
    QSizeF size(double containerWidth) const { return {containerWidth, imageSize.height()}; }
};

/// The bird: hovers up and down until the first tap, then falls under gravity; a tap kicks it
/// up. It tilts with its vertical speed and flaps through three wing pictures.
struct BirdNode {
    static constexpr QSizeF kBodySize{26, 18};
    static constexpr double kFlapFrameSeconds = 0.2;

    QPointF position;      ///< centre, scene points
    double rotation = 0;   ///< radians
    int bodyId = 0;        ///< 0 until it plays
    bool flapForever = true;
    double flapStarted = 0;
    double clock = 0;

    bool isPlaying() const { return bodyId != 0; }
    /// The wing picture now ("bird_1" to "bird_3").
    QString textureName() const;
};

/// The rules of a run: background and floor scrolling, pipe pairs with a 120-point gap coming
/// in from the right, one point per pipe passed (once, in the frame its centre passes the
/// bird's x), and the end of the run at the first contact
/// of the bird with a pipe, the floor or the scene's edge. Stepped in fixed frames of 1/60 s by
/// advanceFrame(); its screen runs as many frames as the time that passed asks for. Coordinates are scene points with y up.
/// Main thread only.
class Scene {
public:
    static constexpr quint32 kEdgeCategory = 1;
    static constexpr quint32 kBirdCategory = 2;
    static constexpr quint32 kFloorCategory = 4;
    static constexpr quint32 kPipeCategory = 8;
    static constexpr double kPipeSpacing = 130;
    static constexpr double kPipeGap = 120;
    static constexpr double kPipeSpeed = 3;

    explicit Scene(const QSizeF& size);

    void setDelegate(SceneDelegate* delegate) { delegate_ = delegate; }
    void startGame();
    /// A tap: a new run after the end, else the bird starts playing (first tap) and is kicked up.
    void touchesBegan();
    /// One frame: the rules, then one physics step with its contacts.
    void advanceFrame();

    qint64 score() const { return score_; }
    void setScore(qint64 score) { score_ = score; }
    /// The process-wide flag of a run that has ended.
    static bool isOver();
    /// The run has ended and the bird lay still through the last frame: nothing on the scene
    /// moves until the next tap, so it need not be stepped or drawn.
    bool isAtRest() const { return isOver() && !birdMovedInLastFrame_; }

    QSizeF size() const { return size_; }
    int nbObstacles() const { return nbObstacles_; }
    const QList<SpriteNode>& topPipes() const { return topPipes_; }
    const QList<SpriteNode>& bottomPipes() const { return bottomPipes_; }
    const BirdNode& bird() const { return bird_; }
    const SKScrollingNode& floor() const { return floor_; }
    double scoreFontSize() const { return scoreFontSize_; }
    QPointF scoreLabelPosition() const { return scoreLabelPosition_; }
    GamePhysicsWorld& world() { return world_; }

    /// Draws the scene into a painter whose device is `size()` points (y down).
    void paint(QPainter& painter) const;

private:
    void update(double currentTime);
    void updateBird();
    void place(SpriteNode& bottom, SpriteNode& top, double x);
    void moveSprite(SpriteNode& sprite, double dx);
    void addPoint();
    void didBeginContact();

    QSizeF size_;
    GamePhysicsWorld world_;
    SKScrollingNode back_;
    SKScrollingNode floor_;
    BirdNode bird_;
    QList<SpriteNode> topPipes_;
    QList<SpriteNode> bottomPipes_;
    int nbObstacles_ = 0;
    qint64 score_ = 0;
    double scoreFontSize_ = 500;
    QPointF scoreLabelPosition_;
    double currentTime_ = 0;
    bool birdMovedInLastFrame_ = true;
    SceneDelegate* delegate_ = nullptr;
};
