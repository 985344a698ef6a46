/*
 * Runs the flapping game screen. GameSceneView paints the Scene scaled to fill the view and
 * forwards taps to it. GameController drives the scene with a timer that steps the physics at a
 * fixed rate and stops when the scene is at rest. The scene gets the controller as its delegate,
 * and the event methods answer the game's phases: they fade the get-ready text, flash and shake
 * the view, and bring in the game-over card with score and medal. The controller can be presented,
 * or embedded as a child by snmCallBackViewController::showGame(); its close button undoes
 * whichever was used.
 */
#include "content/game/GameController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

#include "platform/device/DeviceProfile.h"
#include "services/snmEventTracer.h"
#include "content/game/GameSprites.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/Storyboard.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {

Label* gameCardLabel(QWidget* parent, const QString& text, double size, const QColor& colour)
{
    auto* label = new Label(parent);
    label->setText(text);
    label->setFont(AppFonts::gothamBoldFontWithSize(size));
    label->setTextColor(colour);
    label->setTextAlignment(Qt::AlignCenter);
    // Labels ignore the mouse so taps reach the scene beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

/// A rounded card the game draws its texts on, readable over any part of the scene.
class GameCardView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x54, 0x38, 0x47), 3));
        painter.setBrush(QColor(0xDE, 0xD8, 0x95));
        // The 3-pixel pen is inset 2 pixels, so its outer half stays inside the widget; corners
        // are rounded by 12.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 12, 12);
    }
};

}  // namespace

GameSceneView::GameSceneView(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background before painting, as the aspect-filled scene covers the
    // whole view.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GameSceneView::paintEvent(QPaintEvent*)
{
    if (!scene_)
        return;
    QPainter painter(this);
    // Aspect fill: the scene keeps its proportions and covers the view.
    const double scale = std::max(width() / scene_->size().width(), height() / scene_->size().height());
    painter.translate((width() - scene_->size().width() * scale) / 2, (height() - scene_->size().height() * scale) / 2);
    painter.scale(scale, scale);
    scene_->paint(painter);
}

void GameSceneView::mousePressEvent(QMouseEvent*)
{
    if (!scene_)
        return;
    // The scene gets the tap first; tapped() then lets the controller restart a stopped frame
    // timer.
    scene_->touchesBegan();
    emit tapped();
}

GameController::GameController(QObject* parent) : ViewController(parent)
{
    frameTimer_.setInterval(kFrameIntervalMs);
    // Even with a precise timer the real elapsed time is measured each tick, so a late tick runs
    // the frames it owes.
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &GameController::runDueFrames);
}

// Adds the elapsed time to the carry, turns it into whole physics steps and keeps the rest as
// carry. With 1/60 s steps, a carry of 0.01 s and a tick of 0.02 s owe 0.03 s: that is 1 frame,
// with about 0.0133 s carried. Negative elapsed time counts as zero.
int GameController::framesDue(double& carrySeconds, double elapsedSeconds)
{
    const double owed = carrySeconds + std::max(0.0, elapsedSeconds);
    const int frames = int(std::floor(owed / GamePhysicsWorld::kStepSeconds + 1e-9));  // 3 × (1/60) s is 3 frames
    // Past the cap, for example after a stall, the backlog is dropped: the carry resets and only
    // kMaxFramesPerTick frames run, so the game does not fast-forward.
    if (frames > kMaxFramesPerTick) {
        carrySeconds = 0;
        return kMaxFramesPerTick;
    }
    carrySeconds = owed - frames * GamePhysicsWorld::kStepSeconds;
    return frames;
}

void GameController::resumeFrames()
{
    // Already running: the clock and carry stay as they are, so repeated taps do not disturb
    // timing.
    if (frameTimer_.isActive())
        return;
    // Clearing the carry and restarting the clock keeps the paused time from being owed as frames.
    frameCarrySeconds_ = 0;
    frameClock_.start();
    frameTimer_.start();
}

void GameController::runDueFrames()
{
    if (!scene_)
        return;
    // restart() returns the milliseconds since the previous tick and starts measuring the next
    // one.
    const int frames = framesDue(frameCarrySeconds_, double(frameClock_.restart()) / 1000.0);
    for (int i = 0; i < frames; ++i)
        scene_->advanceFrame();
    // Repaints only when the scene moved; a tick shorter than one step paints nothing.
    if (frames > 0)
        gameView_->update();
    if (scene_->isAtRest())
        frameTimer_.stop();  // a tap resumes
}

GameController::~GameController()
{
    // Cleared in the body, before the scene_ member is destroyed, so the scene points at no
    // controller while it is torn down.
    if (scene_)
        scene_->setDelegate(nullptr);
}

void GameController::registerScene()
{
    Storyboard::registerScene(QStringLiteral("MainGame"), QStringLiteral("mainGameID"), [] { return new GameController(); });
}

// Thresholds are checked from the top down: 25 gives medal_silver, and 9 gives an empty name,
// which shows no medal image.
QString GameController::medalForScore(qint64 score)
{
    if (score >= 40)
        return QStringLiteral("medal_platinum");
    if (score >= 30)
        return QStringLiteral("medal_gold");
    if (score >= 20)
        return QStringLiteral("medal_silver");
    if (score >= 10)
        return QStringLiteral("medal_bronze");
    return {};
}

void GameController::loadView()
{
    auto* root = new QWidget();
    root->setAttribute(Qt::WA_StyledBackground);
    gameView_ = new GameSceneView(root);

    getReadyView_ = new QWidget(root);
    getReadyView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* ready = new QVBoxLayout(getReadyView_);
    ready->addStretch(1);
    ready->addWidget(gameCardLabel(getReadyView_, Localization::localizedString(QStringLiteral("game.get_ready")), 34, QColor(0xF8, 0xC8, 0x2F)));
    ready->addWidget(gameCardLabel(getReadyView_, Localization::localizedString(QStringLiteral("game.tap_to_flap")), 17, Qt::white));
    ready->addStretch(2);

    gameOverView_ = new GameCardView(root);
    gameOverView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* card = new QVBoxLayout(gameOverView_);
    card->setContentsMargins(16, 14, 16, 14);
    card->addWidget(gameCardLabel(gameOverView_, Localization::localizedString(QStringLiteral("game.over")), 26, QColor(0xE8, 0x6A, 0x17)));
    auto* row = new QHBoxLayout();
    medalImageView_ = new ImageView(gameOverView_);
    medalImageView_->setFixedSize(44, 44);
    row->addWidget(medalImageView_);
    auto* numbers = new QVBoxLayout();
    numbers->addWidget(gameCardLabel(gameOverView_, Localization::localizedString(QStringLiteral("game.score")), 12, QColor(0xE8, 0x6A, 0x17)));
    currentScore_ = gameCardLabel(gameOverView_, QStringLiteral("0"), 22, QColor(0x54, 0x38, 0x47));
    numbers->addWidget(currentScore_);
    numbers->addWidget(gameCardLabel(gameOverView_, Localization::localizedString(QStringLiteral("game.best")), 12, QColor(0xE8, 0x6A, 0x17)));
    bestScoreLabel_ = gameCardLabel(gameOverView_, QStringLiteral("0"), 22, QColor(0x54, 0x38, 0x47));
    numbers->addWidget(bestScoreLabel_);
    row->addLayout(numbers, 1);
    card->addLayout(row);

    btnClose_ = new Button(root);
    btnClose_->setTitle(Localization::localizedString(QStringLiteral("Close")));
    btnClose_->setTitleFont(AppFonts::gothamMediumFontWithSize(15));
    btnClose_->setTitleColor(PaletteColor(Qt::white));
    btnClose_->setBackgroundColor(QColor(0, 0, 0, 90));  // readable over the sky and the pipes
    btnClose_->setProperty("cornerRadius", 18);
    connect(btnClose_, &QAbstractButton::clicked, this, &GameController::btnCloseTap);
    setView(root);
}

void GameController::viewDidLayoutSubviews()
{
    const QRect bounds = view()->rect();
    gameView_->setGeometry(bounds);
    getReadyView_->setGeometry(bounds);
    // While the card animates, its frame belongs to the animator. Otherwise it sits at its stored
    // scale, or 1.0 if none is stored.
    if (!gameOverView_->property("animating").toBool())
        gameOverView_->setGeometry(gameOverFrame(gameOverView_->property("scale").isValid() ? gameOverView_->property("scale").toDouble() : 1.0));
    // The close button sits 12 points from the right edge: in a 400-wide view it spans x 304 to
    // 388.
    btnClose_->setGeometry(bounds.width() - 96, 44, 84, 36);
    if (flash_)
        flash_->setGeometry(bounds);
}

QRect GameController::gameOverFrame(double scale)
{
    // A 260×170 card, scaled and centred horizontally, with its middle at 30 % of the height.
    // Scale 0.8 in a 400×800 view gives 208×136 at (95, 172), since QRect's centre x there is 199.
    const QSize size(int(260 * scale), int(170 * scale));
    const QRect bounds = view()->rect();
    return QRect(bounds.center().x() - size.width() / 2, int(bounds.height() * 0.3) - size.height() / 2, size.width(), size.height());
}

void GameController::viewDidLoad()
{
    // The scene is sized to the main screen, not to this view; the aspect fill in paintEvent maps
    // it onto the view.
    scene_ = std::make_unique<Scene>(DeviceProfile::current().mainScreenBounds());
    scene_->setDelegate(this);
    // The card starts invisible, with a stored scale of 0.9, for the first layout.
    ViewTools::setAlpha(gameOverView_, 0.0);
    gameOverView_->setProperty("scale", 0.9);
    gameView_->presentScene(scene_.get());
    // A tap restarts a stopped frame timer only while the screen is visible.
    connect(gameView_, &GameSceneView::tapped, this, [this] {
        if (view()->isVisible())
            resumeFrames();
    });
    // Records that the game has been played and saves it at once.
    UserDefaults::standard().setString(QStringLiteral("YES"), QStringLiteral("playedGame"));
    UserDefaults::standard().synchronize();
    // Runs the start phase straight away: the card fades out and the get-ready text fades in.
    eventStart();
}

void GameController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    snmEventTracer::addEvent(QStringLiteral("Start game"));
    // The spectrum plot stops drawing while the game shows and resumes when it disappears.
    if (UISpectrumView* spectrum = snmSpectrum::sharedInstance().spectrumView())
        spectrum->setNeedDrawPlot(false);
    resumeFrames();
}

void GameController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // A hidden game runs no frames; viewWillAppear() resumes with a fresh clock.
    frameTimer_.stop();
    if (UISpectrumView* spectrum = snmSpectrum::sharedInstance().spectrumView())
        spectrum->setNeedDrawPlot(true);
    snmEventTracer::addEvent(QStringLiteral("End game"));
}

void GameController::btnCloseTap()
{
    // Embedded by showGame(): the view and the controller are detached step by step. Presented:
    // the controller is dismissed instead.
    if (parentViewController()) {
        willMoveToParentViewController(nullptr);
        view()->hide();
        view()->setParent(nullptr);
        removeFromParentViewController();
        // Deferred, since this runs from the button's click signal inside the view being torn
        // down.
        deleteLater();
    } else {
        dismissViewControllerAnimated(true);
    }
}

void GameController::eventStart()
{
    // Without a loaded view there is nothing to fade, so nothing happens.
    if (!isViewLoaded())
        return;
    // Captured now, so the completion deletes this flash even if flash_ is replaced meanwhile.
    QPointer<QWidget> flash = flash_;
    // The stored scale matches the 0.8 frame animated to below, so a layout during or after the
    // fade keeps the card that size.
    gameOverView_->setProperty("scale", 0.8);
    ViewPropertyAnimator::animate(
        0.2, 0, TimingCurve::linear(),
        [&](ViewPropertyAnimator& animator) {
            animator.addAlphaAnimation(gameOverView_, 0.0);
            animator.addFrameAnimation(gameOverView_, gameOverFrame(0.8));
            if (flash)
                animator.addAlphaAnimation(flash, 0.0);
            animator.addAlphaAnimation(getReadyView_, 1.0);
        },
        [flash](bool) {
            if (flash)
                flash->deleteLater();
        });
}

void GameController::eventPlay()
{
    ViewPropertyAnimator::animate(0.5, 0, TimingCurve::linear(),
                                  [&](ViewPropertyAnimator& animator) { animator.addAlphaAnimation(getReadyView_, 0.0); });
}

void GameController::eventWasted()
{
    auto* flash = new QWidget(view());
    flash->setAttribute(Qt::WA_StyledBackground);
    flash->setStyleSheet(QStringLiteral("background: white;"));
    flash->setGeometry(view()->rect());
    // The white flash covers the scene but stays under the get-ready text. It fades from 0.9 to
    // 0.4 below and is deleted by the next start phase.
    flash->stackUnder(getReadyView_);
    flash->show();
    ViewTools::setAlpha(flash, 0.9);
    flash_ = flash;  // catches taps until the card is in place

    // The shake: 4 back-and-forth moves of 4 points, 0.05 s each way.
    const QPoint home = gameView_->pos();
    QPointer<GameSceneView> shaken(gameView_);
    ViewPropertyAnimator::animate(0.4, 0, TimingCurve::linear(), [&](ViewPropertyAnimator& animator) {
        animator.addAnimation(
            [shaken, home](double progress) {
                if (shaken)
                    shaken->move(home + QPoint(progress >= 1 ? 0 : int(4 * std::sin(progress * 8 * M_PI)), 0));
            },
            gameView_);
    });

    // Score and medal are read from the scene when the game ends; the best score comes from Score.
    medalName_ = medalForScore(scene_->score());
    medalImageView_->setImage(medalName_.isEmpty() ? QPixmap() : QPixmap::fromImage(GameSprites::image(medalName_)));
    currentScore_->setText(QString::number(scene_->score()));
    bestScoreLabel_->setText(QString::number(Score::bestScore()));
    // "animating" keeps layout passes from overriding the frame animation until the completion
    // clears it.
    gameOverView_->setProperty("animating", true);
    gameOverView_->setProperty("scale", 1.0);
    QPointer<QWidget> flashGuard(flash);
    QPointer<QWidget> card(gameOverView_);
    ViewPropertyAnimator::animate(
        0.6, 0, TimingCurve::easeIn(),
        [&](ViewPropertyAnimator& animator) {
            animator.addAlphaAnimation(flash, 0.4);
            animator.addAlphaAnimation(gameOverView_, 1.0);
            animator.addFrameAnimation(gameOverView_, gameOverFrame(1.0));
        },
        [flashGuard, card](bool) {
            if (card)
                card->setProperty("animating", false);
            if (flashGuard)
                flashGuard->setAttribute(Qt::WA_TransparentForMouseEvents);  // the next tap reaches the scene
        });
}

snmCallBackViewController::snmCallBackViewController(QObject* parent) : ViewController(parent) {}

void snmCallBackViewController::showGame()
{
    const std::optional<Storyboard> storyboard = Storyboard::storyboardWithName(QStringLiteral("MainGame"));
    ViewController* game = storyboard ? storyboard->instantiateViewControllerWithIdentifier(QStringLiteral("mainGameID")) : nullptr;
    // A missing storyboard or scene leaves the screen unchanged.
    if (!game)
        return;
    // Containment order: add the child, cover this whole view with its view, then call
    // didMoveToParentViewController(). btnCloseTap() undoes these steps in reverse.
    addChildViewController(game);
    game->view()->setParent(view());
    game->view()->setGeometry(view()->rect());
    game->view()->show();
    game->didMoveToParentViewController(this);
}
