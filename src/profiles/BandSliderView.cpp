/*
 * Builds and lays out one band column: three labels and a vertical slider, with the slider
 * position mapped linearly onto a whole-dB correction between kMinCorrectionDb and
 * kMaxCorrectionDb. The constructor places the slider at the band's stored correction. Each later
 * slider change goes through sliderValueChanged, which converts the position back, writes the text
 * label and the band model, then calls the delegate. Title text and slider background come from
 * virtual methods, so they are applied at the first resize rather than in the constructor, where
 * calls would not yet reach a subclass's overrides.
 */
#include "profiles/BandSliderView.h"

#include <QPainter>

#include <cmath>

#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/PaletteColor.h"
#include "ui/RefreshColorScheme.h"
#include "ui/VerticalSlider.h"

namespace {

// Fixed offsets in pixels: the live label and the correction label are measured down from the top,
// and the title is measured up from the bottom edge.
constexpr int kCurrentValueTop = 12;
constexpr int kFixValueTop = 44;
constexpr int kLabelHeight = 18;
constexpr int kTitleBottomGap = 34;
constexpr int kSliderGap = 6;
constexpr int kCurrentValueMinWidth = 28;

Label* makeBandLabel(QWidget* parent, const QString& colorName)
{
    auto* label = new Label(parent);
    label->setTextColor(PaletteColor::named(colorName));
    label->setTextAlignment(Qt::AlignCenter);
    label->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 12));
    return label;
}

}  // namespace

BandSliderView::BandSliderView(std::shared_ptr<SoundTuneBandModel> band, QWidget* parent)
    : QWidget(parent),
      tuneBand_(std::move(band)),
      lblCurrentValue_(makeBandLabel(this, QStringLiteral("gaugesLightGray"))),
      lblFixValue_(makeBandLabel(this, QStringLiteral("gaugesLightGray"))),
      lblTitle_(makeBandLabel(this, QStringLiteral("minorTextColor"))),
      slider_(new VerticalSlider(this))
{
    RefreshColorScheme::setBackgroundColor(lblCurrentValue_, PaletteColor::named(QStringLiteral("DarkBlackColor")));
    lblCurrentValue_->setText(QStringLiteral("0"));
    lblCurrentValue_->hide();
    // positionForCorrection(-29) is (−29 + 30) / 60 = 1/60, the share of the track that one dB
    // takes.
    slider_->setStep(positionForCorrection(kMinCorrectionDb + 1));  // the arrow keys move by one dB
    connect(slider_, &VerticalSlider::valueChanged, this, &BandSliderView::sliderValueChanged);
    // A stored correction outside ±30 is clamped first, so the slider starts at the nearer end of
    // its track; without a band the slider keeps its default position.
    if (tuneBand_)
        setFixValue(static_cast<int>(std::clamp<qint64>(tuneBand_->fixValue(), kMinCorrectionDb, kMaxCorrectionDb)));
}

double BandSliderView::positionForCorrection(int correctionDb)
{
    // Example: +6 dB gives (6 + 30) / 60 = 0.6; −30 gives 0 and +30 gives 1.
    return double(correctionDb - kMinCorrectionDb) / double(kMaxCorrectionDb - kMinCorrectionDb);
}

int BandSliderView::correctionForPosition(double position)
{
    // Example: position 0.6 gives 0.6 × 60 − 30, which floating point may leave as 5.9999999;
    // rounding to six decimals yields 6 before truncation, while a true 5.5 truncates to 5 and
    // −5.5 to −5.
    const double correction = position * (kMaxCorrectionDb - kMinCorrectionDb) + kMinCorrectionDb;
    // Positions made from whole corrections land a rounding error beside them; truncation
    // must not turn 4.9999999 into 4.
    return static_cast<int>(std::trunc(std::round(correction * 1e6) / 1e6));
}

QString BandSliderView::fixValueText(int correctionDb)
{
    // Only positive values get a sign added; zero and negatives rely on QString::number, which
    // writes its own minus.
    return correctionDb >= 1 ? QStringLiteral("+%1").arg(correctionDb) : QString::number(correctionDb);
}

QString BandSliderView::titleForFrequency(qint64 frequencyHz)
{
    // Example: 125 gives "125", 2000 gives "2k", 2500 gives "2,5k", and 2550 also gives "2,5k"
    // because only the hundreds digit is kept.
    if (frequencyHz <= 999)
        return QString::number(frequencyHz);
    if (frequencyHz % 1000 == 0)
        return QStringLiteral("%1k").arg(frequencyHz / 1000);
    return QStringLiteral("%1,%2k").arg(frequencyHz / 1000).arg((frequencyHz % 1000) / 100);
}

QString BandSliderView::titleText() const
{
    return tuneBand_ ? titleForFrequency(tuneBand_->frequency()) : QString();
}

QString MainBandSliderView::titleText() const
{
    return QStringLiteral("GAIN");
}

QString BandSliderView::backgroundColorName() const
{
    return QStringLiteral("BackgroundColor_Highlighted");
}

QString MainBandSliderView::backgroundColorName() const
{
    return QStringLiteral("DarkBackgroundColor");
}

void BandSliderView::setCurrentValue(int levelDb)
{
    // While the label is hidden, incoming levels are dropped rather than stored, so when it is
    // shown again it still has its old text (at first "0").
    if (!lblCurrentValue_->isHidden())
        lblCurrentValue_->setText(QString::number(levelDb));
}

void BandSliderView::setCurrentValueHidden(bool hidden)
{
    lblCurrentValue_->setHidden(hidden);
}

void BandSliderView::setFixValue(int correctionDb)
{
    slider_->setValue(positionForCorrection(correctionDb));
    slider_->update();
}

void BandSliderView::sliderValueChanged()
{
    // Without a band nothing is written or reported, and the correction label keeps its text.
    if (!tuneBand_)
        return;
    const int correction = correctionForPosition(slider_->value());
    lblFixValue_->setText(fixValueText(correction));
    tuneBand_->setFixValue(correction);
    if (delegate_)
        delegate_->bandSliderDidChangeValue(this, correction);
}

void BandSliderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (lblTitle_->text().isEmpty()) {
        // First layout: the subclass's title and colour are known now.
        lblTitle_->setText(titleText());
        RefreshColorScheme::setBackgroundColor(slider_, PaletteColor::named(backgroundColorName()));
    }
    const int w = width();
    // The live label is centred and at least 28 px wide, growing with its text plus 8 px of
    // padding.
    const int currentWidth = std::max(kCurrentValueMinWidth, lblCurrentValue_->sizeHint().width() + 8);
    lblCurrentValue_->setGeometry((w - currentWidth) / 2, kCurrentValueTop, currentWidth, kLabelHeight);
    lblFixValue_->setGeometry(0, kFixValueTop, w, kLabelHeight);
    // Example: a view 300 px tall puts the title at 300 − 34 − 18 = 248 and the slider from 44 +
    // 18 + 6 = 68 to 248 − 6 = 242, 174 px tall; a view too short for both gets a slider of height
    // 0.
    const int titleTop = height() - kTitleBottomGap - kLabelHeight;
    lblTitle_->setGeometry(0, titleTop, w, kLabelHeight);
    const int sliderTop = kFixValueTop + kLabelHeight + kSliderGap;
    slider_->setGeometry(0, sliderTop, w, std::max(0, titleTop - kSliderGap - sliderTop));
}

void BandSliderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background token is resolved at each paint, so a colour-scheme change shows at the next
    // repaint.
    painter.fillRect(rect(), PaletteColor::named(backgroundColorName()).resolved());
}
