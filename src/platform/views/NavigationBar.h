#pragma once
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

class NavigationItem;

/// How the bar paints itself: its background and its title's colour and font. A colour that is
/// not valid leaves the bar's own (the bar tint, the tint).
struct NavigationBarAppearance {
    QColor backgroundColor;
    QColor titleColor;
    QFont titleFont;
};

/// The bar across the top of a navigation stack: a back button (when there is a screen to go
/// back to), the top screen's title in the middle, and the top screen's own widgets at either
/// end. Each side takes at most a third of the width; a back title too long for it is
/// shortened with "…" behind the chevron. 44 points high below the window's top safe-area inset; always painted opaque.
/// Main thread only.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 44;

    explicit NavigationBar(QWidget* parent = nullptr);

    /// What gives every bar made from now on the application's look (its colours and title
    /// font), run as the bar is made; a stack may restyle its own bar later. Start-up sets it
    /// once. Main thread.
    using DefaultLook = std::function<void(NavigationBar*)>;
    static void setDefaultLook(DefaultLook look);

    /// Shows `item` (with `title` when the item has none); `backTitle` empty hides the back
    /// button.
    void showItem(NavigationItem& item, const QString& title, const QString& backTitle);
    QString titleText() const { return title_; }
    /// The shown item's title view, if it has one (the title text is hidden then).
    QWidget* titleView() const { return titleView_; }
    QToolButton* backButton() const { return backButton_; }

    /// Colour of the back button and bar button texts.
    void setTintColor(const QColor& color);
    QColor tintColor() const { return tintColor_; }
    /// Background colour when no appearance sets one.
    void setBarTintColor(const QColor& color);
    QColor barTintColor() const { return barTintColor_; }
    void setAppearance(const NavigationBarAppearance& appearance);
    NavigationBarAppearance appearance() const { return appearance_; }

    /// Extra height above the bar's content (the window's top safe-area inset).
    void setTopInset(int inset);
    QSize sizeHint() const override;

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColors();
    void layoutContent();
    /// Sets the back button's text: the chevron and the back title, the title shortened with
    /// "…" when the whole would make the button wider than `maxWidth`.
    void fitBackTitle(int maxWidth);

    QToolButton* backButton_;
    QLabel* titleLabel_;
    QString title_;  // whole; the label shows it cut short when the bar is too narrow
    QString backTitle_;  // whole; the back button shows it cut short when its side is too narrow
    QPointer<QWidget> titleView_;
    QPointer<QWidget> left_;
    QPointer<QWidget> right_;
    QColor tintColor_ = QColor(0x0A, 0x84, 0xFF);
    QColor barTintColor_ = QColor(0xF7, 0xF7, 0xF7);
    NavigationBarAppearance appearance_;
    int topInset_ = 0;
};
