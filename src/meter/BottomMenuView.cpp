/*
 * Draws a dark rounded panel holding a question and a row of choice buttons. It slides up from
 * below its host, and slides back down when a choice or the close mark is tapped. The constructor
 * sizes the panel from the host frame and places it just below the host's bottom edge. showView
 * animates it up, and hiding removes and deletes the panel once the slide ends. Taps reach
 * bottomMenuViewDelegate as the choice's index or as kCloseButtonId.
 */
#include "meter/BottomMenuView.h"

#include <QFontMetricsF>

#include <algorithm>
#include <QPainter>
#include <QPainterPath>

#include "platform/device/SafeArea.h"
#include "services/RemoteFeatureFlags.h"
#include "platform/foundation/Localization.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/RoundRectBorderButton.h"

namespace {
constexpr double kBackInset = 10;
constexpr double kTopTextFontSize = 20;
const QColor kPanelColor(32, 32, 38);
const QColor kTopTextColor(211, 211, 220);
const QColor kButtonBorderColor(44, 44, 52);

struct Choice {
    const char* textKey;
    const char* image;
};
constexpr Choice kChoices[BottomMenuView::kButtonsCount] = {
    {"Curiosity and fun", "laugh"},
    {"work & audio setup", "speaker"},
    {"legal noise level", "security"},
    {"ear health care", "hospital"},
};

// One value shared by every panel. After addHeightFix sets it to 20, every later shown position
// sits 20 points lower until the test reset clears it.
int& heightFix()
{
    static int fix = 0;
    return fix;
}

// Measures the question wrapped at the full host width, at the font size the label uses.
double topTextHeight(double hostWidth, const QString& text)
{
    const QFont font = AppFonts::fontWithSize(QFont(), kTopTextFontSize);
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, hostWidth, 200), Qt::TextWordWrap, text).height();
}
}  // namespace

BottomMenuView::BottomMenuView(const QRect& hostFrame, QWidget* parent)
    : QWidget(parent), originHeight_(hostFrame.height()), originWidth_(hostFrame.width())
{
    const double w = hostFrame.width();
    const QString question = Localization::localizedString(QStringLiteral("What kind of user are you?"));
    topTextHeight_ = topTextHeight(w, question);
    // The panel is centred at 94% of the host width. For a 400-wide host it is 376 wide starting
    // at x 12, and its height is 0.225 × 356 ≈ 80, plus the question height, plus 50.
    const double panelWidth = 0.94 * w;
    const double panelHeight = (panelWidth - 20) * 0.25 * 0.9 + topTextHeight_ + 50;
    setGeometry(QRectF(w / 2 - 0.47 * w, hostFrame.height(), panelWidth, panelHeight).toRect());
    const double safeInset = SafeArea::bottom();
    // A zero bottom inset becomes 10, which still lifts the shown panel by 5 points.
    safeAreaHeight_ = safeInset == 0 ? 10 : safeInset;

    topTextLabel_ = new Label(this);
    topTextLabel_->setText(question);
    topTextLabel_->setFont(AppFonts::fontWithSize(QFont(), kTopTextFontSize));
    topTextLabel_->setTextAlignment(Qt::AlignHCenter);
    topTextLabel_->setTextColor(kTopTextColor);
    topTextLabel_->setAdjustsFontSizeToFitWidth(true);
    makeDefaultValues();
}

void BottomMenuView::makeDefaultValues()
{
    // Clearing the old buttons and close mark first lets this run again without leaving
    // duplicates.
    qDeleteAll(buttonsArray_);
    buttonsArray_.clear();
    delete closeView_;
    closeView_ = nullptr;
    const QRect back = rect().adjusted(int(kBackInset), int(kBackInset), -int(kBackInset), -int(kBackInset));
    // The close mark appears only when the remote flag asks for it, at the top-right corner of the
    // inset area.
    if (RemoteFeatureFlags::getShowCloseButtonForSegmentationControl()) {
        closeView_ = new ImageView(this);
        closeView_->setImage(ImageAssets::imageNamed(QStringLiteral("x"), QSizeF(15, 15)));
        closeView_->setGeometry(back.right() - 15, back.top(), 15, 15);
        closeView_->setCursor(Qt::PointingHandCursor);
        connect(new TapGestureRecognizer(closeView_), &GestureRecognizer::action, this, &BottomMenuView::close);
        closeView_->show();
    }
    topTextLabel_->setGeometry(back.left() + 32, back.top(), back.width() - 64, int(topTextHeight_));
    configureButtons(back);
}

void BottomMenuView::configureButtons(const QRect& back)
{
    const double buttonSize = back.width() * 0.25 * 0.97;
    // Each button takes 24.25% of the inset width, and the leftover width is split into three
    // equal gaps. At an inset width of 356, each button is about 86.3 wide with gaps of about 3.6.
    const double buttonOffset = (back.width() - kButtonsCount * buttonSize) / 3;
    // QRect::bottom() is one pixel above the lower edge, so adding 1 puts the row's allotted
    // space, button size plus 10, flush with that edge.
    const double buttonsTop = back.bottom() - (buttonSize + 10) + 1;
    for (int index = 0; index < kButtonsCount; ++index) {
        auto* button = new RoundRectBorderButton(this);
        button->setRound(true);
        button->setCornerRadius(5);
        button->setBorderWidth(5);
        button->setLinesCount(2);
        button->setText(Localization::localizedString(QString::fromLatin1(kChoices[index].textKey)));
        const QString image = QString::fromLatin1(kChoices[index].image);
        button->setActiveImage(ImageAssets::imageNamed(image + QStringLiteral("_active"), QSizeF(30, 30)));
        button->setInactiveImage(ImageAssets::imageNamed(image + QStringLiteral("_inactive"), QSizeF(30, 30)));
        button->setBorderColor(kButtonBorderColor);
        const double x = back.left() + index * (buttonSize + buttonOffset);
        // The height is 1.2 × size for buttons under 50 wide and size plus 10 otherwise, so a
        // button 86.3 wide is 96.3 tall.
        button->setGeometry(QRectF(x, buttonsTop, buttonSize, std::min(1.2 * buttonSize, buttonSize + 10)).toRect());
        connect(button, &RoundRectBorderButton::tapped, this, [this, index] { handleButtonTap(index); });
        button->show();
        buttonsArray_.append(button);
    }
}

double BottomMenuView::shownY() const
{
    // Example: a host 800 tall, a panel 200 tall and a safe inset of 34 give 800 − 200 − 17 = 583,
    // or 603 with the height fix.
    return originHeight_ - height() - 0.5 * safeAreaHeight_ + heightFix();
}

void BottomMenuView::showView()
{
    const QRect shown(x(), int(shownY()), width(), height());
    ViewPropertyAnimator::animate(0.7, 0, TimingCurve::spring(0.5, 1.0),
                                  [this, shown](ViewPropertyAnimator& animator) { animator.addFrameAnimation(this, shown); });
}

void BottomMenuView::hideViewWithVelocity(double duration, double delay)
{
    const QRect hidden(x(), int(originHeight_), width(), height());
    // The guarded pointer lets the completion skip removal if the panel was destroyed during the
    // slide.
    QPointer<BottomMenuView> self(this);
    ViewPropertyAnimator::animate(
        duration, delay, TimingCurve::easeIn(),
        [this, hidden](ViewPropertyAnimator& animator) { animator.addFrameAnimation(this, hidden); },
        [self](bool) {
            if (self) {
                ViewTools::removeFromSuperview(self);
                self->deleteLater();
            }
        });
}

void BottomMenuView::handleButtonTap(int index)
{
    if (index < 0 || index >= buttonsArray_.size())
        return;
    RoundRectBorderButton* button = buttonsArray_.at(index);
    button->setIsActive(!button->isActive());
    if (bottomMenuViewDelegate* d = delegate())
        d->userClickButtonWithId(index);
    // The thank-you text replaces the question, and the half-second delay before the one-second
    // slide keeps it readable.
    topTextLabel_->setText(Localization::localizedString(QStringLiteral("Thank you!")));
    hideViewWithVelocity(1.0, 0.5);
}

void BottomMenuView::close()
{
    hideViewWithVelocity(0.5, 0);
    // Closing starts the faster slide-out first, then reports kCloseButtonId.
    if (bottomMenuViewDelegate* d = delegate())
        d->userClickButtonWithId(kCloseButtonId);
}

void BottomMenuView::addHeightFix()
{
    heightFix() = 20;
}

void BottomMenuView::resetHeightFixForTesting()
{
    heightFix() = 0;
}

void BottomMenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(outline, kPanelColor);
}
