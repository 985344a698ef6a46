// The slide and fade animators over hand-made transition contexts: where the pictures start,
// how the phases chain (also when one is interrupted), the fallback, and the end state.
#include <gtest/gtest.h>

#include <QLabel>

#include "ScreensTestSupport.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/FadeInAnimator.h"
#include "ui/SeparateSimpleSlideAnimator.h"
#include "ui/SeparateSlideWithButtonsAnimator.h"
#include "ui/SeparatedView.h"
#include "ui/SimpleSlideAnimator.h"

namespace {

// A screen whose root view is a SeparatedView: a 300-point top part over the rest.
class SplitScreen : public ViewController {
public:
    // loadView builds a 390 x 844 SeparatedView. Its top part is 300 high and the 544-point bottom
    // part fills the rest (300 + 544 = 844). The two colours let the pictures be told apart.
    explicit SplitScreen(QColor top = Qt::darkBlue, QColor bottom = Qt::darkGreen) : top_(top), bottom_(bottom) {}

protected:
    void loadView() override
    {
        auto* root = new SeparatedView;
        root->resize(390, 844);
        root->setTopView(coloured(root, top_, QRect(0, 0, 390, 300)));
        root->setBottomView(coloured(root, bottom_, QRect(0, 300, 390, 544)));
        setView(root);
    }

    // autoFillBackground with a Window palette colour makes each part paint solidly, so its
    // snapshot has visible content.
    static QWidget* coloured(QWidget* parent, QColor color, QRect frame)
    {
        auto* part = new QWidget(parent);
        part->setAutoFillBackground(true);
        QPalette palette = part->palette();
        palette.setColor(QPalette::Window, color);
        part->setPalette(palette);
        part->setGeometry(frame);
        return part;
    }

private:
    QColor top_;
    QColor bottom_;
};

// Adds the animation container that the buttons animator hides during the transition.
class Welcome : public SplitScreen, public WelcomeScreenViewControllerParts {
public:
    QWidget* animationContainer() const override { return animation_; }

protected:
    void loadView() override
    {
        SplitScreen::loadView();
        animation_ = new QWidget(view());
    }

private:
    QWidget* animation_ = nullptr;
};

// Four labels stand in for the answer buttons. Each is 56 high, its top at 320 + 64 x i, and its
// width 240, 260, 280 or 300. The btn accessors need loadView to have run.
class WhyYouNeedApp : public SplitScreen, public WhyYouNeedAppViewControllerParts {
public:
    QWidget* btnFirst() const override { return buttons_.at(0); }
    QWidget* btnSecond() const override { return buttons_.at(1); }
    QWidget* btnThird() const override { return buttons_.at(2); }
    QWidget* btnFourth() const override { return buttons_.at(3); }

protected:
    void loadView() override
    {
        SplitScreen::loadView();
        for (int i = 0; i < 4; ++i) {
            auto* button = new QLabel(QStringLiteral("Answer %1").arg(i + 1), view());
            button->setGeometry(36, 320 + i * 64, 240 + 20 * i, 56);
            buttons_.append(button);
        }
    }

private:
    QList<QWidget*> buttons_;
};

// A window with a full-window container over the outgoing screen, and a context between them.
struct Transition {
    // The container is added after the window is shown and covers the whole window, so pictures
    // placed in it lie over the outgoing screen. All frames are the window rectangle.
    Window window;
    QWidget* container;
    ViewController* from;
    ViewController* to;
    std::optional<bool> completed;
    std::shared_ptr<TransitionContext> context;

    Transition(ViewController* outgoing, ViewController* incoming, int bottomInset = 0) : from(outgoing), to(incoming)
    {
        window.resize(390, 844);
        window.setSafeAreaInsets(QMargins(0, 0, 0, bottomInset));
        window.setRootViewController(from);
        window.makeKeyAndVisible();
        container = new QWidget(&window);
        container->setGeometry(window.rect());
        container->show();
        TransitionContext::Setup setup;
        setup.container = container;
        setup.from = from;
        setup.to = to;
        setup.fromView = from->view();
        setup.toView = to->view();
        setup.initialFromFrame = setup.finalFromFrame = window.rect();
        setup.finalToFrame = window.rect();
        // completed stays empty until the animator reports, so finished() tells whether the
        // completion ran at all and *completed tells with what result.
        context = std::make_shared<TransitionContext>(setup, [this](bool done) { completed = done; });
    }
    // Only from is given to the window, as its root. to is deleted here.
    ~Transition() { delete to; }

    QList<QWidget*> snapshots() const { return container->findChildren<QWidget*>("snapshot"); }
    bool finished() const { return completed.has_value(); }
};

// The one picture starts a full width right, at x 390. The incoming view stays hidden until the
// end, then takes the window frame while the outgoing one ends a width left, at x -390.
TEST(SimpleSlideAnimator, SlidesAPictureInFromTheRightAndShowsTheScreenAtTheEnd)
{
    Transition t(new SplitScreen, new SplitScreen(Qt::darkRed, Qt::darkYellow));
    SimpleSlideAnimator().animateTransition(*t.context);
    ASSERT_EQ(t.snapshots().size(), 1);
    EXPECT_EQ(t.snapshots().first()->geometry(), QRect(390, 0, 390, 844)) << "just off the right edge";
    EXPECT_FALSE(t.to->view()->isVisible());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return t.finished(); }));
    EXPECT_TRUE(*t.completed);
    EXPECT_TRUE(t.to->view()->isVisible());
    EXPECT_EQ(t.to->view()->geometry(), QRect(0, 0, 390, 844));
    EXPECT_EQ(t.from->view()->geometry(), QRect(-390, 0, 390, 844));
}

// The incoming view starts at alpha 0 and ends at 1. The outgoing one ends at 0.
TEST(FadeInAnimator, LeavesTheOutgoingViewTransparent)
{
    Transition t(new SplitScreen, new SplitScreen);
    FadeInAnimator().animateTransition(*t.context);
    EXPECT_DOUBLE_EQ(ViewTools::alpha(t.to->view()), 0.0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return t.finished(); }));
    EXPECT_DOUBLE_EQ(ViewTools::alpha(t.to->view()), 1.0);
    EXPECT_DOUBLE_EQ(ViewTools::alpha(t.from->view()), 0.0);
}

// The top picture starts off the right edge and the bottom one off the left. The cases show that a
// 34-point inset raises the bottom picture by 34, while insets of 20 and 0 leave it at y 300.
TEST(SeparateSimpleSlideAnimator, LiftsTheBottomPictureOnlyOverAHomeIndicator)
{
    for (const auto& [inset, lift] : {std::pair{34, 34}, std::pair{20, 0}, std::pair{0, 0}}) {
        Transition t(new SplitScreen, new SplitScreen, inset);
        SeparateSimpleSlideAnimator().animateTransition(*t.context);
        const auto pictures = t.snapshots();
        ASSERT_EQ(pictures.size(), 2);
        EXPECT_EQ(pictures.at(0)->geometry(), QRect(390, 0, 390, 300)) << "top picture off the right edge";
        EXPECT_EQ(pictures.at(1)->geometry(), QRect(-390, 300 - lift, 390, 544)) << "inset " << inset;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return t.finished(); }));
    }
}

// The competing 50 ms frame animation cuts the first phase short. The completion must still arrive
// with true. The outgoing bottom part ending at x 390 proves that the second phase ran.
TEST(SeparateSimpleSlideAnimator, AnInterruptedPhaseStillLeadsToTheEnd)
{
    Transition t(new SplitScreen, new SplitScreen);
    SeparateSimpleSlideAnimator().animateTransition(*t.context);
    QWidget* topPicture = t.snapshots().first();
    // Another animation of the picture's frame ends the first phase where it stands.
    ViewPropertyAnimator::animate(0.05, 0, TimingCurve::linear(),
                                  [&](ViewPropertyAnimator& a) { a.addFrameAnimation(topPicture, QRect(0, 0, 390, 300)); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return t.finished(); }));
    EXPECT_TRUE(*t.completed);
    EXPECT_TRUE(t.to->view()->isVisible());
    EXPECT_EQ(qobject_cast<SeparatedView*>(t.from->view())->bottomView()->x(), 390) << "the second phase ran";
}

// The incoming ViewController is not split in two, so the transition ends inside
// animateTransition. finished() is checked without waiting, no pictures appear, and the outgoing
// frame stays as it was.
TEST(SeparateSimpleSlideAnimator, ScreensWithoutPartsChangeAtOnce)
{
    Transition t(new SplitScreen, new ViewController);
    SeparateSimpleSlideAnimator().animateTransition(*t.context);
    ASSERT_TRUE(t.finished());
    EXPECT_TRUE(*t.completed);
    EXPECT_TRUE(t.snapshots().isEmpty());
    EXPECT_EQ(t.from->view()->geometry(), QRect(0, 0, 390, 844));
}

// Picture 0 is the top part and pictures 1..4 are the answers. Each startCentres value is where an
// answer's right edge starts, so its centre lies half a width further left: answer 0, 240 wide,
// centres at -36 - 120 = -156. QRect::center rounds down by half a point for even sizes, hence the
// + 0.5. Vertically, 300 + 16 + 28 + 64 x i is each label's centre, 320 + 64 x i + 28.
TEST(SeparateSlideWithButtonsAnimator, SendsTheAnswersInFromTheLeftOneAfterAnother)
{
    Transition t(new Welcome, new WhyYouNeedApp);
    auto* welcome = static_cast<Welcome*>(t.from);
    SeparateSlideWithButtonsAnimator().animateTransition(*t.context);
    EXPECT_FALSE(welcome->animationContainer()->isVisible());
    const auto pictures = t.snapshots();
    ASSERT_EQ(pictures.size(), 5) << "the top part and four answers";
    const QList<int> startCentres{-36, -236, -436, -836};
    for (int i = 0; i < 4; ++i) {
        const QRect frame = pictures.at(i + 1)->geometry();
        EXPECT_NEAR(frame.center().x() + 0.5, startCentres.at(i) - frame.width() / 2.0, 1.0) << i;
        EXPECT_NEAR(frame.center().y() + 0.5, 300 + 16 + 28 + 64 * i, 1.0) << i;
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return t.finished(); }));
    EXPECT_TRUE(*t.completed);
    // Pictures are removed by deferred deletion, so the deletions are flushed before counting.
    flushDeferredDeletes();
    EXPECT_TRUE(t.snapshots().isEmpty()) << "every picture leaves at the end";
}

// The outgoing screen is not a Welcome, so the animator finishes at once and places no pictures.
TEST(SeparateSlideWithButtonsAnimator, NeedsTheWelcomeAndUseReasonScreens)
{
    Transition t(new SplitScreen, new WhyYouNeedApp);
    SeparateSlideWithButtonsAnimator().animateTransition(*t.context);
    EXPECT_TRUE(t.finished());
    EXPECT_TRUE(t.snapshots().isEmpty());
}

}  // namespace
