#include "onboarding/ChooseGaugeStyleView.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

#include "platform/device/SafeArea.h"
#include "ui/gauges/ArrowedGaugeView.h"
#include "ui/gauges/DefaultCircleGaugeView.h"
#include "ui/gauges/DividedRoundGaugeView.h"
#include "platform/views/TapGestureRecognizer.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {
constexpr int kCardPadding = 12;

/// The divided round gauge at a fixed level: its fill is rebuilt empty on every resize.
class RoundPreview : public DividedRoundGaugeView {
protected:
    void resizeEvent(QResizeEvent* event) override
    {
        DividedRoundGaugeView::resizeEvent(event);
        setFraction(0.6);
    }
};

/// A gauge drawn at a fixed level for the chooser; it takes no clicks.
QWidget* passive(QWidget* preview)
{
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    return preview;
}
}  // namespace

GaugeOptionCard::GaugeOptionCard(QWidget* previewWidget, QWidget* parent) : QWidget(parent), preview(previewWidget)
{
    preview->setParent(this);
    lblName = new Label(this);
    lblName->setFont(AppFonts::namedFont(QStringLiteral("Gotham-Book"), 16));
    lblName->setTextColor(ColorPalette::defaultText());
    lblName->setAdjustsFontSizeToFitWidth(true);
    ivSelected = new ImageView(this);
    ivSelected->setImage(ImageAssets::imageNamed(QStringLiteral("checkbox_unchecked"), QSizeF(kCheckboxSize, kCheckboxSize)));
    setCursor(Qt::PointingHandCursor);
    connect(new TapGestureRecognizer(this), &GestureRecognizer::action, this, &GaugeOptionCard::clicked);
}

void GaugeOptionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    const int side = std::max(0, h - 2 * kCardPadding);
    const QRect previewFrame(kCardPadding, kCardPadding, side, side);
    if (auto* meter = qobject_cast<ArrowedGaugeView*>(preview))
        meter->setFrame(previewFrame);  // its scale labels stand out of the frame
    else
        preview->setGeometry(previewFrame);
    const int textLeft = kCardPadding * 2 + side;
    ivSelected->setGeometry(width() - kCardPadding - kCheckboxSize, (h - kCheckboxSize) / 2, kCheckboxSize, kCheckboxSize);
    lblName->setGeometry(textLeft, 0, std::max(0, ivSelected->x() - textLeft - kCardPadding), h);
}

void GaugeOptionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ColorPalette::lightBorder().resolved(), 1));
    painter.setBrush(ColorPalette::accentBackground().resolved());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

ChooseGaugeStyleView::ChooseGaugeStyleView(QWidget* parent) : QWidget(parent)
{
    lblTitle = new Label(this);
    lblTitle->setTextAlignment(Qt::AlignHCenter);
    lblTitle->setNumberOfLines(0);
    lblTitle->setTextColor(ColorPalette::defaultText());
    lblTitle->setFont(AppFonts::namedFont(QStringLiteral("Gotham-Medium"), 36));

    auto* circle = new DefaultCircleGaugeView();
    circle->updateDbStrokeEnd(0.6);
    auto* round = new RoundPreview();
    auto* arrowed = new ArrowedGaugeView();
    arrowed->updatePercentage(0.55);
    vFirstContainer = new GaugeOptionCard(passive(circle), this);
    vSecondContainer = new GaugeOptionCard(passive(round), this);
    vThirdContainer = new GaugeOptionCard(passive(arrowed), this);

    lblChangeLater = new Label(this);
    lblChangeLater->setTextAlignment(Qt::AlignHCenter);
    lblChangeLater->setNumberOfLines(0);
    lblChangeLater->setFont(AppFonts::namedFont(QStringLiteral("Gotham-Book"), 14));
    lblChangeLater->setTextColor(ColorPalette::detailsText());

    btnContinue = new Button(this);
    btnContinue->setBackgroundColor(PaletteColor::named(QStringLiteral("brandRed")));
    btnContinue->setTitleColor(QColor(Qt::white));
    btnContinue->setTitleFont(AppFonts::namedFont(QStringLiteral("Gotham-Medium"), 17));
    btnContinue->setEnabled(false);  // until an option is selected
}

bool ChooseGaugeStyleView::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        layoutSubviews();
    return QWidget::event(event);
}

void ChooseGaugeStyleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void ChooseGaugeStyleView::layoutSubviews()
{
    const int w = width();
    const int h = height();
    const int margin = 20;
    const int top = int(SafeArea::top() + lcTitleTopInset.constant());
    const int contentWidth = std::max(0, w - 2 * margin);
    const int titleHeight = int(lblTitle->measureText(lblTitle->attributedText(), lblTitle->font(), QSizeF(contentWidth, 400)).height()) + 4;
    lblTitle->setGeometry(margin, top, contentWidth, titleHeight);

    const int buttonHeight = 54;
    const int buttonTop = h - int(SafeArea::bottom() + lcBottomInset.constant()) - buttonHeight;
    btnContinue->setGeometry(margin, buttonTop, contentWidth, buttonHeight);
    const int noteHeight = lblChangeLater->text().isEmpty() ? 0 : 40;
    lblChangeLater->setGeometry(margin, buttonTop - noteHeight - 8, contentWidth, noteHeight);

    const int cardsTop = top + titleHeight + 20;
    const int cardsBottom = buttonTop - noteHeight - 20;
    const int gap = 12;
    const int cardHeight = std::clamp((cardsBottom - cardsTop - 2 * gap) / 3, 0, 150);
    int y = cardsTop;
    for (GaugeOptionCard* card : {vFirstContainer, vSecondContainer, vThirdContainer}) {
        card->setGeometry(margin, y, contentWidth, cardHeight);
        y += cardHeight + gap;
    }
}
