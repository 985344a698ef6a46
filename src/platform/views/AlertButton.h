#pragma once
#include <QAbstractButton>
#include <QColor>

/// One action button of an alert card: a flat button whose title is centred and wraps onto more
/// lines when it is wider than the button, so a long title is shown whole rather than clipped;
/// the button grows in height to fit it (heightForWidth). Pressed, it fills with `pressedColor`;
/// with the keyboard focus it is outlined in the title's colour, and Enter, Return and Space
/// press it.
/// Main thread only.
class AlertButton : public QAbstractButton {
    Q_OBJECT
public:
    AlertButton(const QString& title, const QFont& font, const QColor& textColor, const QColor& pressedColor,
                int minimumHeight, QWidget* parent = nullptr);

    /// The space kept on each side of the title.
    static constexpr int kTitleInset = 8;

    /// The width the title needs on one line, its insets included.
    int singleLineWidth() const;
    /// The rectangle the title takes when laid out in a button `width` wide.
    QRect titleRectForWidth(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor textColor_;
    QColor pressedColor_;
    int minimumHeight_;
};
