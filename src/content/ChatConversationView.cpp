/*
 * Turns a list of chat messages into bubble rows stacked top to bottom. setConversation deletes
 * the old rows and builds, for each message, a ChatBubbleView with a Label child, plus a round
 * avatar for developer messages. layoutRows does two jobs: it measures for heightForWidth, and
 * with apply set it places the widgets, when called from setConversation and resizeEvent. Each
 * row's text is read back through the bubble's Label child.
 */
#include "content/ChatConversationView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "content/ChatBubbleView.h"
#include "content/UserChatViewController.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {

constexpr int kChatAvatarSize = 40;
constexpr int kChatSideMargin = 10;
constexpr int kChatRowSpacing = 8;
// 27 points per side: the bubble's 15-point tail area plus a 12-point text inset.
constexpr int kChatTextPaddingX = ChatBubbleView::kCornerRadius + 12;  // the tail area plus the text inset
constexpr int kChatTextPaddingY = 10;

/// The developers' round avatar: a brand-red disc with the app's initial.
class ChatAvatarView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PaletteColor::named(QStringLiteral("brandRed")).resolved());
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(Qt::white);
        painter.setFont(AppFonts::gothamBoldFontWithSize(18));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("S"));
    }
};

Label* chatBubbleLabel(ChatBubbleView* bubble)
{
    return bubble->findChild<Label*>();
}

}  // namespace

ChatConversationView::ChatConversationView(QWidget* parent) : QWidget(parent) {}

void ChatConversationView::setConversation(const QList<ChatMessage>& messages, bool typing)
{
    // The previous rows' widgets are deleted at once. The avatar is null for user rows, and
    // deleting null does nothing.
    for (const Row& row : rows_) {
        delete row.bubble;
        delete row.avatar;
    }
    rows_.clear();
    auto addRow = [this](const QString& text, bool income, bool isTyping) {
        auto* bubble = new ChatBubbleView(this);
        bubble->setIncomeMessage(income);
        bubble->setBubbleColor(income ? ColorPalette::accentBackground().resolved()
                                      : PaletteColor::named(QStringLiteral("brandRed")).resolved());
        auto* label = new Label(bubble);
        label->setNumberOfLines(0);
        label->setFont(AppFonts::gothamBookFontWithSize(15));
        label->setTextColor(income ? ColorPalette::defaultText() : PaletteColor(Qt::white));
        label->setTextAlignment(Qt::AlignLeft);
        label->setText(text);
        QWidget* avatar = nullptr;
        if (income) {
            avatar = new ChatAvatarView(this);
            avatar->show();
        }
        bubble->show();
        rows_.append({bubble, avatar, income, isTyping});
    };
    // Messages come newest first, so walking them in reverse puts the oldest on top and the newest
    // last, just above the typing row.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it)
        addRow(it->messageString, it->incomeMessage, false);
    if (typing)
        addRow(QStringLiteral("\u2022 \u2022 \u2022"), true, true);
    updateGeometry();
    layoutRows(width(), true);
}

QStringList ChatConversationView::shownTexts() const
{
    QStringList texts;
    for (const Row& row : rows_)
        texts.append(chatBubbleLabel(static_cast<ChatBubbleView*>(row.bubble))->text());
    return texts;
}

int ChatConversationView::heightForWidth(int width) const
{
    return layoutRows(width, false);
}

QSize ChatConversationView::sizeHint() const
{
    return QSize(320, heightForWidth(width() > 0 ? width() : 320));
}

void ChatConversationView::resizeEvent(QResizeEvent*)
{
    layoutRows(width(), true);
}

int ChatConversationView::layoutRows(int width, bool apply) const
{
    int y = kChatRowSpacing;
    // A bubble takes at most three quarters of the width. At 320 that is 240, which leaves 186 for
    // text after 27 points of padding on each side.
    const int maxBubbleWidth = int(width * 0.75);
    for (const Row& row : rows_) {
        Label* label = chatBubbleLabel(static_cast<ChatBubbleView*>(row.bubble));
        const QSizeF text = label->measureText(label->attributedText(), QFont(), QSizeF(maxBubbleWidth - 2 * kChatTextPaddingX, 1e6));
        const int bubbleWidth = std::min(maxBubbleWidth, int(std::ceil(text.width())) + 2 * kChatTextPaddingX);
        // The bubble is at least as tall as the 40-point avatar. The avatar is bottom-aligned with
        // the bubble, so it never reaches above the row's top.
        const int bubbleHeight = std::max(kChatAvatarSize, int(std::ceil(text.height())) + 2 * kChatTextPaddingY);
        if (apply) {
            // Developer bubbles start at 10 + 40 - 6 = 44, so they overlap the avatar by 6 points.
            // The user's bubbles end at the right margin.
            const int x = row.income ? kChatSideMargin + kChatAvatarSize - 6 : width - kChatSideMargin - bubbleWidth;
            row.bubble->setGeometry(x, y, bubbleWidth, bubbleHeight);
            label->setGeometry(kChatTextPaddingX, kChatTextPaddingY, bubbleWidth - 2 * kChatTextPaddingX,
                               bubbleHeight - 2 * kChatTextPaddingY);
            if (row.avatar)
                row.avatar->setGeometry(kChatSideMargin, y + bubbleHeight - kChatAvatarSize, kChatAvatarSize, kChatAvatarSize);
        }
        y += bubbleHeight + kChatRowSpacing;
    }
    // The total includes the spacing above the first row and below the last. One 40-high row gives
    // 8 + 40 + 8 = 56, and no rows give 8.
    return y;
}
