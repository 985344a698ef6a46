#pragma once
#include "hearing/screens/flow/HTTransitionAnimator.h"

/// The change from the before-the-test page to the quiet-place check, 0.5 s: the page's four
/// preparation icons fly up into one row where the circles of the step bar are, while its title,
/// item texts and continue button leave; then the check's step bar, title and gauge fade in
/// over it (the check's page is see-through meanwhile, so the old page shows below).
///
/// Keyframes over the 0.5 s (parts of it): 0-0.5 the old texts move up by the page height and
/// its continue button fades out; 0-0.85 the icon copies move, copy i (from 0) to the centre
/// x = w/2 + 24 + i (w + (W - 48 - 4w) / 3) (w icon width, W page width) at the height of the
/// new bar's centre; 0.85-1 the new bar fades in; 0.5-1 the new title and gauge fade in.
///
/// At the end the copies go, the check's background is restored and the old page is put back
/// as it was (icons shown, texts in place, button visible), ready for the way back. Any other
/// pair of screens changes at once.
/// Main thread only.
class HTQuitePlaceTransitionAnimator : public HTTransitionAnimator {
public:
    static constexpr double kDuration = 0.5;
    static constexpr int kIconCount = 4;
    static constexpr int kRowMargin = 24;

    double transitionDuration(const TransitionContext&) const override { return kDuration; }

    /// Where copy `index` (from 0) of an icon `iconWidth` wide ends, across a page `pageWidth`
    /// wide: the centre x of circle `index` of the step bar.
    static double rowCentreX(int index, double iconWidth, double pageWidth);

protected:
    std::shared_ptr<ViewPropertyAnimator> makeAnimation(TransitionContext& context) override;
};
