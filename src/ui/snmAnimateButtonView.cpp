/*
 * Builds the tappable animation card. A background subview fills the card and holds a column with
 * the animation container, which takes the spare height, above a two-line title. Every child lets
 * mouse events through, so releases reach the card, which emits tapped() when the release lands
 * inside it. playAnimation() switches the card to its highlighted red with a white title, re-tints
 * the animation through refreshColorScheme() and plays it once. resizeEvent() keeps the subview
 * matched to the card and clips it to rounded corners.
 */
#include "ui/snmAnimateButtonView.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/animation/LottieAnimation.h"
#include "platform/animation/LottieAnimationView.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

Q_LOGGING_CATEGORY(lcAnimateButton, "sonarium.ui.animatebutton")

snmAnimateButtonView::snmAnimateButtonView(QWidget* parent) : View(parent)
{
    loadContent();
    setCursor(Qt::PointingHandCursor);
}

// The card's content: the animation above the title, on a background that fills the card.
void snmAnimateButtonView::loadContent()
{
    // The background subview is in no layout; resizeEvent() sizes it to the whole card.
    mainSubview_ = new View(this);
    RefreshColorScheme::setBackgroundColor(mainSubview_, ColorPalette::accentBackground());
    auto* column = new QVBoxLayout(mainSubview_);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(6);
    animationContainer_ = new QWidget(mainSubview_);
    lblTitle_ = new Label(mainSubview_);
    lblTitle_->setTextAlignment(Qt::AlignHCenter);
    lblTitle_->setNumberOfLines(2);
    lblTitle_->setFont(AppFonts::gothamMediumFontWithSize(14));
    lblTitle_->setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
    column->addWidget(animationContainer_, 1);
    column->addWidget(lblTitle_);
    auto* fill = new QVBoxLayout(animationContainer_);
    fill->setContentsMargins(0, 0, 0, 0);
    animationView_ = new LottieAnimationView(animationContainer_);
    fill->addWidget(animationView_);
    // This runs only once the title and the animation view both exist, because it reads the
    // title's colour to tint the animation.
    refreshColorScheme();
    // Without this the children would take the presses and the card's mouseReleaseEvent would not
    // see the tap.
    for (QWidget* child : {static_cast<QWidget*>(mainSubview_), animationContainer_, static_cast<QWidget*>(lblTitle_),
                           static_cast<QWidget*>(animationView_)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void snmAnimateButtonView::refreshColorScheme()
{
    // The shipped animations are drawn in one colour: the title's until the card lights up red,
    // white on the red.
    animationView_->setTintColor(highlighted_ ? QColor(Qt::white) : lblTitle_->textColor().resolved());
    View::refreshColorScheme();
}

void snmAnimateButtonView::setAnimationName(const QString& name)
{
    animationName_ = name;
    animationView_->setAnimation(LottieAnimation::named(name));
}

void snmAnimateButtonView::playAnimation(std::function<void(bool finished)> completion)
{
    // A second request while playing returns without calling its completion.
    if (animationView_->isAnimationPlaying())
        return;
    RefreshColorScheme::setBackgroundColor(mainSubview_, QColor::fromRgbF(0.79f, 0.22f, 0.28f, 1));
    highlighted_ = true;
    lblTitle_->setTextColor(QColor(Qt::white));
    refreshColorScheme();
    animationView_->setLoopMode(LottieAnimationView::LoopMode::PlayOnce);
    // Plays from progress 0 to 1, the whole animation once; the completion is moved into the
    // callback so it outlives this call.
    animationView_->play(0, 1, [completion = std::move(completion)](bool finished) {
        qCInfo(lcAnimateButton) << (finished ? "Animation Complete" : "Animation cancelled");
        if (completion)
            completion(finished);
    });
}

void snmAnimateButtonView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    mainSubview_->setGeometry(rect());
    // Corner radius 4, clipping the content.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 4, 4);
    // QRegion is pixel-based, so the rounded outline is turned into a polygon first.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void snmAnimateButtonView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release inside the card counts, so dragging out before letting go drops the tap.
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}
