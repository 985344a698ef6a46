/*
 * Shows an in-app notification as a card over a dimmed screen, created from a registered
 * storyboard scene and presented over the screen in front. loadView builds the widgets.
 * setNotificationHandler fills them once the view exists, and viewDidLoad repeats that for a
 * handler given earlier. viewDidLayoutSubviews sizes the labels to their text and centres the
 * card. Both buttons pass through leave(), where chosen_ admits only one choice. A choice made
 * while the card is still being presented is deferred through dismissWhenPresented_ until
 * viewDidAppear.
 */
#include "shell/PopupNotificationViewController.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>

#include "platform/views/KeyboardActivation.h"
#include "platform/views/ViewControllerLookup.h"
#include "platform/views/Storyboard.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/StyledViews.h"

Q_LOGGING_CATEGORY(lcPopupNotification, "sonarium.app.popupnotification")

namespace {

constexpr int kCardWidth = 320;
constexpr int kCardMargin = 24;
constexpr int kButtonHeight = 44;
constexpr double kTextLineSpacing = 8;

// The dimmed screen behind the card.
class DimmedBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Black at alpha 150 of 255 dims the screen beneath without hiding it.
        painter.fillRect(rect(), QColor(0, 0, 0, 150));
    }
    // Accepting the press keeps clicks on the dimmed area from reaching anything below, and such a
    // click does not dismiss the card.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

PBStyledButton* makeButton(QWidget* parent, const PaletteColor& title, const PaletteColor& background)
{
    auto* button = new PBStyledButton(parent);
    button->setCornerRadius(8);
    button->setTitleColor(title);
    button->setBackgroundColor(background);
    button->setTitleFont(AppFonts::gothamMediumFontWithSize(14));
    button->setMinimumHeight(kButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

void PopupNotificationViewController::registerScene()
{
    Storyboard::registerScene(QString::fromLatin1(kStoryboardName), QString::fromLatin1(kSceneIdentifier),
                              [] { return new PopupNotificationViewController; });
}

void PopupNotificationViewController::showNotificationWithHandler(std::shared_ptr<AppNotificationHandler> handler)
{
    const auto storyboard = Storyboard::storyboardWithName(QString::fromLatin1(kStoryboardName));
    // Null when the storyboard is missing or the scene yields another type; both cases end in the
    // warning below.
    auto* card = qobject_cast<PopupNotificationViewController*>(
        storyboard ? storyboard->instantiateViewControllerWithIdentifier(QString::fromLatin1(kSceneIdentifier)) : nullptr);
    ViewController* front = ViewControllerLookup::currentViewController();
    if (!card || !front) {
        qCWarning(lcPopupNotification) << "Cannot show the in-app notification" << (handler ? handler->popupTitle : QString());
        // A created card with nowhere to be shown is destroyed here; deleting null when
        // instantiation failed does nothing.
        delete card;
        return;
    }
    card->setNotificationHandler(std::move(handler));
    front->presentViewController(card, true);
}

PopupNotificationViewController::PopupNotificationViewController(QObject* parent) : ViewController(parent)
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void PopupNotificationViewController::loadView()
{
    auto* root = new DimmedBackground;
    auto* card = new PBStyledView(root);
    // Kept so viewDidLayoutSubviews can size and centre the card; while it is null, layout does
    // nothing.
    card_ = card;
    card->setObjectName(QStringLiteral("notificationCard"));
    card->setCornerRadius(16);
    RefreshColorScheme::setBackgroundColor(card, ColorPalette::notificationViewBackground());

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    column->setSpacing(14);

    vLogoContainer_ = new QWidget(card);
    auto* logoRow = new QHBoxLayout(vLogoContainer_);
    logoRow->setContentsMargins(0, 0, 0, 0);
    ivNotificationLogo_ = new ImageView(vLogoContainer_);
    ivNotificationLogo_->setFixedSize(72, 72);
    logoRow->addWidget(ivNotificationLogo_, 0, Qt::AlignHCenter);
    column->addWidget(vLogoContainer_);

    lblNotificationTitle_ = new Label(card);
    lblNotificationTitle_->setFont(AppFonts::gothamBoldFontWithSize(20));
    lblNotificationTitle_->setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
    lblNotificationTitle_->setTextAlignment(Qt::AlignCenter);
    lblNotificationTitle_->setNumberOfLines(0);
    column->addWidget(lblNotificationTitle_);

    lblNotificationText_ = new Label(card);
    lblNotificationText_->setFont(AppFonts::gothamBookFontWithSize(14));
    lblNotificationText_->setTextColor(PaletteColor::named(QStringLiteral("bodyTextColor")));
    lblNotificationText_->setTextAlignment(Qt::AlignCenter);
    lblNotificationText_->setNumberOfLines(0);
    column->addWidget(lblNotificationText_);

    column->addSpacing(6);
    auto* buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons->setSpacing(10);
    svButtons_ = buttons;
    btnCancel_ = makeButton(card, ColorPalette::detailsText(), ColorPalette::accentBackground());
    // The close button gets muted palette colours and the action button white text on brand red.
    btnAction_ = makeButton(card, PaletteColor(Qt::white), PaletteColor::named(QStringLiteral("brandRed")));
    // The action leads: first in a column, to the right in a row.
    buttons->addWidget(btnCancel_);
    buttons->addWidget(btnAction_);
    column->addLayout(buttons);
    connect(btnCancel_, &QAbstractButton::clicked, this, &PopupNotificationViewController::closeButtonAction);
    // Escape works like the close button and therefore also goes through leave().
    KeyboardActivation::closeOnEscape(btnCancel_);
    connect(btnAction_, &QAbstractButton::clicked, this, &PopupNotificationViewController::buttonAction);
    setView(root);
}

void PopupNotificationViewController::viewDidLoad()
{
    // The base class runs first; then a handler stored before the view existed is applied to the
    // freshly built widgets.
    ViewController::viewDidLoad();
    // The handler normally arrives before the card's view exists.
    if (handler_)
        setNotificationHandler(handler_);
}

void PopupNotificationViewController::setNotificationHandler(std::shared_ptr<AppNotificationHandler> handler)
{
    handler_ = std::move(handler);
    // Before loadView only the pointer is kept. A null handler leaves whatever the card showed
    // before.
    if (!isViewLoaded() || !handler_)
        return;
    const AppNotificationHandler& h = *handler_;
    lblNotificationTitle_->setText(h.popupTitle);
    LabelText::setTextWithLineSpacing(*lblNotificationText_, h.popupText, kTextLineSpacing);
    // An empty close text falls back to "CLOSE", so the card always has a labelled way out.
    btnCancel_->setTitle(h.closeButtonText.isEmpty() ? QStringLiteral("CLOSE") : h.closeButtonText);
    // The action button appears only with both a callback and a title; either alone hides it.
    const bool hasAction = h.buttonAction && !h.actionButtonText.isEmpty();
    btnAction_->setVisible(hasAction);
    if (hasAction)
        btnAction_->setTitle(h.actionButtonText);
    vLogoContainer_->setVisible(!h.popupLogo.isNull());
    ivNotificationLogo_->setImage(h.popupLogo);
    // Axis 1 stacks the buttons bottom to top, which puts the action (added second) above close;
    // any other value lays them left to right with the action on the right.
    const bool vertical = h.buttonsAxis == 1;
    svButtons_->setDirection(vertical ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
    // New texts change the labels' heights, so the card is measured and centred again at once.
    viewDidLayoutSubviews();
}

void PopupNotificationViewController::closeButtonAction()
{
    leave();
}

void PopupNotificationViewController::buttonAction()
{
    // A second click, or a click after close, returns here, so the action never runs twice.
    if (!leave())
        return;
    if (handler_ && handler_->buttonAction)
        handler_->buttonAction();
}

bool PopupNotificationViewController::leave()
{
    // chosen_ is never reset, so a card accepts exactly one choice in its lifetime.
    if (chosen_)
        return false;
    chosen_ = true;
    // The null checks allow leave() to run through the public button slots before loadView has
    // built the buttons.
    if (btnCancel_)
        btnCancel_->setEnabled(false);
    if (btnAction_)
        btnAction_->setEnabled(false);
    // A click while the card still fades in: it leaves as soon as it has arrived.
    if (isBeingPresented())
        dismissWhenPresented_ = true;
    else
        dismissViewControllerAnimated(true);
    return true;
}

void PopupNotificationViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (!dismissWhenPresented_)
        return;
    // Clearing the flag first means a later appearance does not dismiss the card again.
    dismissWhenPresented_ = false;
    // After the presentation has finished settling, outside its completion.
    QTimer::singleShot(0, this, [this] { dismissViewControllerAnimated(true); });
}

void PopupNotificationViewController::viewDidLayoutSubviews()
{
    if (!card_)
        return;
    QWidget* root = view();
    // The card is 320 wide but keeps 20 on each side: in a 300-wide root it is 260 wide, and its
    // labels wrap at 260 - 48 = 212.
    const int width = std::min(kCardWidth, root->width() - 2 * 20);
    // Labels are as high as their text is at the card's width.
    for (Label* label : {lblNotificationTitle_, lblNotificationText_}) {
        // A height of 1e6 leaves the measurement bounded only by the width, so wrapped text gets
        // its full height.
        const QSizeF text = label->measureText(label->attributedText(), QFont(), QSizeF(width - 2 * kCardMargin, 1e6));
        // An empty label gets height 0, so it takes no room in the column.
        label->setFixedHeight(label->text().isEmpty() ? 0 : static_cast<int>(std::ceil(text.height())));
    }
    // The card's height is what the column asks for after the label heights above; the card is
    // then centred in both directions.
    const int height = card_->layout()->sizeHint().height();
    card_->setGeometry((root->width() - width) / 2, (root->height() - height) / 2, width, height);
}
