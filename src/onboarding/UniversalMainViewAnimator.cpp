#include "onboarding/UniversalMainViewAnimator.h"

#include <QLayout>
#include <QPainter>
#include <QPointer>

#include <functional>
#include <memory>

#include "platform/views/NavigationController.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/PaletteColor.h"
#include "ui/RefreshColorScheme.h"
#include "ui/SlideAnimatorSteps.h"
#include "ui/UniversalAnimationViewControllerProtocol.h"

namespace {

/// The red dot (filled) and the ring (a 1-point outline) of the reveal.
class RevealCircle : public QWidget {
public:
    RevealCircle(bool filled, QWidget* parent) : QWidget(parent), filled_(filled)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor red = PaletteColor::named(QStringLiteral("brandRed")).resolved();
        if (filled_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(red);
            painter.drawEllipse(QRectF(rect()));
        } else {
            painter.setPen(QPen(red, 1));
            painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    bool filled_;
};

/// A plain view in the main screen's background colour under the whole reveal.
class RevealBackdrop : public QWidget {
public:
    RevealBackdrop(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

QRect revealSquareAround(const QPointF& centre, double side)
{
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).toRect();
}

QPointF revealCentreIn(QWidget* view, QWidget* space)
{
    if (!view->parentWidget())
        return {};
    return ViewTools::convertRect(view->geometry(), view->parentWidget(), space).center();
}

/// Everything one reveal works on, shared by its chained stages.
struct RevealRun {
    std::shared_ptr<TransitionContext> context;
    double d = 0.3;
    bool slidesBars = false;
    QRect finalFrame;
    QPointer<QWidget> fromView;
    QPointer<QWidget> navigationView;
    QPointer<QWidget> mainView;
    QList<QPointer<QWidget>> buttons;  // profiles, records, play, save, noise report
    QList<QPointer<QWidget>> snapshots;  // same order
    QPointer<QWidget> topBar;
    QPointer<QWidget> tabBar;
    QPointer<QWidget> topBarSnapshot;
    QPointer<QWidget> tabBarSnapshot;
    QPointer<RevealCircle> dot;
    QPointer<RevealCircle> ring;
    QPointer<QWidget> backdrop;
    double side = 0;
    bool finished = false;
    UniversalMainViewAnimator::StageObserver observeStage;

    /// Hands a stage's animation, just started, to the observer.
    void started(ViewPropertyAnimator* stage) const
    {
        if (stage && observeStage)
            observeStage(*stage);
    }

    QWidget* container() const { return context->containerView(); }

    /// The end state: every real part shown, every stand-in removed, the transition complete.
    void finish()
    {
        if (finished)
            return;
        finished = true;
        if (navigationView)
            ViewTools::setAlpha(navigationView, 1);
        if (mainView)
            ViewTools::setAlpha(mainView, 1);
        for (const auto& button : buttons)
            if (button)
                button->show();
        for (QWidget* bar : {topBar.data(), tabBar.data()})
            if (bar)
                bar->show();
        for (const auto& snapshot : snapshots)
            if (snapshot)
                snapshot->deleteLater();
        for (QWidget* temporary : {static_cast<QWidget*>(topBarSnapshot), static_cast<QWidget*>(tabBarSnapshot),
                                   static_cast<QWidget*>(dot), static_cast<QWidget*>(ring), backdrop.data()})
            if (temporary)
                temporary->deleteLater();
        context->completeTransition(true);
    }
};

using RevealRunPtr = std::shared_ptr<RevealRun>;
using RevealStage = std::function<void(ViewPropertyAnimator&)>;

/// Runs one stage; `next` follows when it ran to its end, the end state when it was cut short.
void runRevealStage(const RevealRunPtr& run, double duration, const RevealStage& animations, std::function<void()> next)
{
    run->started(ViewPropertyAnimator::animate(duration, 0, TimingCurve::easeInOut(), animations,
                                               [run, next = std::move(next)](bool finished) {
                                                   if (finished && next)
                                                       next();
                                                   else
                                                       run->finish();
                                               }));
}

void revealStageFive(const RevealRunPtr& run)
{
    runRevealStage(run, run->d / 2,
             [run](ViewPropertyAnimator& a) {
                 if (run->dot)
                     a.addAlphaAnimation(run->dot, 0);
                 if (run->mainView)
                     a.addAlphaAnimation(run->mainView, 1);
                 if (run->slidesBars && run->tabBarSnapshot && run->tabBar)
                     a.addFrameAnimation(run->tabBarSnapshot,
                                         SlideAnimatorSteps::centredAt(run->tabBarSnapshot, revealCentreIn(run->tabBar, run->container())));
             },
             [run] { run->finish(); });
}

void revealStageFour(const RevealRunPtr& run)
{
    if (run->ring) {
        run->ring->hide();  // gone from this frame on, not only once the event loop deletes it
        run->ring->deleteLater();
    }
    runRevealStage(run, 2 * run->d,
             [run](ViewPropertyAnimator& a) {
                 for (int i = 0; i < run->buttons.size(); ++i) {
                     QWidget* snapshot = run->snapshots.at(i);
                     QWidget* button = run->buttons.at(i);
                     if (!snapshot || !button)
                         continue;
                     a.addFrameAnimation(snapshot, SlideAnimatorSteps::centredAt(snapshot, revealCentreIn(button, run->container())));
                     a.addAlphaAnimation(snapshot, 1);
                 }
                 if (run->slidesBars && run->topBarSnapshot && run->topBar)
                     a.addFrameAnimation(run->topBarSnapshot,
                                         SlideAnimatorSteps::centredAt(run->topBarSnapshot, revealCentreIn(run->topBar, run->container())));
                 QWidget* play = run->buttons.value(2);
                 QWidget* playSnapshot = run->snapshots.value(2);
                 if (run->dot && play && playSnapshot)
                     // The dot ends covering the start button: the play picture's width.
                     a.addFrameAnimation(run->dot, revealSquareAround(revealCentreIn(play, run->container()), playSnapshot->width()));
             },
             [run] { revealStageFive(run); });
}

void revealStageThree(const RevealRunPtr& run)
{
    const QPointF centre = run->finalFrame.center();
    runRevealStage(run, run->d / 2,
             [run, centre](ViewPropertyAnimator& a) {
                 if (run->dot)
                     a.addFrameAnimation(run->dot, revealSquareAround(centre, run->side));
                 if (run->ring)
                     a.addFrameAnimation(run->ring, revealSquareAround(centre, run->side));
             },
             [run] { revealStageFour(run); });
}

void revealStageTwo(const RevealRunPtr& run)
{
    const QPointF centre = run->finalFrame.center();
    if (run->ring)
        run->started(ViewPropertyAnimator::animate(3 * run->d / 8, 0, TimingCurve::easeInOut(), [run, centre](ViewPropertyAnimator& a) {
            a.addAlphaAnimation(run->ring, 1);
            a.addFrameAnimation(run->ring, revealSquareAround(centre, run->side * 1.6));
        }));
    runRevealStage(run, run->d / 2,
             [run, centre](ViewPropertyAnimator& a) {
                 if (run->dot) {
                     a.addAlphaAnimation(run->dot, 1);
                     a.addFrameAnimation(run->dot, revealSquareAround(centre, run->side * 1.4));
                 }
             },
             [run] { revealStageThree(run); });
}

}  // namespace

double UniversalMainViewAnimator::transitionDuration(const TransitionContext&) const
{
    return (slidesBars_ ? 4 : 3) * firstAnimationDuration_;
}

void UniversalMainViewAnimator::animateTransition(TransitionContext& context)
{
    auto* navigation = qobject_cast<NavigationController*>(context.viewControllerForKey(TransitionContext::Key::To));
    ViewController* main = navigation ? navigation->topViewController() : nullptr;
    auto* parts = slidesBars_ ? dynamic_cast<UniversalLongAnimationViewControllerProtocol*>(main)
                              : dynamic_cast<UniversalAnimationViewControllerProtocol*>(main);
    QWidget* toView = context.viewForKey(TransitionContext::Key::To);
    const QList<QWidget*> buttons = parts ? QList<QWidget*>{parts->btnProfiles(), parts->btnRecords(), parts->btnPlay(),
                                                            parts->btnSaveRecord(), parts->btnNoiseReport()}
                                          : QList<QWidget*>{};
    const bool barsMissing = parts && slidesBars_ && (!parts->vTopDark() || !parts->animationTabBar());
    if (!parts || !context.viewControllerForKey(TransitionContext::Key::From) || !toView || buttons.contains(nullptr)
        || barsMissing) {
        ViewController* to = context.viewControllerForKey(TransitionContext::Key::To);
        if (to) {
            ViewTools::addSubview(context.containerView(), to->view());
            to->view()->setGeometry(context.finalFrameForViewController(to));
        }
        context.completeTransition(true);
        return;
    }

    auto run = std::make_shared<RevealRun>();
    run->context = context.shared_from_this();
    run->d = firstAnimationDuration_;
    run->slidesBars = slidesBars_;
    run->observeStage = stageObserver_;
    run->finalFrame = context.finalFrameForViewController(navigation);
    run->fromView = context.viewForKey(TransitionContext::Key::From);
    run->mainView = main->view();
    run->side = run->finalFrame.width() * 0.25;
    QWidget* container = context.containerView();

    if (!slidesBars_)
        ViewTools::setAlpha(main->view(), 0);
    const PaletteColor background = RefreshColorScheme::backgroundColor(main->view());
    run->backdrop = new RevealBackdrop(background.isNull() ? main->view()->palette().color(QPalette::Window) : background.resolved(),
                                       nullptr);
    // Added as a subview: a child made inside the shown container would stay hidden, and the
    // window's own colour would show round the dot instead of the screen's background.
    ViewTools::addSubview(container, run->backdrop);
    run->backdrop->setGeometry(run->finalFrame);
    // The presenting screen lies beneath the container: the backdrop comes in as it fades.
    ViewTools::setAlpha(run->backdrop, 0);

    // The navigation stack's view at its frame, laid out now so the buttons have their places.
    QWidget* navigationView = navigation->view();
    run->navigationView = navigationView;
    ViewTools::addSubview(container, navigationView);
    navigationView->setGeometry(run->finalFrame);
    for (QWidget* view : {navigationView, main->view()})
        if (view->layout())
            view->layout()->activate();

    // Pictures of the buttons in their enabled look; the two record buttons keep their state.
    QWidget* save = parts->btnSaveRecord();
    QWidget* report = parts->btnNoiseReport();
    const bool saveEnabled = save->isEnabled();
    const bool reportEnabled = report->isEnabled();
    save->setEnabled(true);
    report->setEnabled(true);
    QList<QWidget*> snapshots;
    for (QWidget* button : buttons)
        // Grabbed alone, a button would be filled with its palette's window colour: a light
        // square round every round button while it flies.
        snapshots.append(ViewTools::snapshotView(button, ViewTools::SnapshotBackground::Clear));
    save->setEnabled(saveEnabled);
    report->setEnabled(reportEnabled);
    QWidget* topBarSnapshot = slidesBars_ ? ViewTools::snapshotView(parts->vTopDark()) : nullptr;
    QWidget* tabBarSnapshot = slidesBars_ ? ViewTools::snapshotView(parts->animationTabBar()) : nullptr;

    // The stack's view paints nothing of its own (the meter hides the bar): it stays opaque and
    // only the main screen inside it fades. A fading view inside another fading view is drawn
    // cut off and out of place, so the two never fade at once.
    ViewTools::setAlpha(navigationView, 1);
    for (QWidget* button : buttons)
        button->hide();
    if (slidesBars_) {
        run->topBar = parts->vTopDark();
        run->tabBar = parts->animationTabBar();
        run->topBar->hide();
        run->tabBar->hide();
        ViewTools::setAlpha(main->view(), 0);
    }

    // Bottom to top: (top bar), profiles, records, save, report, ring, dot, play, (tab bar, top bar).
    auto add = [container](QWidget* view) { ViewTools::addSubview(container, view); };
    if (topBarSnapshot)
        add(topBarSnapshot);
    for (int index : {0, 1, 3, 4})
        add(snapshots.at(index));
    run->ring = new RevealCircle(false, nullptr);
    run->dot = new RevealCircle(true, nullptr);
    add(run->ring);
    add(run->dot);
    add(snapshots.at(2));
    if (tabBarSnapshot)
        add(tabBarSnapshot);
    if (topBarSnapshot)
        topBarSnapshot->raise();

    const QPointF centre = run->finalFrame.center();
    run->ring->setGeometry(revealSquareAround(centre, run->side));
    run->dot->setGeometry(revealSquareAround(centre, run->side * 0.4));
    for (QWidget* snapshot : snapshots) {
        snapshot->setGeometry(SlideAnimatorSteps::centredAt(snapshot, centre));
        ViewTools::setAlpha(snapshot, 0);
    }
    ViewTools::setAlpha(run->dot, 0);
    ViewTools::setAlpha(run->ring, 0.2);
    if (topBarSnapshot)
        topBarSnapshot->setGeometry(
            SlideAnimatorSteps::centredAt(topBarSnapshot, QPointF(run->finalFrame.center().x(), -run->finalFrame.center().y())));
    if (tabBarSnapshot)
        tabBarSnapshot->setGeometry(SlideAnimatorSteps::centredAt(
            tabBarSnapshot, QPointF(run->finalFrame.center().x(), (run->finalFrame.bottom() + 1) * 1.5)));

    for (int i = 0; i < buttons.size(); ++i) {
        run->buttons.append(buttons.at(i));
        run->snapshots.append(snapshots.at(i));
    }
    run->topBarSnapshot = topBarSnapshot;
    run->tabBarSnapshot = tabBarSnapshot;

    runRevealStage(run, run->d / 4,
             [run](ViewPropertyAnimator& a) {
                 if (run->fromView)
                     a.addAlphaAnimation(run->fromView, 0);
                 if (run->backdrop)
                     a.addAlphaAnimation(run->backdrop, 1);
             },
             [run] { revealStageTwo(run); });
}
