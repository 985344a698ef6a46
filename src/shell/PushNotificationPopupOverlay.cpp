/*
 * Draws a hint on the screen in front while the system notification prompt is up. showOverlay
 * reads the remote variant, reports it, and adds the explanatory text, the "Choose it" label with
 * its bouncing arrow, or both, as children of the parent controller's view. All views are held
 * through QPointer, so removing one that is already gone does nothing. closeView hides and
 * schedules deletion of each view. Hiding stops the arrow because each bounce step starts the next
 * only while the arrow is visible.
 */
#include "shell/PushNotificationPopupOverlay.h"

#include <QPainter>

#include "platform/device/DeviceProfile.h"
#include "services/Localised.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "platform/views/ViewController.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/LabelText.h"

namespace {

// The text's bottom edge sits this far above the parent view's vertical middle.
constexpr int kTextAboveMiddle = 150;
constexpr int kTextSideInset = 32;
// The arrow's container is 25 high and the arrow 22 square; the bounce range below follows from
// these two values.
constexpr double kContainerHeight = 25;
constexpr double kArrowSide = 22;
constexpr double kArrowAlpha = 0.55;
constexpr double kBounceDuration = 0.5;
constexpr double kRestBeforeJump = 0.2;

// The arrow glyph, drawn squashed by its vertical scale around its centre. Qt clips children to
// their parent, so the arrow's container is as wide as the arrow rather than of no width; the
// arrow's x stays the container's middle.
class BouncingArrow : public QWidget {
public:
    // Transparent for mouse input, so taps reach the prompt underneath.
    explicit BouncingArrow(QWidget* container) : QWidget(container)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(static_cast<int>(kArrowSide), static_cast<int>(kArrowSide));
        // Starting at 15, below the container's middle of 12.5, makes the first bounce step a
        // jump.
        setCentreY(15);
    }

    double centreY() const { return centreY_; }
    double verticalScale() const { return scale_; }
    void setCentreY(double y)
    {
        centreY_ = y;
        // Converts the centre to a top edge: a centre of 15 places the 22-high arrow at y 4,
        // rounded to whole pixels.
        move(0, static_cast<int>(std::lround(y - kArrowSide / 2)));
    }
    void setVerticalScale(double scale)
    {
        scale_ = scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(kArrowAlpha);
        // Scaling about the widget's centre squashes the glyph in place instead of toward its top
        // edge.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(1.0, scale_);
        painter.translate(-width() / 2.0, -height() / 2.0);
        painter.setFont(AppFonts::namedFont(QStringLiteral("ionicons"), 20));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, AppFonts::iconGlyph(0xF126));
    }

private:
    double centreY_ = 15;
    double scale_ = 1;
};

// Maps the same variant numbers that showOverlay acts on; every other value is reported as
// "onlySystemRequest".
QString pushRequestType(qint64 variant)
{
    switch (variant) {
    case 1:
        return QStringLiteral("onlyChooseIt");
    case 2:
        return QStringLiteral("onlyText");
    case 3:
        return QStringLiteral("textPlustChooseIt");
    default:
        return QStringLiteral("onlySystemRequest");
    }
}

// One step of the bounce, then the next while the arrow is on screen: a resting arrow (below
// the container's middle) jumps up after a short rest, a raised one falls and squashes.
void bounce(BouncingArrow* arrow)
{
    // Trace: 15 > 12.5 is resting, so after a 0.2 s rest it rises to 11 at scale 1. At 11 it falls
    // to 25 - 8.8 = 16.2 at scale 0.8. At 16.2 it is resting again.
    const bool resting = arrow->centreY() > kContainerHeight / 2;
    const double targetY = resting ? kArrowSide / 2 : kContainerHeight - 0.4 * kArrowSide;
    const double targetScale = resting ? 1.0 : 0.8;
    const double fromY = arrow->centreY();
    const double fromScale = arrow->verticalScale();
    // The animation callbacks can outlive the arrow, so they reach it only through this guard.
    QPointer<BouncingArrow> guard(arrow);
    ViewPropertyAnimator::animate(
        kBounceDuration, resting ? kRestBeforeJump : 0, TimingCurve::easeOut(),
        [&](ViewPropertyAnimator& animator) {
            animator.addAnimation(
                [guard, fromY, targetY, fromScale, targetScale](double p) {
                    // Position and scale move linearly from their start values by the eased
                    // progress p.
                    guard->setCentreY(fromY + (targetY - fromY) * p);
                    guard->setVerticalScale(fromScale + (targetScale - fromScale) * p);
                },
                arrow);
        },
        [guard](bool) {
            // Once the overlay is closed the arrow is off screen and the bounce stops.
            if (guard && guard->isVisible())
                bounce(guard);
        });
}

void removeView(QWidget* view)
{
    if (view) {
        view->hide();
        // Hiding first makes the arrow invisible at once, so a pending bounce completion stops the
        // chain before deleteLater destroys the widget.
        view->deleteLater();
    }
}

}  // namespace

// A QPointer, so every method that needs the screen returns early once it has been destroyed.
PushNotificationPopupOverlay::PushNotificationPopupOverlay(ViewController* parentViewController)
    : parentVC_(parentViewController)
{
}

PushNotificationPopupOverlay::~PushNotificationPopupOverlay() = default;

void PushNotificationPopupOverlay::showOverlay()
{
    const qint64 variant = RemoteFeatureFlags::notificationRequestOverlayType();
    snmEventTracer::setAmplitudeUserProperties({{QStringLiteral("pushRequestType"), pushRequestType(variant)}});
    // Variant 3 adds both the arrow and the text; 1 and 2 add one each.
    if (variant == 1 || variant == 3)
        addChooseIt();
    if (variant == 2 || variant == 3)
        addNotificationText();
}

void PushNotificationPopupOverlay::addNotificationText()
{
    if (!parentVC_)
        return;
    // An earlier text is removed first, so repeated calls leave a single label.
    removeView(lblDescription_);
    QWidget* parent = parentVC_->view();
    auto* label = new Label(parent);
    lblDescription_ = label;
    label->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 16));
    label->setTextColor(PaletteColor(Qt::white));
    label->setNumberOfLines(0);
    label->setTextAlignment(Qt::AlignLeft);
    const QString text = localised(QStringLiteral("onboarding.allowNotifications"));
    LabelText::setMergedTitle(*label, {}, text);
    LabelText::setWithText(*label, text, 16, 9);
    ViewTools::addSubview(parent, label);
    // The text is inset 32 on each side: a 375-wide view gives a 311-wide label.
    const int width = parent->width() - 2 * kTextSideInset;
    const int height = static_cast<int>(std::ceil(label->measureText(label->attributedText(), QFont(), QSizeF(width, 1e6)).height()));
    // Example: an 800-high view with 60-high text puts the label at y = 400 - 150 - 60 = 190.
    label->setGeometry(kTextSideInset, parent->height() / 2 - kTextAboveMiddle - height, width, height);
}

void PushNotificationPopupOverlay::addChooseIt()
{
    // A localisation without an offset adds nothing and leaves any earlier label and arrow in
    // place.
    const int offset = needAddLabel();
    if (offset == kNoArrow || !parentVC_)
        return;
    removeView(chooseItContainer_);
    removeView(lblChooseIt_);
    QWidget* parent = parentVC_->view();
    const bool iPad = DeviceProfile::current().iPad();

    auto* label = new Label(parent);
    lblChooseIt_ = label;
    label->setText(localised(QStringLiteral("privacy_policy.choose_it")));
    label->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 17));
    label->setTextColor(PaletteColor(Qt::white));
    ViewTools::setAlpha(label, kArrowAlpha);
    ViewTools::addSubview(parent, label);
    label->resize(label->sizeHint());
    // The label is centred right of the middle by 55 on iPad or 70 otherwise, and below it by the
    // offset: on a 390 by 844 phone in "en" the centre is (265, 554).
    const QPointF centre(parent->width() / 2.0 + (iPad ? 55 : 70), parent->height() / 2.0 + offset);
    label->move(static_cast<int>(std::lround(centre.x() - label->width() / 2.0)),
                static_cast<int>(std::lround(centre.y() - label->height() / 2.0)));

    auto* container = new QWidget(parent);
    chooseItContainer_ = container;
    container->setObjectName(QStringLiteral("chooseItContainer"));
    container->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewTools::addSubview(parent, container);
    // The container is centred on the label's x and ends 2 above the label's top, so the arrow
    // bounces just over the text.
    container->setGeometry(static_cast<int>(std::lround(centre.x() - kArrowSide / 2)),
                           label->y() - 2 - static_cast<int>(kContainerHeight), static_cast<int>(kArrowSide),
                           static_cast<int>(kContainerHeight));
    auto* arrow = new BouncingArrow(container);
    arrow->show();
    // Starts the bounce chain, which runs until the container is hidden.
    jumpAnimationForView(arrow);
}

QWidget* PushNotificationPopupOverlay::arrow() const
{
    // findChild searches recursively by default, so it finds the arrow inside the container.
    return chooseItContainer_ ? chooseItContainer_->findChild<BouncingArrow*>() : nullptr;
}

int PushNotificationPopupOverlay::needAddLabel() const
{
    return offsetForLocale(DeviceProfile::current().iPad(), localised(QStringLiteral("locale")));
}

int PushNotificationPopupOverlay::offsetForLocale(bool iPad, const QString& locale)
{
    if (iPad)
        return 100;
    if (locale == QLatin1String("fr"))
        return 147;
    static const QStringList common{"en", "sp", "es_MX", "hi", "jp", "ko", "pt", "tr", "vi"};
    if (common.contains(locale))
        return 132;
    if (locale == QLatin1String("zh-CN") || locale == QLatin1String("zhtw"))
        return 112;
    return kNoArrow;
}

void PushNotificationPopupOverlay::jumpAnimationForView(QWidget* view)
{
    // The cast holds because the only caller passes the BouncingArrow just created in addChooseIt.
    bounce(static_cast<BouncingArrow*>(view));
}

void PushNotificationPopupOverlay::closeView()
{
    removeView(lblDescription_);
    removeView(lblChooseIt_);
    // Removing the container also takes the arrow inside it, which ends the bounce.
    removeView(chooseItContainer_);
}
