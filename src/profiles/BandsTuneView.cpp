/*
 * Holds the main-gain slider in a fixed container at the left and the band sliders in a
 * horizontally scrolling row, and rebuilds all of them whenever setBands gives new bands. Each
 * slider reports back through the delegate method. Every report and every rebuild sends the full
 * set of band points and the gain to InputProfilesService::applyCorrection. Sliders are held as
 * QPointer, so bandSliders() skips destroyed ones, and the hidden and enabled flags are stored so
 * sliders built later take them on. Layout is recomputed on each resize and after each rebuild.
 */
#include "profiles/BandsTuneView.h"

#include <QScrollArea>
#include <QScrollBar>

#include "profiles/CalibrationPointList.h"
#include "profiles/InputProfilesService.h"
#include "ui/RefreshColorScheme.h"

namespace {
// Only this many leading bands take live levels; any further slider keeps its label as it is.
constexpr int kLiveLevelBands = 10;
constexpr int kBandsScrollBarHeight = 6;
// A slim bar without arrows: the band row is dragged or wheeled sideways, the bar only shows
// where it is.
const QString kBandsScrollBarStyle = QStringLiteral(
    "QScrollBar:horizontal { height: %1px; background: transparent; margin: 0; }"
    "QScrollBar::handle:horizontal { background: rgba(142, 142, 147, 150); border-radius: 3px; min-width: 40px; }"
    "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; border: none; background: none; }"
    "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }")
    .arg(kBandsScrollBarHeight);
}  // namespace

BandsTuneView::BandsTuneView(QWidget* parent)
    : QWidget(parent),
      vMainGainContainerView_(new QWidget(this)),
      scrollView_(new QScrollArea(this)),
      bandsStackView_(new QWidget)
{
    scrollView_->setFrameShape(QFrame::NoFrame);
    // Only the horizontal bar can appear; layoutSliders fits the row to the view's height, so
    // there is nothing to scroll vertically.
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollView_->horizontalScrollBar()->setStyleSheet(kBandsScrollBarStyle);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the parentless stack widget; its size is set by hand in
    // layoutSliders.
    scrollView_->setWidget(bandsStackView_);
    RefreshColorScheme::setBackgroundColor(scrollView_->viewport(), PaletteColor::named(QStringLiteral("BackgroundColor_Highlighted")));
    RefreshColorScheme::setBackgroundColor(bandsStackView_, PaletteColor::named(QStringLiteral("BackgroundColor_Highlighted")));
}

void BandsTuneView::setValuesFieldsIsHidden(bool hidden)
{
    valuesFieldsIsHidden_ = hidden;
    // Only band sliders are touched; the main-gain view keeps its live label hidden, as its
    // constructor left it.
    for (BandSliderView* slider : bandSliders())
        slider->setCurrentValueHidden(hidden);
}

void BandsTuneView::setSlidersEnabled(bool enabled)
{
    slidersEnabled_ = enabled;
    // Only band sliders are switched; the main-gain slider stays enabled.
    for (BandSliderView* slider : bandSliders())
        slider->setEnabled(enabled);
}

QList<BandSliderView*> BandsTuneView::bandSliders() const
{
    QList<BandSliderView*> sliders;
    // A QPointer turns null once its slider is destroyed, so dead entries are skipped rather than
    // returned.
    for (const auto& slider : sliders_)
        if (slider)
            sliders.append(slider);
    return sliders;
}

void BandsTuneView::setBands(TuneBands bands, std::shared_ptr<MainGainTuneModel> mainGain)
{
    freqBands_ = std::move(bands);
    mainGainBand_ = std::move(mainGain);
    rebuildSliders();
}

void BandsTuneView::rebuildSliders()
{
    // Deleting through the QPointer is a no-op when the main-gain view is already gone.
    for (BandSliderView* slider : bandSliders())
        delete slider;
    sliders_.clear();
    delete mainGainView_;
    // With no bands the view is left empty: no main-gain slider and no correction applied, even
    // when a main-gain band was given.
    if (freqBands_.isEmpty())
        return;

    // Each slider shows its band at once, clamped into the slider's range, before it reports
    // changes; the whole curve is then applied once.
    for (const auto& band : freqBands_) {
        auto* slider = new BandSliderView(band, bandsStackView_);
        // Runs before the delegate is set. It syncs the correction label and writes the clamped
        // correction back into the shared band model. No applyLiveCorrection is triggered per
        // slider.
        slider->sliderValueChanged();
        slider->setDelegate(this);
        slider->setCurrentValueHidden(valuesFieldsIsHidden_);
        slider->setEnabled(slidersEnabled_);
        slider->show();
        sliders_.append(slider);
    }
    // A missing main gain is replaced by a fresh model, which mainGainBand() returns from then on.
    if (!mainGainBand_)
        mainGainBand_ = std::make_shared<MainGainTuneModel>();
    mainGainView_ = new MainBandSliderView(mainGainBand_, vMainGainContainerView_);
    mainGainView_->sliderValueChanged();
    mainGainView_->setDelegate(this);
    mainGainView_->show();
    layoutSliders();
    // One application for the whole rebuilt curve and gain.
    applyLiveCorrection();
}

void BandsTuneView::updateCurrentValues(const QList<int>& levels)
{
    const QList<BandSliderView*> sliders = bandSliders();
    // Stops at the shortest of the sliders, the levels and ten; any further levels are ignored.
    for (qsizetype i = 0; i < sliders.size() && i < kLiveLevelBands && i < levels.size(); ++i)
        sliders[i]->setCurrentValue(levels[i]);
}

void BandsTuneView::bandSliderDidChangeValue(BandSliderView*, int)
{
    applyLiveCorrection();
}

void BandsTuneView::applyLiveCorrection()
{
    QVariantList points;
    for (BandSliderView* slider : bandSliders())
        points.append(CalibrationPointList::point(slider->tuneBand()->frequency(), slider->tuneBand()->fixValue()));
    // Without a main-gain view or band, the gain sent is 0.
    const int gain = mainGainView_ && mainGainView_->tuneBand() ? static_cast<int>(mainGainView_->tuneBand()->fixValue()) : 0;
    InputProfilesService::sharedService().applyCorrection(points, gain);
}

void BandsTuneView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSliders();
}

void BandsTuneView::layoutSliders()
{
    const int h = height();
    scrollView_->setGeometry(kMainGainWidth, 0, std::max(0, width() - kMainGainWidth), h);
    const QList<BandSliderView*> sliders = bandSliders();
    // Each band gets an equal share of the width, with one share counted for the gain slider, but
    // never less than 47 px. Example: 11 bands in 500 px give 500 / 12 = 41, raised to 47, so the
    // row is 517 px in a 453 px area. The row then scrolls and loses 6 px of height to the bar.
    const int bandWidth = std::max(kMinBandWidth, sliders.isEmpty() ? 0 : width() / int(sliders.size() + 1));
    const int rowWidth = bandWidth * int(sliders.size());
    const bool scrolls = rowWidth > scrollView_->width();
    // The gain slider stays level with the band sliders above the scroll bar.
    const int rowHeight = std::max(0, h - (scrolls ? kBandsScrollBarHeight : 0));
    vMainGainContainerView_->setGeometry(0, 0, kMainGainWidth, rowHeight);
    if (mainGainView_)
        mainGainView_->setGeometry(0, 0, kMainGainWidth, rowHeight);
    // The stack's width sets the scroll range.
    bandsStackView_->resize(rowWidth, rowHeight);
    for (qsizetype i = 0; i < sliders.size(); ++i)
        sliders[i]->setGeometry(int(i) * bandWidth, 0, bandWidth, rowHeight);
}
