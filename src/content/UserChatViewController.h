#pragma once
#include <QList>
#include <QString>

#include "platform/views/ViewController.h"

class ChatConversationView;
class ChatUserInputOptionsView;
class InputOptionView;
class QLineEdit;
class QScrollArea;

/// One line of the conversation: from the developers (`incomeMessage`, left, with the avatar)
/// or from the user.
struct ChatMessage {
    bool incomeMessage = false;
    QString messageString;
};

/// A scripted conversation with the developers, entirely on this computer: nothing is sent and
/// no answer is computed. On appearing the developers post a fixed note and answer chips are
/// offered; a chip posts its title as the user's message, a typing indicator follows 0.3 s
/// later and the same note 3 s after the click, with the chips offered again. The "Other" chip
/// opens a text field whose text is posted the same way on Return.
/// Scene "UserChatViewController" of the storyboard "UserChat".
/// Main thread only.
class UserChatViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kTypingDelayMs = 300;
    static constexpr int kReplyDelayMs = 3000;

    explicit UserChatViewController(QObject* parent = nullptr);
    static void registerScene();
    /// The developers' note.
    static QString developerMessage();

    /// Newest first.
    const QList<ChatMessage>& messages() const { return messages_; }
    bool developerIsTyping() const { return developerIsTyping_; }
    ChatUserInputOptionsView* inputOptionsView() const { return inputOptionsView_; }
    QWidget* textEntryContainer() const { return vInputTextFieldContainer_; }
    QLineEdit* tfTypeInput() const { return tfTypeInput_; }
    ChatConversationView* conversationView() const { return conversation_; }

    void showDeveloperReply();
    void showInputOptions();
    void optionSelected(InputOptionView* option);
    void sendUserMessage(const QString& text);
    void showTypingIndicator();
    /// Return in the text field: sends a non-empty text.
    bool textFieldShouldReturn();

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void setupSchemeDependentUI() override;

private:
    void scheduleDeveloperAnswer();
    void setShownAnimated(QWidget* view, bool shown);
    void refreshConversation();

    QList<ChatMessage> messages_;
    ChatConversationView* conversation_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    ChatUserInputOptionsView* inputOptionsView_ = nullptr;
    QLineEdit* tfTypeInput_ = nullptr;
    QWidget* vInputTextFieldContainer_ = nullptr;
    bool developerIsTyping_ = false;
};
