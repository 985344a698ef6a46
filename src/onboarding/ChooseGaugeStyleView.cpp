#include "onboarding/ChooseGaugeStyleView.h"

#include <QPainter>

#include <algorithm>

#include "platform/device/SafeArea.h"
#include "ui/gauges/ArrowedGaugeView.h"
#include "ui/gauges/SSCircleLoaderView.h"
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
/// The side the previews are drawn at before they are scaled into a card: about the size the
/// main screen gives a gauge, so labels keep their proportions to the ring and scale.
constexpr int kGaugePreviewDrawnSide = 220;
/// Room round the arrowed gauge's frame for the scale labels that stand out of it.
constexpr int kArrowedPreviewMargin = 40;

/// The divided round gauge at a fixed level: its fill is rebuilt empty on every resize.
class RoundPreview : public DividedRoundGaugeView {
protected:
    void resizeEvent(QResizeEvent* event) override
    {
        DividedRoundGaugeView::resizeEvent(event);
        setFraction(0.6);
    }
};

/// A gauge drawn at a main screen's size, off screen, and shown scaled down to fit the card's
/// preview square. Drawn small instead, a gauge keeps its fonts and offsets in points, and its
/// numbers and scale run over the ring and out of the card. It takes no clicks.
class GaugePreview : public QWidget {
public:
    /// `gauge` is laid out in `frame` of a drawing `drawnSide` points square.
    GaugePreview(QWidget* gauge, const QRect& frame, int drawnSide) : drawing_(new QWidget)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        drawing_->setParent(this);  // owned here; never shown as a child
        drawing_->setWindowFlag(Qt::Window);
        drawing_->resize(drawnSide, drawnSide);
        gauge->setParent(drawing_);
        if (auto* meter = qobject_cast<ArrowedGaugeView*>(gauge))
            meter->setFrame(frame);  // its scale labels stand out of the frame
        else
            gauge->setGeometry(frame);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        QPixmap drawn(drawing_->size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        drawing_->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int side = std::min(width(), height());
        painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), drawn);
    }

private:
    QWidget* drawing_;
};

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
    preview->setGeometry(kCardPadding, kCardPadding, side, side);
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

ChooseGaugeStyleView::ChooseGaugeStyleView(QWidget* parent) : LayoutPassView(parent)
{
    lblTitle = new Label(this);
    lblTitle->setTextAlignment(Qt::AlignHCenter);
    lblTitle->setNumberOfLines(0);
    lblTitle->setTextColor(ColorPalette::defaultText());
    lblTitle->setFont(AppFonts::namedFont(QStringLiteral("Gotham-Medium"), 36));

    // The circle style shows the main screen's circle-loader gauge.
    auto* circle = new SSCircleLoaderView();
    circle->updateDbStrokeEnd(0.6);
    circle->setDbLineWidth(6);  // the main screen's light-scheme widths read as hairlines once scaled down
    circle->setDbTrackWidth(3);
    auto* round = new RoundPreview();
    auto* arrowed = new ArrowedGaugeView();
    arrowed->updatePercentage(0.55);
    const QRect whole(0, 0, kGaugePreviewDrawnSide, kGaugePreviewDrawnSide);
    const int arrowedSide = kGaugePreviewDrawnSide + 2 * kArrowedPreviewMargin;
    vFirstContainer = new GaugeOptionCard(new GaugePreview(circle, whole, kGaugePreviewDrawnSide), this);
    vSecondContainer = new GaugeOptionCard(new GaugePreview(round, whole, kGaugePreviewDrawnSide), this);
    vThirdContainer = new GaugeOptionCard(
        new GaugePreview(arrowed, whole.translated(kArrowedPreviewMargin, kArrowedPreviewMargin), arrowedSide), this);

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
