/*
 * Builds the alert's widgets when its view loads, lays them out, and answers its buttons and keys.
 * loadView splits the actions into a main card (with title, message and text fields) and, on an
 * action sheet, a separate cancel card. buildCard makes each card and stores each button in
 * buttons_ under its action's index, in the order the actions were added. layoutCards places the
 * cards on each layout pass and viewDidAppear moves the focus. Every way of answering goes through
 * choose, which takes the first answer only and runs the handler after dismissal. The cards are
 * built once, so actions and text fields added later get no widgets.
 */
#include "platform/views/AlertController.h"

#include <algorithm>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/views/AlertButton.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/LivePointers.h"
#include "platform/views/Window.h"

namespace {

constexpr int kAlertWidth = 270;
constexpr int kSheetMargin = 8;
constexpr int kAlertButtonHeight = 44;
constexpr int kSheetButtonHeight = 57;

// The platform's own colours for its alerts, in its dark and light looks.
struct AlertLook {
    QColor card, text, secondaryText, separator, action, destructive, field, fieldText;
    // Reads the key window when called, so a card keeps the look it was built with. Without a key
    // window the look is dark.
    static AlertLook current()
    {
        const Window* window = Window::keyWindow();
        if (window && !window->isDarkInterface())
            return {QColor(0xF2, 0xF2, 0xF7), Qt::black, QColor(0x3C, 0x3C, 0x43), QColor(0xC6, 0xC6, 0xC8),
                    QColor(0x00, 0x7A, 0xFF), QColor(0xFF, 0x3B, 0x30), Qt::white, Qt::black};
        return {QColor(0x2C, 0x2C, 0x2E), Qt::white, QColor(0xEB, 0xEB, 0xF5), QColor(0x54, 0x54, 0x58),
                QColor(0x0A, 0x84, 0xFF), QColor(0xFF, 0x45, 0x3A), QColor(0x1C, 0x1C, 0x1E), Qt::white};
    }
};

// The alert's root: a dimming layer over the whole screen that the cards sit on.
class DimmingView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Black at an alpha of 102 out of 255, about 40 percent.
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    // Clicks beside the cards stop here rather than reach the screen beneath.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// A card with rounded corners in the alert colour.
class CardView : public QWidget {
public:
    CardView(QColor color, QWidget* parent) : QWidget(parent), color_(color) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawRoundedRect(rect(), 14, 14);
    }

private:
    QColor color_;
};

// Colour goes through the palette's WindowText, the role QLabel draws its text with.
QLabel* makeLabel(const QString& text, int pixelSize, bool bold, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A 1-pixel line: vertical between side-by-side buttons, horizontal otherwise. Its colour shows
// because auto-fill is on.
QWidget* makeSeparator(const QColor& color, QWidget* parent, bool vertical)
{
    auto* line = new QWidget(parent);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

}  // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style, QObject* parent)
    : ViewController(parent), style_(style), message_(message)
{
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void AlertController::addAction(const AlertAction& action)
{
    actions_.append(action);
}

void AlertController::addTextFieldWithConfigurationHandler(const std::function<void(QLineEdit*)>& configure)
{
    // An action sheet ignores text fields without a word.
    if (style_ == Style::Alert)
        textFieldSetups_.append(configure);
}

QList<QLineEdit*> AlertController::textFields() const
{
    return livePointers(textFields_);
}

QAbstractButton* AlertController::buttonForAction(int index) const
{
    // Null for an out-of-range index, including the -1 defaultActionIndex may answer. Before
    // loadView, buttons_ is empty and every index answers null.
    return index >= 0 && index < buttons_.size() ? buttons_.at(index) : nullptr;
}

int AlertController::defaultActionIndex() const
{
    // A preferred index outside the actions falls through to the search below.
    if (preferredAction_ >= 0 && preferredAction_ < actions_.size())
        return preferredAction_;
    // Example: actions Destructive, Cancel, Default answer 2; Destructive, Cancel answer 1; two
    // destructive actions reach the last line and answer 0.
    for (const AlertAction::Style style : {AlertAction::Style::Default, AlertAction::Style::Cancel})
        if (const int index = firstActionOf(style); index >= 0)
            return index;
    return actions_.isEmpty() ? -1 : 0;
}

int AlertController::escapeActionIndex() const
{
    if (const int cancel = firstActionOf(AlertAction::Style::Cancel); cancel >= 0)
        return cancel;
    // A lone acknowledgement ("OK") is the alert's only way out, however it is marked; a lone
    // destructive action is a choice Esc must not make.
    if (actions_.size() == 1 && actions_.first().style != AlertAction::Style::Destructive)
        return 0;
    return -1;
}

int AlertController::firstActionOf(AlertAction::Style style) const
{
    for (int i = 0; i < actions_.size(); ++i)
        if (actions_.at(i).style == style)
            return i;
    return -1;
}

void AlertController::loadView()
{
    auto* root = new DimmingView;
    root->installEventFilter(this);
    setView(root);

    // Sized to every action first, so buildCard can fill any slot by action index, whichever card
    // the button ends up on.
    buttons_.resize(actions_.size(), nullptr);
    QList<int> main;
    QList<int> cancel;
    // On an action sheet every cancel action goes to the separate card; an alert keeps all of them
    // in the main list.
    for (int i = 0; i < actions_.size(); ++i)
        (style_ == Style::ActionSheet && actions_.at(i).style == AlertAction::Style::Cancel ? cancel : main).append(i);
    // Every alert of the application puts its way out first: "Cancel | Save", whatever order
    // the actions were added in. (An action sheet keeps its cancel apart, at the bottom.)
    std::stable_partition(main.begin(), main.end(), [this](int i) { return actions_.at(i).style == AlertAction::Style::Cancel; });
    // Only the main card carries the title, message and text fields.
    card_ = buildCard(main, true);
    if (!cancel.isEmpty())
        cancelCard_ = buildCard(cancel, false);
}

QWidget* AlertController::buildCard(const QList<int>& actionIndexes, bool withTexts)
{
    const AlertLook look = AlertLook::current();
    const bool sheet = style_ == Style::ActionSheet;
    auto* card = new CardView(look.card, view());
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // With nothing to show the text block is skipped and the column stays empty, so the first
    // button gets no separator above it.
    if (withTexts && (!title().isEmpty() || !message_.isEmpty() || !textFieldSetups_.isEmpty())) {
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(16, sheet ? 14 : 19, 16, sheet ? 14 : 18);
        texts->setSpacing(4);
        if (!title().isEmpty())
            texts->addWidget(makeLabel(title(), sheet ? 13 : 17, true, sheet ? look.secondaryText : look.text, card));
        if (!message_.isEmpty())
            texts->addWidget(makeLabel(message_, 13, false, sheet ? look.secondaryText : look.text, card));
        for (const auto& setup : textFieldSetups_) {
            auto* field = new QLineEdit(card);
            field->setFixedHeight(26);
            field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                                "border-radius: 5px; padding: 0 6px; }")
                                     .arg(look.field.name(), look.fieldText.name(), look.separator.name()));
            // A null setup still gives a styled, empty field.
            if (setup)
                setup(field);
            // Return in the field answers as the default button would, once it may.
            connect(field, &QLineEdit::returnPressed, this, [this] {
                const int index = defaultActionIndex();
                // The index may be -1, and then buttonForAction answers null. A disabled default
                // button makes Return in the field do nothing.
                if (QAbstractButton* button = buttonForAction(index); button && button->isEnabled())
                    choose(index);
            });
            textFields_.append(field);
            texts->addSpacing(8);
            texts->addWidget(field);
        }
        column->addLayout(texts);
    }

    QList<AlertButton*> buttons;
    for (const int index : actionIndexes) {
        const AlertAction& action = actions_.at(index);
        QFont font = card->font();
        font.setPixelSize(sheet ? 20 : 17);
        // Cancel titles are semi-bold and the others normal; only destructive actions take the
        // destructive colour.
        font.setWeight(action.style == AlertAction::Style::Cancel ? QFont::DemiBold : QFont::Normal);
        const QColor color = action.style == AlertAction::Style::Destructive ? look.destructive : look.action;
        auto* button = new AlertButton(action.title, font, color, look.separator,
                                       sheet ? kSheetButtonHeight : kAlertButtonHeight, card);
        connect(button, &QAbstractButton::clicked, this, [this, index] { choose(index); });
        // escapeActionIndex names at most one action, so at most one button takes Esc.
        if (index == escapeActionIndex())
            KeyboardActivation::closeOnEscape(button);
        buttons_[index] = button;
        buttons.append(button);
    }
    // Two alert buttons share a row only while both titles fit their half on one line; else
    // they stack, each as wide as the card.
    const bool sideBySide = !sheet && buttons.size() == 2
                            && std::all_of(buttons.begin(), buttons.end(), [](const AlertButton* button) {
                                   // (270 - 1) / 2 = 134: the card's width less the 1-pixel
                                   // separator, halved. A title that needs 135 pixels with its
                                   // insets sends both buttons into a stack.
                                   return button->singleLineWidth() <= (kAlertWidth - 1) / 2;
                               });
    QBoxLayout* buttonRow = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    buttonRow->setSpacing(0);
    for (int n = 0; n < buttons.size(); ++n) {
        if (n > 0 && sideBySide)
            buttonRow->addWidget(makeSeparator(look.separator, card, true));
        // Side by side, a single horizontal separator goes above the row, and only when texts sit
        // above it. Stacked, each button after the first gets one above it, and the first does too
        // when texts precede it. Example: three stacked buttons under a title get three
        // separators.
        if (sideBySide ? n == 0 && column->count() > 0 : n > 0 || column->count() > 0)
            column->addWidget(makeSeparator(look.separator, card, false));
        if (sideBySide)
            buttonRow->addWidget(buttons.at(n), 1);
        else
            column->addWidget(buttons.at(n));
    }
    if (sideBySide)
        column->addLayout(buttonRow);
    else
        delete buttonRow;
    return card;
}

void AlertController::viewDidLayoutSubviews()
{
    layoutCards();
}

void AlertController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // An alert that asks for text takes typing at once, as the phone's keyboard would; any other
    // starts on its default button, so Return answers what the alert recommends.
    if (const QList<QLineEdit*> fields = textFields(); !fields.isEmpty())
        fields.first()->setFocus(Qt::OtherFocusReason);
    else if (QAbstractButton* button = buttonForAction(defaultActionIndex()))
        button->setFocus(Qt::TabFocusReason);
}

void AlertController::layoutCards()
{
    QWidget* root = view();
    if (style_ == Style::Alert) {
        // When heightForWidth answers -1 or 0 the size hint is used. Otherwise buttons with
        // wrapped titles get their full height at a width of 270.
        const int height = card_->layout()->heightForWidth(kAlertWidth) > 0 ? card_->layout()->heightForWidth(kAlertWidth)
                                                                            : card_->sizeHint().height();
        // Centred both ways in the dimming view.
        card_->setGeometry((root->width() - kAlertWidth) / 2, (root->height() - height) / 2, kAlertWidth, height);
        return;
    }
    const Window* window = Window::keyWindow();
    const int bottomInset = window ? window->safeAreaInsets().bottom() : 0;
    // The sheet is the screen's width less 8 on each side, capped at 400: a 375-wide screen gives
    // 359 and x = 8.
    const int width = std::min(root->width() - 2 * kSheetMargin, 400);
    const int x = (root->width() - width) / 2;
    // The bottom edge clears the larger of the margin and the safe area's bottom inset: an inset
    // of 34 puts the cards 34 above the screen's bottom.
    int bottom = root->height() - std::max(kSheetMargin, bottomInset);
    if (cancelCard_) {
        const int height = cancelCard_->sizeHint().height();
        cancelCard_->setGeometry(x, bottom - height, width, height);
        // The main card then stacks above the cancel card with an 8-pixel gap.
        bottom -= height + kSheetMargin;
    }
    const int height = card_->layout()->heightForWidth(width) > 0 ? card_->layout()->heightForWidth(width)
                                                                   : card_->sizeHint().height();
    card_->setGeometry(x, bottom - height, width, height);
}

bool AlertController::eventFilter(QObject* watched, QEvent* event)
{
    // A click beside an action sheet's cards is its cancel action.
    if (watched == view() && event->type() == QEvent::MouseButtonRelease && style_ == Style::ActionSheet) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool onCard = card_->geometry().contains(at) || (cancelCard_ && cancelCard_->geometry().contains(at));
        // A sheet without a cancel action stays open on a click beside its cards.
        if (const int cancel = firstActionOf(AlertAction::Style::Cancel); !onCard && cancel >= 0)
            choose(cancel);
    }
    // The event is passed on in every case, chosen or not.
    return ViewController::eventFilter(watched, event);
}

void AlertController::choose(int index)
{
    // chosen_ lets the first answer win, so a double click, or Return followed by a click, runs
    // one handler only. Answers that arrive while the alert is still appearing are dropped, not
    // queued, and leave chosen_ unset.
    if (chosen_ || isBeingPresented())
        return;
    chosen_ = true;
    // Copied into the completion, so the handler does not depend on actions_ once the alert is
    // gone.
    const AlertAction action = actions_.at(index);
    dismissViewControllerAnimated(true, [action] {
        if (action.handler)
            action.handler(action);
    });
}
