#pragma once
#include <QPointer>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "content/game/GameScene.h"
#include "platform/views/ViewController.h"

class Button;
class ImageView;
class Label;

/// Draws a Scene and passes clicks to it as taps. Main thread only.
class GameSceneView : public QWidget {
    Q_OBJECT
public:
    explicit GameSceneView(QWidget* parent = nullptr);
    void presentScene(Scene* scene) { scene_ = scene; update(); }

signals:
    /// A click reached the scene (after the scene took it as a tap).
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Scene* scene_ = nullptr;
};

/// The mini game's screen (scene "mainGameID" of the storyboard "MainGame"): the scene running
/// at 60 frames per second of elapsed time (a late timer tick runs the frames it owes, so the
/// game's speed does not follow the timer), stepped and drawn only while something moves (a run
/// that has ended and come to rest waits for the next tap), "get ready" before the first tap, and at the end of a run a white
/// flash, a shake and the game-over card with the medal, the score and the best score. Taps
/// during the 0.6 s card animation are caught; the next tap after it starts a new run.
/// Spectrum drawing is off while the game shows.
/// Main thread only.
class GameController : public ViewController, public SceneDelegate {
    Q_OBJECT
public:
    static constexpr int kFrameIntervalMs = 16;
    /// At most this many frames per tick: a window that stalled does not fast-forward the run.
    static constexpr int kMaxFramesPerTick = 6;

    /// The frames of 1/60 s that `elapsedSeconds` more of wall time owe, at most
    /// kMaxFramesPerTick; the part of a frame left over is carried in `carrySeconds`.
    static int framesDue(double& carrySeconds, double elapsedSeconds);
    /// True while the scene is stepped and drawn.
    bool isRunningFrames() const { return frameTimer_.isActive(); }

    explicit GameController(QObject* parent = nullptr);
    ~GameController() override;
    static void registerScene();

    /// "medal_platinum" from 40, "medal_gold" 30-39, "medal_silver" 20-29, "medal_bronze"
    /// 10-19, none below 10.
    static QString medalForScore(qint64 score);

    Scene* scene() const { return scene_.get(); }
    GameSceneView* gameView() const { return gameView_; }
    QWidget* getReadyView() const { return getReadyView_; }
    QWidget* gameOverView() const { return gameOverView_; }
    QWidget* flash() const { return flash_; }
    Label* currentScore() const { return currentScore_; }
    Label* bestScoreLabel() const { return bestScoreLabel_; }
    QString medalName() const { return medalName_; }
    /// Closes the game screen.
    void btnCloseTap();

    void eventStart() override;
    void eventPlay() override;
    void eventWasted() override;
    bool prefersStatusBarHidden() const { return true; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QRect gameOverFrame(double scale);

    std::unique_ptr<Scene> scene_;
    void resumeFrames();
    void runDueFrames();

    QTimer frameTimer_;
    QElapsedTimer frameClock_;
    double frameCarrySeconds_ = 0;
    GameSceneView* gameView_ = nullptr;
    QWidget* getReadyView_ = nullptr;
    QWidget* gameOverView_ = nullptr;
    ImageView* medalImageView_ = nullptr;
    Label* currentScore_ = nullptr;
    Label* bestScoreLabel_ = nullptr;
    Button* btnClose_ = nullptr;
    QPointer<QWidget> flash_;
    QString medalName_;
};

/// A host screen that embeds the game as a child screen when `showGame` runs.
/// Main thread only.
class snmCallBackViewController : public ViewController {
    Q_OBJECT
public:
    explicit snmCallBackViewController(QObject* parent = nullptr);
    void showGame();
};
