/*
 * Draws and lays out the navigation bar. showItem takes over the shown item's side and title
 * widgets and sets the back text; applyColors pushes the tint and appearance onto the label and
 * back button; layoutContent places everything in the kBarHeight strip below the top inset. Layout
 * runs again on resize, item change, inset change and title font change, so shortened texts follow
 * the current width. A process-wide default look, kept in a function-local static, runs at the end
 * of each constructor.
 */
#include "platform/views/NavigationBar.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/foundation/SharedInstances.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/NavigationItem.h"

namespace {

// Gap between the bar's edges and the side items; the title keeps twice this from the wider side.
constexpr int kSideMargin = 8;
const QString kNavigationBarBackChevron = QStringLiteral("\u2039 ");

// A function-local static, so the look exists on first use and is shared by every bar made
// afterwards.
NavigationBar::DefaultLook& navigationBarDefaultLook()
{
    static NavigationBar::DefaultLook look;
    return look;
}

}  // namespace

void NavigationBar::setDefaultLook(DefaultLook look)
{
    navigationBarDefaultLook() = std::move(look);
    // The reset puts back an empty function, so bars made after it skip the look in the
    // constructor.
    SharedInstances::registerReset([] { navigationBarDefaultLook() = {}; });
}

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent), backButton_(new QToolButton(this)), titleLabel_(new QLabel(this))
{
    backButton_->setObjectName(QStringLiteral("navigationBackButton"));
    backButton_->setAutoRaise(true);
    backButton_->setCursor(Qt::PointingHandCursor);
    // Stays hidden until showItem finds a back title.
    backButton_->hide();
    connect(backButton_, &QToolButton::clicked, this, &NavigationBar::backRequested);
    KeyboardActivation::installOnButton(backButton_);
    KeyboardActivation::closeOnEscape(backButton_);  // Esc goes back while the button shows
    titleLabel_->setAlignment(Qt::AlignCenter);
    QFont font = titleLabel_->font();
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    titleLabel_->setFont(font);
    // The default tint goes on before the default look runs, so a look that sets its own colours
    // wins.
    applyColors();
    // An empty std::function converts to false, so with no look set nothing runs.
    if (const DefaultLook& look = navigationBarDefaultLook())
        look(this);
}

void NavigationBar::showItem(NavigationItem& item, const QString& title, const QString& backTitle)
{
    // The item's own title wins; `title` only fills in when the item has none.
    title_ = item.title().isEmpty() ? title : item.title();
    backTitle_ = backTitle;
    backButton_->setText(kNavigationBarBackChevron + backTitle);
    // The unfitted text goes on here; layoutContent refits it to a third of the width through
    // fitBackTitle.
    backButton_->setVisible(!backTitle.isEmpty() && !item.hidesBackButton());

    // The previous item's widgets are hidden, not deleted, unless the new item reuses them; the
    // parent check leaves alone a widget that has since moved to another parent.
    for (QWidget* old : {left_.data(), right_.data(), titleView_.data()})
        if (old && old != item.leftBarButtonWidget() && old != item.rightBarButtonWidget() && old != item.titleView()
            && old->parentWidget() == this)
            old->hide();
    left_ = item.leftBarButtonWidget();
    right_ = item.rightBarButtonWidget();
    titleView_ = item.titleView();
    // A title view replaces the label, and the label comes back when the next item has none.
    titleLabel_->setVisible(!titleView_);
    for (QWidget* side : {left_.data(), right_.data(), titleView_.data()}) {
        if (!side)
            continue;
        // setParent hides a widget in Qt, hence the show that follows.
        side->setParent(this);
        side->show();
    }
    // A left widget takes the leading side, so the back button gives way even when it has a title.
    if (left_)
        backButton_->hide();
    applyColors();
    layoutContent();
}

void NavigationBar::setTintColor(const QColor& color)
{
    tintColor_ = color;
    applyColors();
}

void NavigationBar::setBarTintColor(const QColor& color)
{
    barTintColor_ = color;
    update();
}

void NavigationBar::setAppearance(const NavigationBarAppearance& appearance)
{
    appearance_ = appearance;
    applyColors();
    update();
}

void NavigationBar::setTopInset(int inset)
{
    topInset_ = inset;
    // The size hint's height includes the inset, so the parent layout has to ask again.
    updateGeometry();
    layoutContent();
}

QSize NavigationBar::sizeHint() const
{
    // With a top inset of 20 the bar asks for 64 points of height (44 + 20).
    return QSize(320, kBarHeight + topInset_);
}

void NavigationBar::applyColors()
{
    // An invalid appearance colour falls back to the bar's palette text colour.
    const QColor title = appearance_.titleColor.isValid() ? appearance_.titleColor : palette().color(QPalette::WindowText);
    QPalette titlePalette = titleLabel_->palette();
    titlePalette.setColor(QPalette::WindowText, title);
    titleLabel_->setPalette(titlePalette);
    // Comparing with a default QFont treats an untouched title font as unset, so the constructor's
    // font stays.
    if (appearance_.titleFont != QFont()) {
        titleLabel_->setFont(appearance_.titleFont);
        layoutContent();  // the title may need cutting short in the new font
    }
    // The hex form with alpha keeps a translucent tint translucent in the style sheet.
    backButton_->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; font-size: 17px; }")
                                   .arg(tintColor_.name(QColor::HexArgb)));
}

void NavigationBar::layoutContent()
{
    const QRect content(0, topInset_, width(), kBarHeight);
    auto placeSide = [&](QWidget* widget, bool leading) {
        // Each side is capped at a third of the width and at the bar height; the width it answers
        // keeps the title clear of it. Example: width 390 caps a side at 130.
        const QSize hint = widget->sizeHint().boundedTo(QSize(width() / 3, kBarHeight));
        const int x = leading ? kSideMargin : width() - kSideMargin - hint.width();
        widget->setGeometry(x, content.center().y() - hint.height() / 2, hint.width(), hint.height());
        return hint.width();
    };
    int leading = 0;
    if (left_) {
        leading = placeSide(left_, true);
    } else if (!backButton_->isHidden()) {
        // The back text is refit before the side is measured, so its size hint respects the third.
        fitBackTitle(width() / 3);
        leading = placeSide(backButton_, true);
    }
    const int trailing = right_ ? placeSide(right_, false) : 0;
    // Both sides reserve the wider side's room, so the title stays centred on the bar. Example:
    // width 390, back button 100, no right item: sideWidth 116, a title frame from x 116, 158
    // wide.
    const int sideWidth = std::max(leading, trailing) + 2 * kSideMargin;
    QRect titleFrame = content.adjusted(sideWidth, 0, -sideWidth, 0);
    if (titleView_) {
        // Centred in the room the side items leave; the view fits its content to it.
        titleView_->setGeometry(titleFrame);
        return;
    }
    const QFontMetrics metrics(titleLabel_->font());
    // Continuing the example, a title 200 wide exceeds 158, so the frame runs from x 116 to 382
    // (right margin 8), 266 wide, and is no longer centred.
    if (metrics.horizontalAdvance(title_) > titleFrame.width()) {
        // Too long to sit centred: it takes all the room between the side items instead.
        const int left = leading > 0 ? leading + 2 * kSideMargin : kSideMargin;
        const int right = trailing > 0 ? trailing + 2 * kSideMargin : kSideMargin;
        titleFrame = content.adjusted(left, 0, -right, 0);
    }
    // title_ stays whole; only the label shows the elided text that fits the final frame.
    titleLabel_->setText(metrics.elidedText(title_, Qt::ElideRight, titleFrame.width()));
    titleLabel_->setGeometry(titleFrame);
}

void NavigationBar::fitBackTitle(int maxWidth)
{
    backButton_->ensurePolished();  // the style sheet's font decides the width
    // The whole text goes on first, so the size hint measures it untrimmed.
    backButton_->setText(kNavigationBarBackChevron + backTitle_);
    // Example: a hint of 150 against a max of 130 gives an overflow of 20, so a back title 90 wide
    // is elided to 70.
    const int overflow = backButton_->sizeHint().width() - maxWidth;
    if (overflow <= 0)
        return;
    // Too wide for its side: the chevron stays, the title is shortened with an ellipsis.
    const QFontMetrics metrics(backButton_->font());
    // Clamped at zero for overflows wider than the title itself.
    const int room = std::max(0, metrics.horizontalAdvance(backTitle_) - overflow);
    backButton_->setText(kNavigationBarBackChevron + metrics.elidedText(backTitle_, Qt::ElideRight, room));
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Layout runs again so the side caps and elisions follow the new width.
    layoutContent();
}

void NavigationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The appearance's background overrides the bar tint; the fill covers the top inset too.
    const QColor background = appearance_.backgroundColor.isValid() ? appearance_.backgroundColor : barTintColor_;
    painter.fillRect(rect(), background);
}
