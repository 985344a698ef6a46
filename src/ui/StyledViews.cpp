/*
 * Implements the styled widgets: painted ones fill and border themselves through styledCorners(),
 * which reruns the corner pass for the current height, while the text editors turn the same look
 * into a style sheet rebuilt on scheme changes and, when round, on resize. Also holds the
 * drop-shadow view, a text view that resets its scroll on its first resize, and a helper that pads
 * a scroll area's content while the on-screen keyboard shows.
 */
#include "ui/StyledViews.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

PBStyledView::PBStyledView(QWidget* parent) : Styled<View>(parent) {}

void PBStyledView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is resolved for this view under the current scheme on each paint.
    styledCorners().paint(painter, QRectF(rect()), RefreshColorScheme::backgroundColor(this));
}

PBStyledImageView::PBStyledImageView(QWidget* parent) : Styled<ImageView>(parent)
{
    // Set directly on the corners, so construction triggers no extra repaint.
    corners().cornerRadius = 8;
}

void PBStyledImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StyledCorners& look = styledCorners();
    const QRectF bounds(rect());
    paintImage(painter, look.outline(bounds));
    // Clipping is turned off so a clip left by the image pass cannot cut the border.
    painter.setClipping(false);
    look.paintBorder(painter, bounds, RefreshColorScheme::backgroundColor(this));
}

TextView::TextView(QWidget* parent) : QTextEdit(parent) {}

PBStyledTextView::PBStyledTextView(QWidget* parent) : Styled<TextView>(parent)
{
    applyStyledLook();
}

void PBStyledTextView::applyStyledLook()
{
    // A style sheet holds the radius in fixed pixels, so it is rebuilt whenever the radius or a
    // colour changes.
    setStyleSheet(styledCorners().styleSheet(QStringLiteral("QTextEdit"), RefreshColorScheme::backgroundColor(this)));
}

void PBStyledTextView::resizeEvent(QResizeEvent* event)
{
    Styled<TextView>::resizeEvent(event);
    // A round radius follows the height, so only round editors rebuild the sheet on resize.
    if (isRound())
        applyStyledLook();
}

TextField::TextField(QWidget* parent) : QLineEdit(parent) {}

PJTextFieldWithCustomisation::PJTextFieldWithCustomisation(QWidget* parent) : Styled<TextField>(parent)
{
    applyStyledLook();
}

void PJTextFieldWithCustomisation::setHorizontalInset(double inset)
{
    horizontalInset_ = inset;
    // Margins are whole pixels: an inset of 7.9 gives 7 on each side.
    setTextMargins(int(inset), 0, int(inset), 0);
}

void PJTextFieldWithCustomisation::setTextColor(const PaletteColor& color)
{
    textColor_ = color;
    applyTextColors();
}

void PJTextFieldWithCustomisation::setPlaceholderColor(const PaletteColor& color)
{
    placeholderColor_ = color;
    applyTextColors();
}

void PJTextFieldWithCustomisation::applyStyledLook()
{
    // Padding 0 leaves the text margins as the only horizontal inset.
    setStyleSheet(styledCorners().styleSheet(QStringLiteral("QLineEdit"), RefreshColorScheme::backgroundColor(this))
                  + QStringLiteral(" QLineEdit { padding: 0px; }"));
    // The tokens resolve under the current scheme: a scheme change runs this again.
    applyTextColors();
}

void PJTextFieldWithCustomisation::applyTextColors()
{
    QPalette colours = palette();
    if (!textColor_.isNull())
        colours.setColor(QPalette::Text, textColor_.resolved());
    if (!placeholderColor_.isNull())
        colours.setColor(QPalette::PlaceholderText, placeholderColor_.resolved());
    setPalette(colours);
    update();
}

void PJTextFieldWithCustomisation::resizeEvent(QResizeEvent* event)
{
    Styled<TextField>::resizeEvent(event);
    if (isRound())
        applyStyledLook();
}

PBStyledTextField::PBStyledTextField(QWidget* parent) : PJTextFieldWithCustomisation(parent)
{
    setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
    setPlaceholderColor(PaletteColor(QColor(Qt::lightGray)));
}

PBShadowedView::PBShadowedView(QWidget* parent) : View(parent)
{
    applyShadow();
}

void PBShadowedView::setShadow(const QColor& color, double radius, const QSizeF& offset, double opacity)
{
    shadowColor_ = color;
    shadowRadius_ = radius;
    shadowOffset_ = offset;
    shadowOpacity_ = float(opacity);
    applyShadow();
}

void PBShadowedView::applyShadow()
{
    auto* shadow = new QGraphicsDropShadowEffect(this);
    QColor colour = shadowColor_;
    // The opacity replaces the colour's own alpha; the blur radius is twice the shadow radius, so
    // 5 gives 10.
    colour.setAlphaF(shadowOpacity_);
    shadow->setColor(colour);
    shadow->setBlurRadius(shadowRadius_ * 2);
    shadow->setOffset(shadowOffset_.width(), shadowOffset_.height());
    // Qt deletes the previous effect on installing a new one, so each call leaves a single shadow.
    setGraphicsEffect(shadow);
}

void snmUITextViewWithContentOffsetFix::resizeEvent(QResizeEvent* event)
{
    TextView::resizeEvent(event);
    // Only the first resize after the flag is set scrolls to the top-left; later resizes keep the
    // position.
    if (firstTimeLayout_) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
        firstTimeLayout_ = false;
    }
}

PBKeyboardShiftViewController::PBKeyboardShiftViewController(QScrollArea* scrollView, QObject* parent)
    : QObject(parent), scrollView_(scrollView)
{
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    connect(inputMethod, &QInputMethod::visibleChanged, this, [this, inputMethod] {
        if (inputMethod->isVisible())
            keyboardWillAppear(inputMethod->keyboardRectangle().height());
        else
            keyboardWillDisappear();
    });
}

void PBKeyboardShiftViewController::keyboardWillAppear(double keyboardHeight)
{
    // Does nothing when the scroll area is gone or has no content widget; the height is truncated
    // to whole pixels.
    if (scrollView_ && scrollView_->widget())
        scrollView_->widget()->setContentsMargins(0, 0, 0, int(keyboardHeight));
}

void PBKeyboardShiftViewController::keyboardWillDisappear()
{
    if (scrollView_ && scrollView_->widget())
        scrollView_->widget()->setContentsMargins(0, 0, 0, 0);
}
