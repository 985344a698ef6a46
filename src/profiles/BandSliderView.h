#pragma once
#include <QWidget>

#include <memory>

#include "profiles/SoundTuneBandModel.h"

class BandSliderView;
class Label;
class VerticalSlider;

/// Receives every correction a band slider sets.
class BandSliderViewDelegate {
public:
    virtual ~BandSliderViewDelegate() = default;
    /// `correctionDb` is the band's new correction, whole dB in -30 ... +30.
    virtual void bandSliderDidChangeValue(BandSliderView* view, int correctionDb) = 0;
};

/// One band of the tuning view: its frequency at the bottom, a vertical slider for its
/// correction (-30 ... +30 dB, bottom to top), the correction as text above the slider, and on
/// top the band's live level while the signal is read. Moving the slider writes the correction
/// into the band (whole dB, truncated toward zero) and tells the delegate.
/// Main thread only.
class BandSliderView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinCorrectionDb = -30;
    static constexpr int kMaxCorrectionDb = 30;

    explicit BandSliderView(std::shared_ptr<SoundTuneBandModel> band, QWidget* parent = nullptr);

    /// Slider position (0 bottom ... 1 top) of a correction: (c + 30) / 60.
    static double positionForCorrection(int correctionDb);
    /// The correction of a position: position × 60 − 30, truncated toward zero.
    static int correctionForPosition(double position);
    /// "+5", "0", "-12".
    static QString fixValueText(int correctionDb);
    /// The band title of a frequency: "125", "1k", "2,5k" (hundreds truncated).
    static QString titleForFrequency(qint64 frequencyHz);

    BandSliderViewDelegate* delegate() const { return delegate_; }
    void setDelegate(BandSliderViewDelegate* delegate) { delegate_ = delegate; }
    std::shared_ptr<SoundTuneBandModel> tuneBand() const { return tuneBand_; }

    Label* lblTitle() const { return lblTitle_; }
    Label* lblCurrentValue() const { return lblCurrentValue_; }
    Label* lblFixValue() const { return lblFixValue_; }
    VerticalSlider* slider() const { return slider_; }

    /// The title under the slider.
    virtual QString titleText() const;
    /// Shows a live level (whole dB) while the live label is visible.
    void setCurrentValue(int levelDb);
    void setCurrentValueHidden(bool hidden);
    /// Moves the slider to `correctionDb` (clamped to the track) without touching the band.
    void setFixValue(int correctionDb);
    /// The slider's change: the correction from the position goes into the label and the band,
    /// then to the delegate.
    void sliderValueChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    /// The background token ("BackgroundColor_Highlighted" for bands).
    virtual QString backgroundColorName() const;

private:
    std::shared_ptr<SoundTuneBandModel> tuneBand_;
    BandSliderViewDelegate* delegate_ = nullptr;
    Label* lblCurrentValue_;
    Label* lblFixValue_;
    Label* lblTitle_;
    VerticalSlider* slider_;
};

/// The main-gain slider: titled "GAIN" on the darker background.
class MainBandSliderView final : public BandSliderView {
    Q_OBJECT
public:
    using BandSliderView::BandSliderView;
    QString titleText() const override;

protected:
    QString backgroundColorName() const override;
};
