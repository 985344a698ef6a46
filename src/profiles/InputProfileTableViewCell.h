#pragma once
#include "platform/views/TableViewCell.h"

class Button;
class InputLogoView;
class InputProfileTableViewCell;
class Label;

/// Receives a cell's edit request.
class InputProfileTableViewCellDelegate {
public:
    virtual ~InputProfileTableViewCellDelegate() = default;
    virtual void editProfileRequested(InputProfileTableViewCell* cell) = 0;
};

/// A row of the profiles list: the input's icon, the profile's name and, for the user's own
/// profiles of a connected input, an edit button. A profile of an input that is not connected
/// shows a dimmed name and no edit button.
/// Main thread only.
class InputProfileTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString reuseIdentifier = QStringLiteral("audionInputCell");

    explicit InputProfileTableViewCell(QWidget* parent = nullptr);

    Label* lblTitle() const { return lblTitle_; }
    Button* btnEdit() const { return btnEdit_; }
    InputLogoView* ivLogo() const { return ivLogo_; }

    bool cellEnabled() const { return cellEnabled_; }
    /// true: edit button shown, full-strength name; false: edit button hidden, name at half
    /// opacity.
    void setCellEnabled(bool enabled);

    InputProfileTableViewCellDelegate* delegate() const { return delegate_; }
    void setDelegate(InputProfileTableViewCellDelegate* delegate) { delegate_ = delegate; }

    void editProfileAction();

protected:
    void resizeEvent(QResizeEvent* event) override;
    /// The name takes the edit button's room while the button is hidden.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();

    Label* lblTitle_;
    Button* btnEdit_;
    InputLogoView* ivLogo_;
    bool cellEnabled_ = true;
    InputProfileTableViewCellDelegate* delegate_ = nullptr;
};
