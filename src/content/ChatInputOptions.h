#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class Label;

/// What a chat answer chip does: send its title, or open free text entry.
enum class InputOptionType { regular, other };

/// One answer chip: brand-red rounded box with its title centred in a pale red. A click calls
/// its action with the chip. Main thread only.
class InputOptionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHorizontalInset = 16;
    static constexpr int kVerticalInset = 10;

    explicit InputOptionView(QWidget* parent = nullptr);

    InputOptionType inputType() const { return inputType_; }
    void setInputType(InputOptionType type) { inputType_ = type; }
    QString optionTitle() const { return optionTitle_; }
    void setOptionTitle(const QString& title);
    void setActionBlock(std::function<void(InputOptionView*)> action) { actionBlock_ = std::move(action); }
    Label* lblTitle() const { return lblTitle_; }

    /// Height the title needs within `width`, plus the vertical insets (20 without a title).
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    /// Width the title needs within `height`, plus the horizontal insets (32 without a title).
    int widthForHeight(int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    InputOptionType inputType_ = InputOptionType::regular;
    QString optionTitle_;
    std::function<void(InputOptionView*)> actionBlock_;
    Label* lblTitle_;
};

/// Lays answer chips out in rows of one or two: the regular chips first, then the "other"
/// ones, each group sorted stably by title length, shortest first. Two chips share a row only
/// when both are narrower than half the width minus 32 points at a height of 15. Setting new
/// chips removes the earlier ones. Main thread only.
class ChatUserInputOptionsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHorizontalInset = 16;
    static constexpr int kVerticalInset = 10;
    static constexpr int kHorizontalItemsInset = 16;
    static constexpr int kVerticalItemsInset = 10;

    explicit ChatUserInputOptionsView(QWidget* parent = nullptr);

    void setOptionViews(const QList<InputOptionView*>& options);
    QList<InputOptionView*> optionViews() const;
    int contentHeight() const { return contentHeight_; }
    QSize sizeHint() const override { return QSize(100, contentHeight_); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutOptions();
    /// Places `chips` in rows below `previous`; answers the first chip of the last row.
    InputOptionView* layoutOptionRows(const QList<InputOptionView*>& chips, InputOptionView* previous);

    QList<QPointer<InputOptionView>> regular_;
    QList<QPointer<InputOptionView>> other_;
    int contentHeight_ = 0;
};
