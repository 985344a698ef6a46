#pragma once
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>

#include "ui/ImageView.h"
#include "ui/StyledCorners.h"
#include "ui/View.h"

class QScrollArea;

/// A view with the styled corner radius, round shape and border (cards, badges, the round help
/// sign of the settings rows). Main thread only.
class PBStyledView : public Styled<View> {
    Q_OBJECT
public:
    explicit PBStyledView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// An image view with the styled look; corner radius 8 by default, the image clipped to it.
class PBStyledImageView : public Styled<ImageView> {
    Q_OBJECT
public:
    explicit PBStyledImageView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A multi-line text editor that follows the colour scheme.
class TextView : public QTextEdit, public SchemeColoredView {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);
    void refreshColorScheme() override { viewport()->update(); }
};

/// A text view with the styled look (through a style sheet, since the editor draws its frame).
class PBStyledTextView : public Styled<TextView> {
    Q_OBJECT
public:
    explicit PBStyledTextView(QWidget* parent = nullptr);

protected:
    void applyStyledLook() override;
    void resizeEvent(QResizeEvent* event) override;
};

/// A one-line text field that follows the colour scheme.
class TextField : public QLineEdit, public SchemeColoredView {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);
    void refreshColorScheme() override { update(); }
};

/// A styled text field whose text and caret keep `horizontalInset` points from both sides.
/// Its text and placeholder colours are palette tokens, resolved again on every scheme change;
/// a null token leaves the field's palette colour as it is.
class PJTextFieldWithCustomisation : public Styled<TextField> {
    Q_OBJECT
public:
    explicit PJTextFieldWithCustomisation(QWidget* parent = nullptr);
    double horizontalInset() const { return horizontalInset_; }
    void setHorizontalInset(double inset);
    PaletteColor textColor() const { return textColor_; }
    void setTextColor(const PaletteColor& color);
    PaletteColor placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const PaletteColor& color);

protected:
    void applyStyledLook() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTextColors();

    double horizontalInset_ = 0;
    PaletteColor textColor_;
    PaletteColor placeholderColor_;
};

/// A styled field with a light grey placeholder and text in the scheme's header text colour
/// (white in the dark scheme, near-black in the light one), so typed text stays readable on
/// the page behind the field in either scheme.
class PBStyledTextField : public PJTextFieldWithCustomisation {
    Q_OBJECT
public:
    explicit PBStyledTextField(QWidget* parent = nullptr);
};

/// A view that casts a soft shadow (black, radius 5, offset (-2, 4), opacity 0.3).
class PBShadowedView : public View {
    Q_OBJECT
public:
    explicit PBShadowedView(QWidget* parent = nullptr);
    void setShadow(const QColor& color, double radius, const QSizeF& offset, double opacity);

private:
    void applyShadow();
    QColor shadowColor_ = Qt::black;
    double shadowRadius_ = 5;
    QSizeF shadowOffset_ = {-2, 4};
    float shadowOpacity_ = 0.3f;
};

/// A text view that, when asked before its first layout, starts scrolled to its top.
class snmUITextViewWithContentOffsetFix : public TextView {
    Q_OBJECT
public:
    using TextView::TextView;
    bool firstTimeLayout() const { return firstTimeLayout_; }
    void setFirstTimeLayout(bool pending) { firstTimeLayout_ = pending; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool firstTimeLayout_ = false;
};

/// Keeps a scroll area clear of the on-screen keyboard: while the input method's keyboard is
/// visible the area's content gets a bottom inset of the keyboard's height. A screen with text
/// entry owns one. Main thread only.
class PBKeyboardShiftViewController : public QObject {
    Q_OBJECT
public:
    explicit PBKeyboardShiftViewController(QScrollArea* scrollView, QObject* parent = nullptr);

    void keyboardWillAppear(double keyboardHeight);
    void keyboardWillDisappear();

private:
    QPointer<QScrollArea> scrollView_;
};
