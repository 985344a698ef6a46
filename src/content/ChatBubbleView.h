#pragma once
#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <optional>

/// A speech bubble: a rounded body 15 points inside both side edges, with a tail at the bottom
/// left for a developer message (`incomeMessage`) and at the bottom right for the user's own.
/// Main thread only.
class ChatBubbleView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 15;

    explicit ChatBubbleView(QWidget* parent = nullptr);

    bool incomeMessage() const { return incomeMessage_; }
    void setIncomeMessage(bool income);
    /// Black when none was set.
    QColor bubbleColor() const { return bubbleColor_.value_or(Qt::black); }
    void setBubbleColor(const QColor& color);

    /// The bubble's outline for a view of `size`.
    static QPainterPath bubblePath(const QSizeF& size, bool incomeMessage);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool incomeMessage_ = false;
    std::optional<QColor> bubbleColor_;
};
