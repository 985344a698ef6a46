/*
 * Builds the keyed animation from the before-the-test page to the quiet-place check. makeAnimation
 * lays out the incoming page at its final frame, hides its new parts and clears its background. It
 * then adds keyframes that move the old texts up, fade the old button, fly round copies of the
 * four icons to the step-bar row and fade the new parts in. A completion handler removes the
 * copies, restores the new page's background and alphas, puts the old page back and completes the
 * transition. A wrong screen type or a missing container gives null.
 */
#include "hearing/screens/flow/HTQuitePlaceTransitionAnimator.h"

#include <QPointer>

#include "hearing/screens/flow/HTIntroScreens.h"
#include "hearing/screens/flow/HTQuitePlaceViewController.h"
#include "hearing/screens/flow/HTTransitionKeyframes.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/StyledViews.h"

namespace {

// The keyframes, as parts of the whole animation.
constexpr HTTransitionKeyframes::Span kQuitePlaceTextsLeave{0.0, 0.5};
// Spans read as (start, length) in fractions of the 0.5 s: the icons fly from 0 to 0.85 and the
// bar fades from 0.85 to 1.
constexpr HTTransitionKeyframes::Span kQuitePlaceIconsFly{0.0, 0.85};
constexpr HTTransitionKeyframes::Span kQuitePlaceBarFadesIn{0.85, 0.15};
constexpr HTTransitionKeyframes::Span kQuitePlacePageFadesIn{0.5, 0.5};

// What the transition changes on the before-the-test page, to put back at the end.
struct QuitePlaceOldPage {
    // Each text keeps its starting geometry; the QPointers let restore skip widgets deleted
    // meanwhile.
    QList<std::pair<QPointer<QWidget>, QRect>> texts;
    QList<QPointer<QWidget>> icons;
    QPointer<QWidget> button;
    double buttonAlpha = 1.0;

    // Called from the completion: texts go back to their frames, icons to fully opaque, and the
    // button to its recorded alpha, not to 1.
    void restore() const
    {
        for (const auto& [text, frame] : texts)
            if (text)
                text->setGeometry(frame);
        for (const auto& icon : icons)
            if (icon)
                ViewTools::setAlpha(icon, 1.0);
        if (button)
            ViewTools::setAlpha(button, buttonAlpha);
    }
};

// A round copy of `icon` in `container`, at the icon's place on screen.
QWidget* flyingCopy(ImageView* icon, QWidget* container)
{
    auto* copy = new PBStyledImageView(container);
    copy->setObjectName(QStringLiteral("flyingIcon"));
    copy->setImage(icon->image());
    copy->setContentMode(icon->contentMode());
    RefreshColorScheme::setBackgroundColor(copy, RefreshColorScheme::backgroundColor(icon));
    // Half the width as corner radius makes a square icon round.
    copy->setCornerRadius(icon->width() / 2.0);
    // The icon's rect is mapped into container coordinates, so the copy starts exactly over the
    // icon.
    copy->setGeometry(ViewTools::convertRect(icon->rect(), icon, container));
    copy->show();
    // Raised so it stays above the new page, which was added to the container earlier.
    copy->raise();
    return copy;
}

}  // namespace

double HTQuitePlaceTransitionAnimator::rowCentreX(int index, double iconWidth, double pageWidth)
{
    // With 40-wide icons on a 375-wide page the gap is (375 - 48 - 160) / 3 ≈ 55.67, so the
    // centres are 44, 139.67, 235.33 and 331, and the outer edges sit 24 from each side.
    const double gap = (pageWidth - 2 * kRowMargin - kIconCount * iconWidth) / (kIconCount - 1);
    return iconWidth / 2 + kRowMargin + index * (iconWidth + gap);
}

std::shared_ptr<ViewPropertyAnimator> HTQuitePlaceTransitionAnimator::makeAnimation(TransitionContext& context)
{
    auto* before = qobject_cast<HTBeforeTestViewController*>(context.viewControllerForKey(TransitionContext::Key::From));
    auto* check = qobject_cast<HTQuitePlaceViewController*>(context.viewControllerForKey(TransitionContext::Key::To));
    QWidget* container = context.containerView();
    // These checks come before anything is changed, so a null return leaves both pages untouched.
    if (!before || !check || !container)
        return nullptr;

    const QRect finalFrame = context.finalFrameForViewController(check);
    QWidget* page = check->view();
    ViewTools::addSubview(container, page);
    page->setGeometry(finalFrame);
    // The page is laid out now, so the bar geometry read below is final.
    ViewTools::layoutIfNeeded(page);

    QWidget* newBar = check->vStepBarContainer();
    const QList<QWidget*> fadingIn{check->lblTitle(), check->vGaugeContainer(), newBar};
    for (QWidget* part : fadingIn)
        ViewTools::setAlpha(part, 0.0);
    const PaletteColor background = RefreshColorScheme::backgroundColor(page);
    // The page is made see-through so the old page shows below; the saved colour goes back in the
    // completion.
    RefreshColorScheme::setBackgroundColor(page, PaletteColor(QColor(Qt::transparent)));

    auto animator = std::make_shared<ViewPropertyAnimator>(kDuration, TimingCurve::easeInOut());
    QuitePlaceOldPage oldPage;
    // Moving by the full page height carries each text off above its page.
    const int lift = before->view()->height();
    for (QWidget* text : QList<QWidget*>{before->lblTitle(), before->lblOption(1), before->lblOption(2), before->lblOption(3),
                                         before->lblOption(4)}) {
        oldPage.texts.append({text, text->geometry()});
        HTTransitionKeyframes::addFrame(*animator, kQuitePlaceTextsLeave, text, text->geometry().translated(0, -lift));
    }
    oldPage.button = before->btnOption1();
    // The current alpha is recorded so restore puts back the same value.
    oldPage.buttonAlpha = ViewTools::alpha(before->btnOption1());
    HTTransitionKeyframes::addAlpha(*animator, kQuitePlaceTextsLeave, before->btnOption1(), 0.0);

    // The bar's centre y in container coordinates is shared by all four targets.
    const double barCentreY = QRectF(ViewTools::convertRect(newBar->rect(), newBar, container)).center().y();
    QList<QPointer<QWidget>> copies;
    for (int i = 0; i < kIconCount; ++i) {
        ImageView* icon = before->ivOption(i + 1);
        QWidget* copy = flyingCopy(icon, container);
        // The real icon is hidden so only the copy is seen moving; restore shows it again.
        ViewTools::setAlpha(icon, 0.0);
        oldPage.icons.append(icon);
        copies.append(copy);
        // rowCentreX is measured from the page's left edge, so finalFrame.x() is added; the target
        // keeps the copy's own size, centred there.
        const QPointF centre(finalFrame.x() + rowCentreX(i, icon->width(), finalFrame.width()), barCentreY);
        const QRect target(qRound(centre.x() - copy->width() / 2.0), qRound(centre.y() - copy->height() / 2.0), copy->width(),
                           copy->height());
        HTTransitionKeyframes::addFrame(*animator, kQuitePlaceIconsFly, copy, target);
    }

    HTTransitionKeyframes::addAlpha(*animator, kQuitePlaceBarFadesIn, newBar, 1.0);
    HTTransitionKeyframes::addAlpha(*animator, kQuitePlacePageFadesIn, check->lblTitle(), 1.0);
    HTTransitionKeyframes::addAlpha(*animator, kQuitePlacePageFadesIn, check->vGaugeContainer(), 1.0);

    // The completion checks this guard before touching the page, in case it is destroyed first.
    QPointer<QWidget> pageGuard(page);
    const QList<QPointer<QWidget>> newParts(fadingIn.begin(), fadingIn.end());
    // Capturing the context's shared pointer keeps it alive until this runs; the end position is
    // ignored, so the handler reports completion as true in every case.
    animator->addCompletion([context = context.shared_from_this(), copies, pageGuard, newParts, background, oldPage](ViewPropertyAnimator::Position) {
        // Deleting through data() is a no-op for copies already destroyed.
        for (const auto& copy : copies)
            delete copy.data();
        if (pageGuard)
            RefreshColorScheme::setBackgroundColor(pageGuard, background);
        for (const auto& part : newParts)
            if (part)
                ViewTools::setAlpha(part, 1.0);
        oldPage.restore();
        context->completeTransition(true);
    });
    return animator;
}
