#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

/// What a screen shows in the navigation bar while it is on top of a navigation stack: its
/// title (the screen's own title when empty) or a widget in its place, optional widgets at the
/// left and right ends, and whether the back button is hidden. The bar takes the widgets over
/// while the screen is on top. Main thread only.
class NavigationItem {
public:
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    /// The text of the back button shown on the next screen pushed above this one; empty for
    /// this screen's title.
    QString backButtonTitle() const { return backButtonTitle_; }
    void setBackButtonTitle(const QString& title) { backButtonTitle_ = title; }

    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides) { hidesBackButton_ = hides; }

    /// Shown in the middle of the bar instead of the title text, as wide as the room between
    /// the side items; it draws (and cuts short) its own content.
    QWidget* titleView() const { return titleView_; }
    void setTitleView(QWidget* widget) { titleView_ = widget; }

    QWidget* leftBarButtonWidget() const { return left_; }
    void setLeftBarButtonWidget(QWidget* widget) { left_ = widget; }
    QWidget* rightBarButtonWidget() const { return right_; }
    void setRightBarButtonWidget(QWidget* widget) { right_ = widget; }

private:
    QString title_;
    QString backButtonTitle_;
    bool hidesBackButton_ = false;
    QPointer<QWidget> titleView_;
    QPointer<QWidget> left_;
    QPointer<QWidget> right_;
};
