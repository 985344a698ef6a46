#pragma once
#include <QList>
#include <QWidget>

struct ChatMessage;

/// The chat's conversation drawn bottom up: the newest message at the bottom, the typing
/// indicator below it while the developers "type". Developer messages sit on the left beside
/// the round avatar, the user's on the right. Main thread only.
class ChatConversationView : public QWidget {
    Q_OBJECT
public:
    explicit ChatConversationView(QWidget* parent = nullptr);

    /// `messages` newest first.
    void setConversation(const QList<ChatMessage>& messages, bool typing);
    int rowCount() const { return rows_.size(); }
    /// The texts shown, top to bottom ("…" for the typing indicator).
    QStringList shownTexts() const;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QWidget* bubble;
        QWidget* avatar;
        bool income;
        bool typing;
    };
    int layoutRows(int width, bool apply) const;

    QList<Row> rows_;
};
