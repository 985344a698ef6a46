/*
 * Runs a scripted chat held in messages_, newest first. Each change pushes the whole list into the
 * conversation view, which then scrolls to the bottom. Appearing posts the developers' note and
 * builds the answer chips. A chip, or Return in the text field, posts the user's text, hides both
 * input rows and sets timers for the typing indicator and the next note. The "other" chip swaps
 * the chips for the text field instead of posting. The field's colours are reapplied through
 * setupSchemeDependentUI() whenever the colour scheme changes.
 */
#include "content/UserChatViewController.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "content/ChatConversationView.h"
#include "content/ChatInputOptions.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/Storyboard.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

namespace {

// Fade-in length for an input row that is shown; hiding does not fade.
constexpr double kChatFadeSeconds = 0.33;

}  // namespace

UserChatViewController::UserChatViewController(QObject* parent) : ViewController(parent) {}

void UserChatViewController::registerScene()
{
    Storyboard::registerScene(QStringLiteral("UserChat"), QStringLiteral("UserChatViewController"),
                              [] { return new UserChatViewController(); });
    // Also marks this scene as the storyboard's initial one.
    Storyboard::setInitialScene(QStringLiteral("UserChat"), QStringLiteral("UserChatViewController"));
}

QString UserChatViewController::developerMessage()
{
    return Localization::localizedString(QStringLiteral("user_message.developer_note"));
}

void UserChatViewController::loadView()
{
    setTitle(Localization::localizedString(QStringLiteral("user_message.navigation_title")));
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    scrollArea_ = new QScrollArea(root);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // The page is resized with the area and only scrolls vertically, so the stretch above the
    // conversation can push a short chat to the bottom.
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget();
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addStretch(1);  // a short conversation sits at the bottom, by the chips
    conversation_ = new ChatConversationView(page);
    pageColumn->addWidget(conversation_);
    scrollArea_->setWidget(page);
    RefreshColorScheme::setBackgroundColor(page, ColorPalette::defaultBackground());
    column->addWidget(scrollArea_, 1);

    // Both input rows start hidden; showInputOptions() and optionSelected() decide which one
    // shows.
    inputOptionsView_ = new ChatUserInputOptionsView(root);
    inputOptionsView_->hide();
    column->addWidget(inputOptionsView_);

    vInputTextFieldContainer_ = new QWidget(root);
    auto* entryRow = new QHBoxLayout(vInputTextFieldContainer_);
    entryRow->setContentsMargins(16, 10, 16, 16);
    tfTypeInput_ = new QLineEdit(vInputTextFieldContainer_);
    tfTypeInput_->setPlaceholderText(Localization::localizedString(QStringLiteral("user_message.placeholder")));
    tfTypeInput_->setFont(AppFonts::gothamBookFontWithSize(15));
    tfTypeInput_->setMinimumHeight(40);
    entryRow->addWidget(tfTypeInput_);
    vInputTextFieldContainer_->hide();
    column->addWidget(vInputTextFieldContainer_);
    // Return goes through textFieldShouldReturn(); its bool result is dropped here.
    connect(tfTypeInput_, &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(); });

    ScreenSchemeRefresh::observeColorScheme(this);
    setView(root);
    // Runs only after every widget exists, since it styles tfTypeInput_ and refreshes
    // conversation_.
    setupSchemeDependentUI();
}

void UserChatViewController::setupSchemeDependentUI()
{
    // The colours are resolved to fixed names here, so the field is restyled only when this method
    // runs again on a scheme change.
    tfTypeInput_->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; padding: 0 10px; }")
                                    .arg(ColorPalette::defaultText().resolved().name(), ColorPalette::accentBackground().resolved().name(),
                                         ColorPalette::lightBorder().resolved().name()));
    refreshConversation();
}

void UserChatViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Each appearance prepends another note and rebuilds the chips, so showing the screen twice
    // leaves two notes.
    showDeveloperReply();
}

void UserChatViewController::refreshConversation()
{
    conversation_->setConversation(messages_, developerIsTyping_);
    // Newest at the bottom: keep it in sight once the page has its new height.
    QPointer<QScrollArea> area(scrollArea_);
    // Runs on the next event-loop turn, so the scroll bar's maximum already reflects the new page
    // height. The area is the context object, so the call is dropped if the area is gone.
    QTimer::singleShot(0, scrollArea_, [area] { area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum()); });
}

void UserChatViewController::showDeveloperReply()
{
    // Clears the indicator first, so the refresh below shows the note without it.
    developerIsTyping_ = false;
    // The note is marked as the developers' when the list is empty or the newest message is the
    // user's; when the newest is already theirs, the flag is false.
    const bool income = messages_.isEmpty() || !messages_.first().incomeMessage;
    messages_.prepend({income, developerMessage()});
    refreshConversation();
    showInputOptions();
}

void UserChatViewController::showInputOptions()
{
    // Only rows whose visibility changes are touched, so calling again while the chips show does
    // not fade them in anew.
    if (!vInputTextFieldContainer_->isHidden())
        setShownAnimated(vInputTextFieldContainer_, false);
    if (inputOptionsView_->isHidden())
        setShownAnimated(inputOptionsView_, true);
    // The chips are rebuilt on every call. The last chip is of the "other" type, which opens the
    // text field instead of posting.
    const QList<QPair<QString, InputOptionType>> titles = {
        {QStringLiteral("1Some title"), InputOptionType::regular},
        {QStringLiteral("2Some title Some"), InputOptionType::regular},
        {QStringLiteral("3Some title Some title Some title"), InputOptionType::regular},
        {QStringLiteral("Some title Some 4"), InputOptionType::regular},
        {QStringLiteral("5Some title Some title Some"), InputOptionType::regular},
        {QStringLiteral("Some title Some 6"), InputOptionType::regular},
        {Localization::localizedString(QStringLiteral("user_message.other_option")), InputOptionType::other}};
    QList<InputOptionView*> chips;
    for (const auto& [title, type] : titles) {
        auto* chip = new InputOptionView();
        chip->setInputType(type);
        chip->setOptionTitle(title);
        // Each chip passes itself to optionSelected(), which reads the chip's type and title.
        chip->setActionBlock([this](InputOptionView* option) { optionSelected(option); });
        chips.append(chip);
    }
    inputOptionsView_->setOptionViews(chips);
}

void UserChatViewController::optionSelected(InputOptionView* option)
{
    // "Other" posts nothing: it swaps the chips for the text field, focuses the field and
    // schedules no answer.
    if (option->inputType() == InputOptionType::other) {
        if (vInputTextFieldContainer_->isHidden())
            setShownAnimated(vInputTextFieldContainer_, true);
        if (!inputOptionsView_->isHidden())
            setShownAnimated(inputOptionsView_, false);
        tfTypeInput_->setFocus();
        return;
    }
    // Any other chip posts its title as the user's message, then schedules the developers' answer.
    sendUserMessage(option->optionTitle());
    scheduleDeveloperAnswer();
}

bool UserChatViewController::textFieldShouldReturn()
{
    const QString text = tfTypeInput_->text();
    // Empty text is ignored but still counts as handled; whitespace-only text is not empty and is
    // posted.
    if (text.isEmpty())
        return true;
    sendUserMessage(text);
    // sendUserMessage() has already hidden the field's row; this clears the text and focus for the
    // next time "other" is picked.
    tfTypeInput_->clear();
    tfTypeInput_->clearFocus();
    scheduleDeveloperAnswer();
    return true;
}

void UserChatViewController::scheduleDeveloperAnswer()
{
    // Both timers hold only a guarded pointer, so closing the screen first drops the indicator and
    // the reply. For example, a click at t=0 shows the indicator at 0.3 s, and the note with fresh
    // chips at 3 s.
    QPointer<UserChatViewController> self(this);
    MainQueue::after(kTypingDelayMs, [self] {
        if (self)
            self->showTypingIndicator();
    });
    MainQueue::after(kReplyDelayMs, [self] {
        if (self)
            self->showDeveloperReply();
    });
}

void UserChatViewController::sendUserMessage(const QString& text)
{
    // Prepended because index 0 is the newest message.
    messages_.prepend({false, text});
    refreshConversation();
    // Both input rows stay hidden until the developers' reply brings the chips back.
    if (!vInputTextFieldContainer_->isHidden())
        setShownAnimated(vInputTextFieldContainer_, false);
    if (!inputOptionsView_->isHidden())
        setShownAnimated(inputOptionsView_, false);
}

void UserChatViewController::showTypingIndicator()
{
    // A repeat request while the indicator shows changes nothing and skips the refresh.
    if (developerIsTyping_)
        return;
    developerIsTyping_ = true;
    refreshConversation();
}

void UserChatViewController::setShownAnimated(QWidget* view, bool shown)
{
    if (shown) {
        // Made transparent before show(), so the row does not flash at full opacity before fading
        // in.
        ViewTools::setAlpha(view, 0.0);
        view->show();
        ViewPropertyAnimator::animate(kChatFadeSeconds, 0, TimingCurve::easeInOut(),
                                      [view](ViewPropertyAnimator& animator) { animator.addAlphaAnimation(view, 1.0); });
    } else {
        // Hidden at once, so the layout and any new chips do not wait for the fade.
        view->hide();
    }
}
