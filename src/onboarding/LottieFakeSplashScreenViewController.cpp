/*
 * Shows the launch animation and, when it ends, moves on to onboarding or the main screen.
 * loadView builds a root that keeps the animation view square. viewDidLoad loads the named
 * animation and sets it to play once. completeLaunchLogic defers playback to the main queue.
 * animationFinished is reached either from the play completion or directly when no animation
 * loaded, and it fires the first-setup parameters before starting the next screen.
 */
#include "onboarding/LottieFakeSplashScreenViewController.h"

#include <QLoggingCategory>
#include <QResizeEvent>

#include "services/snmFirstStartProcessor.h"
#include "platform/animation/LottieAnimation.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/foundation/MainQueue.h"
#include "ui/ColorPalette.h"
#include "ui/RefreshColorScheme.h"

Q_LOGGING_CATEGORY(lcSplash, "sonarium.splash")

namespace {
/// The splash's root view: keeps the animation a square as wide as the view, centred.
class SplashView : public QWidget {
public:
    QWidget* square = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // square is null until loadView assigns it. For example, a 390×844 view places a 390×390
        // square at y 227.
        if (square)
            square->setGeometry(0, (height() - width()) / 2, width(), width());
    }
};
}  // namespace

LottieFakeSplashScreenViewController::LottieFakeSplashScreenViewController(QObject* parent)
    : BaseSplashScreenViewController(parent)
{
}

void LottieFakeSplashScreenViewController::loadView()
{
    auto* root = new SplashView();
    animationView_ = new LottieAnimationView(root);
    root->square = animationView_;
    setView(root);
}

void LottieFakeSplashScreenViewController::viewDidLoad()
{
    BaseSplashScreenViewController::viewDidLoad();
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::blackBackground());
    animationView_->setAnimation(LottieAnimation::named(QString::fromLatin1(kAnimationName)));
    animationView_->setLoopMode(LottieAnimationView::LoopMode::PlayOnce);
}

void LottieFakeSplashScreenViewController::completeLaunchLogic()
{
    BaseSplashScreenViewController::completeLaunchLogic();
    // The controller may be gone before the queued block or the play completion runs; the QPointer
    // turns both into no-ops then.
    QPointer<LottieFakeSplashScreenViewController> self(this);
    MainQueue::async([self] {
        if (!self)
            return;
        if (!self->animationView_->animation()) {
            // Nothing to play would never finish: go on without the animation.
            qCWarning(lcSplash) << "Splash animation" << kAnimationName << "is missing; going on to the main screen";
            self->animationFinished();
            return;
        }
        // Plays progress 0 to 1. The completion's argument is ignored, so any call of it moves on.
        self->animationView_->play(0, 1, [self](bool) {
            if (self)
                self->animationFinished();
        });
    });
}

void LottieFakeSplashScreenViewController::animationFinished()
{
    // The first-setup parameters are fired before the next screen is started.
    snmFirstStartProcessor::fireFirstSetupFirebaseParams();
    startOnboardingOrMainScreen();
}
