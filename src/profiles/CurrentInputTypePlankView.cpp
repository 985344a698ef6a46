/*
 * A button that follows the current-profile notification: each notification retitles it with the
 * profile's input name in capitals and shows or hides it. setSuppressed can keep it hidden
 * regardless. It registers with the notification centre for main-queue delivery in the constructor
 * and removes itself in the destructor, which the captured this pointer needs. layoutTitle and
 * sizeHint use the same insets to place the title and the right-hand logo.
 */
#include "profiles/CurrentInputTypePlankView.h"

#include <QPainter>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/ViewTools.h"
#include "profiles/InputLogoView.h"
#include "profiles/InputProfilesService.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {
constexpr int kSideInset = 8;
constexpr int kTitleTopInset = 2;
constexpr int kPlankLogoSide = 16;
constexpr int kLogoGap = 4;
}  // namespace

CurrentInputTypePlankView::CurrentInputTypePlankView(QWidget* parent) : Button(parent), logo_(new InputLogoView(this))
{
    NotificationCenter::defaultCenter().addObserver(
        this, InputProfilesService::CurrentProfileChangedNotification,
        [this](const Notification& notification) { updateProfileTitle(notification.userInfo); },
        NotificationCenter::Delivery::MainQueue);
    ViewTools::setAlpha(this, kOpacity);
    setTitleFont(AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), 14));
    setTitleColor(Qt::white);
    QIcon icon(Bundle::pathForResource(QStringLiteral("micLogo"), QStringLiteral("svg"), QStringLiteral("inputs")));
    // As a mask, the icon is drawn by InputLogoView in the tint colour, in the icon's shape.
    icon.setIsMask(true);
    logo_->setIcon(icon);
    logo_->setTintColor(Qt::white);
    setCursor(Qt::PointingHandCursor);
}

CurrentInputTypePlankView::~CurrentInputTypePlankView()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void CurrentInputTypePlankView::updateProfileTitle(const QVariantMap& userInfo)
{
    // A missing key or a value of another type gives a null pointer, which clears the title and
    // hides the plank.
    const auto profile = userInfo.value(InputProfilesService::NewProfileKey).value<std::shared_ptr<InputProfile>>();
    // Without a profile in force there is no input to name.
    setTitle(profile ? profile->inputDevice()->shortDescription().toUpper() : QString());
    // Showing needs both a profile and no suppression; updateGeometry lets the parent pick up the
    // new title width.
    setVisible(profile && !suppressed_);
    updateGeometry();
}

void CurrentInputTypePlankView::setSuppressed(bool suppressed)
{
    suppressed_ = suppressed;
    // Visibility here depends on the title text, so a profile whose input name is empty leaves the
    // plank hidden after suppression is lifted.
    setVisible(!suppressed_ && !title().isEmpty());
}

QSize CurrentInputTypePlankView::sizeHint() const
{
    const QSize title = titleLabel()->sizeHint();
    // Example: a title hint of 80 × 20 gives 8 + 80 + 4 + 16 + 8 = 116 wide and max(28, 20 + 8) =
    // 28 tall.
    return {kSideInset + title.width() + kLogoGap + kPlankLogoSide + kSideInset, std::max(28, title.height() + 8)};
}

void CurrentInputTypePlankView::paintBackground(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor().resolved());
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}

void CurrentInputTypePlankView::layoutTitle()
{
    // The title takes what is left after both side insets, the gap and the logo, never below zero;
    // the logo is vertically centred against the right inset.
    const int titleWidth = std::max(0, width() - 2 * kSideInset - kLogoGap - kPlankLogoSide);
    titleLabel()->setGeometry(kSideInset, kTitleTopInset, titleWidth, height() - kTitleTopInset);
    logo_->setGeometry(width() - kSideInset - kPlankLogoSide, (height() - kPlankLogoSide) / 2, kPlankLogoSide, kPlankLogoSide);
}
