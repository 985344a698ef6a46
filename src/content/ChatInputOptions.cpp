/*
 * Draws the chat's answer chips and arranges them in rows. InputOptionView measures its title
 * through its Label in both directions, so the container can decide whether two chips fit side by
 * side. ChatUserInputOptionsView keeps the chips in two lists of guarded pointers and lays out the
 * regular group first, then the other group below it. It reports the total height through
 * sizeHint. Chips passed to setOptionViews are reparented to the container.
 */
#include "content/ChatInputOptions.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/PaletteColor.h"

InputOptionView::InputOptionView(QWidget* parent) : QWidget(parent), lblTitle_(new Label(this))
{
    resize(100, 100);
    lblTitle_->setNumberOfLines(0);
    lblTitle_->setTextAlignment(Qt::AlignCenter);
    lblTitle_->setTextColor(QColor(0xF0, 0xC3, 0xC8));
    lblTitle_->setFont(AppFonts::gothamMediumFontWithSize(14));
    // The label lets clicks through, so the chip itself receives the release and runs its action.
    lblTitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
}

void InputOptionView::setOptionTitle(const QString& title)
{
    optionTitle_ = title;
    lblTitle_->setText(title);
}

int InputOptionView::heightForWidth(int width) const
{
    if (optionTitle_.isEmpty())
        return 2 * kVerticalInset;
    const QSizeF text = lblTitle_->measureText(lblTitle_->attributedText(), QFont(), QSizeF(width - 2 * kHorizontalInset, 1e6));
    return int(std::ceil(text.height())) + 2 * kVerticalInset;
}

int InputOptionView::widthForHeight(int height) const
{
    if (optionTitle_.isEmpty())
        return 2 * kHorizontalInset;
    // The height is the bound and the width is unbounded, so the result is the title's natural
    // width plus 32 points of insets.
    const QSizeF text = lblTitle_->measureText(lblTitle_->attributedText(), QFont(), QSizeF(1e6, height));
    return int(std::ceil(text.width())) + 2 * kHorizontalInset;
}

void InputOptionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PaletteColor::named(QStringLiteral("brandRed")).resolved());
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
}

void InputOptionView::resizeEvent(QResizeEvent*)
{
    lblTitle_->setGeometry(rect().adjusted(kHorizontalInset, kVerticalInset, -kHorizontalInset, -kVerticalInset));
}

void InputOptionView::mouseReleaseEvent(QMouseEvent* event)
{
    // The action runs only when the release lands inside the chip, so dragging off the chip before
    // letting go does nothing.
    if (rect().contains(event->position().toPoint()) && actionBlock_)
        actionBlock_(this);
}

ChatUserInputOptionsView::ChatUserInputOptionsView(QWidget* parent) : QWidget(parent) {}

void ChatUserInputOptionsView::setOptionViews(const QList<InputOptionView*>& options)
{
    // The chips of the previous answer go first, so a new set never overlaps an old one.
    for (const QList<QPointer<InputOptionView>>* group : {&regular_, &other_})
        for (const QPointer<InputOptionView>& chip : *group)
            if (chip)
                chip->deleteLater();
    // The old chips are only scheduled for deletion. Clearing the guarded lists now means layout
    // sees only the new chips.
    regular_.clear();
    other_.clear();
    QList<InputOptionView*> regular, other;
    for (InputOptionView* chip : options)
        (chip->inputType() == InputOptionType::regular ? regular : other).append(chip);
    auto byLength = [](const InputOptionView* a, const InputOptionView* b) { return a->optionTitle().size() < b->optionTitle().size(); };
    // A stable sort keeps the given order among titles of equal QString size.
    std::stable_sort(regular.begin(), regular.end(), byLength);
    std::stable_sort(other.begin(), other.end(), byLength);
    for (InputOptionView* chip : regular)
        regular_.append(chip);
    for (InputOptionView* chip : other)
        other_.append(chip);
    // Reparenting puts the chips under this view. show() is needed because a widget that is given
    // a new parent becomes hidden.
    for (InputOptionView* chip : options) {
        chip->setParent(this);
        chip->show();
    }
    layoutOptions();
}

QList<InputOptionView*> ChatUserInputOptionsView::optionViews() const
{
    QList<InputOptionView*> chips;
    for (const QList<QPointer<InputOptionView>>* group : {&regular_, &other_})
        for (const QPointer<InputOptionView>& chip : *group)
            if (chip)
                chips.append(chip);
    return chips;
}

void ChatUserInputOptionsView::resizeEvent(QResizeEvent*)
{
    layoutOptions();
}

void ChatUserInputOptionsView::layoutOptions()
{
    auto alive = [](const QList<QPointer<InputOptionView>>& group) {
        QList<InputOptionView*> chips;
        for (const QPointer<InputOptionView>& chip : group)
            if (chip)
                chips.append(chip);
        return chips;
    };
    // The other group continues below the last row of the regular group. With no regular chips,
    // previous is null and the group starts at the top inset.
    InputOptionView* last = layoutOptionRows(alive(regular_), nullptr);
    last = layoutOptionRows(alive(other_), last);
    int bottom = 0;
    for (InputOptionView* chip : optionViews())
        bottom = std::max(bottom, chip->geometry().bottom() + 1);
    const int height = bottom + kVerticalItemsInset;
    // updateGeometry runs only on a real change, so a resize that leaves the height unchanged does
    // not prompt the parent layout again.
    if (height != contentHeight_) {
        contentHeight_ = height;
        updateGeometry();
    }
}

InputOptionView* ChatUserInputOptionsView::layoutOptionRows(const QList<InputOptionView*>& chips, InputOptionView* previous)
{
    const int width = this->width();
    const int rowWidth = width - kHorizontalInset * 2;
    // Pairing threshold example: in a 375-wide view, a chip pairs only if it is under 187.5 - 32 =
    // 155.5 points wide.
    const double pairLimit = width / 2.0 - 32;
    int top = previous ? previous->geometry().bottom() + 1 + kVerticalItemsInset : kVerticalInset;
    InputOptionView* firstOfLastRow = previous;
    for (int i = 0; i < chips.size(); ++i) {
        InputOptionView* chip = chips[i];
        InputOptionView* next = i + 1 < chips.size() ? chips[i + 1] : nullptr;
        // Both this chip and the next must be narrow. A narrow chip followed by a wide one takes a
        // full row alone, and the wide one starts the next row.
        if (next && chip->widthForHeight(15) < pairLimit && next->widthForHeight(15) < pairLimit) {
            // Two equal halves with a 16-point gap. At width 375 the row is 343, so each chip is
            // (343 - 16) / 2 = 163 after integer division.
            const int chipWidth = (rowWidth - kHorizontalItemsInset) / 2;
            // Both chips take the taller title's height, so a pair shares one bottom edge.
            const int height = std::max(chip->heightForWidth(chipWidth), next->heightForWidth(chipWidth));
            chip->setGeometry(kHorizontalInset, top, chipWidth, height);
            next->setGeometry(width - kHorizontalInset - chipWidth, top, chipWidth, height);
            ++i;
        } else {
            chip->setGeometry(kHorizontalInset, top, rowWidth, chip->heightForWidth(rowWidth));
        }
        // For a pair, the first chip is kept. Both chips share the same top and height, so the
        // next row's top is the same either way.
        firstOfLastRow = chip;
        top = chip->geometry().bottom() + 1 + kVerticalItemsInset;
    }
    return firstOfLastRow;
}
