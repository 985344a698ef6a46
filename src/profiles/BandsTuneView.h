#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

#include "profiles/BandSliderView.h"
#include "profiles/BandsCount.h"
#include "profiles/InputProfile.h"

class QHBoxLayout;
class QScrollArea;

/// The editing surface of a microphone profile: the main-gain slider fixed at the left (47 pt)
/// and one slider per band in a row that scrolls sideways. Every slider change installs the
/// whole curve and the main gain in the measurement chain at once (a live preview through
/// InputProfilesService::applyCorrection); nothing is stored here. The bands it edits are the
/// ones given to setBands(): the setup screen hands it working copies.
/// Main thread only.
class BandsTuneView : public QWidget, public BandSliderViewDelegate {
    Q_OBJECT
public:
    static constexpr int kMainGainWidth = 47;
    static constexpr int kMinBandWidth = 47;

    explicit BandsTuneView(QWidget* parent = nullptr);

    BandsCount bandsCount() const { return bandsCount_; }
    void setBandsCount(BandsCount count) { bandsCount_ = count; }

    /// Whether the band sliders' live-level labels are hidden (true at first).
    bool valuesFieldsIsHidden() const { return valuesFieldsIsHidden_; }
    void setValuesFieldsIsHidden(bool hidden);
    /// Whether the band sliders take clicks (true at first).
    bool slidersEnabled() const { return slidersEnabled_; }
    void setSlidersEnabled(bool enabled);

    const TuneBands& freqBands() const { return freqBands_; }
    /// The main-gain band; made (0 dB) by setBands() when bands are given without one.
    std::shared_ptr<MainGainTuneModel> mainGainBand() const { return mainGainBand_; }

    /// Shows `bands` and `mainGain` and applies them once (a band beyond ±30 dB is drawn at the
    /// end of the track and takes that end's value). No bands: no sliders and nothing applied.
    void setBands(TuneBands bands, std::shared_ptr<MainGainTuneModel> mainGain);
    /// The live levels (whole dB) of the first ten bands, in band order; shown only while the
    /// live labels are.
    void updateCurrentValues(const QList<int>& levels);

    QList<BandSliderView*> bandSliders() const;
    MainBandSliderView* mainGainView() const { return mainGainView_; }

    void bandSliderDidChangeValue(BandSliderView* view, int correctionDb) override;
    /// Installs the shown curve and main gain in the measurement chain.
    void applyLiveCorrection();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildSliders();
    void layoutSliders();

    BandsCount bandsCount_ = BandsCount::ten;
    bool valuesFieldsIsHidden_ = true;
    bool slidersEnabled_ = true;
    TuneBands freqBands_;
    std::shared_ptr<MainGainTuneModel> mainGainBand_;
    QWidget* vMainGainContainerView_;
    QPointer<MainBandSliderView> mainGainView_;
    QScrollArea* scrollView_;
    QWidget* bandsStackView_;
    QList<QPointer<BandSliderView>> sliders_;
};
