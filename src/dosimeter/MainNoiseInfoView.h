#pragma once
#include "dosimeter/DosimeterViewModels.h"
#include "ui/View.h"

class Label;
class ProgressView;

/// The dosimeter's header: the title, the current level ("62db"), the day's maximum and
/// average, and the daily dose as a percentage over a segmented bar. Up to 100 % the red
/// allowed bar grows with the dose and the percentage rides on its end; above 100 % the red bar
/// fills the whole track, ending in a line marker, and the percentage, in red, sits at its end:
/// however far the dose is over, it reads as over. A day above OSHA's ceiling is marked beside the title. Main thread only.
class MainNoiseInfoView : public View {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 152;

    explicit MainNoiseInfoView(QWidget* parent = nullptr);

    void setupWithMainInfoModel(const MainNoiseInfoViewModel& model);

    /// 0 for no dose; otherwise (screen width − 2 × this view's x) × the allowed width factor,
    /// the screen being the parent view.
    double calculateAllowedProgressWidthWithModel(const MainNoiseInfoViewModel& model) const;

    Label* currentValueLabel() const { return currentValueLabel_; }
    Label* maxValueLabel() const { return maxValueLabel_; }
    Label* avgValueLabel() const { return avgValueLabel_; }
    Label* maxTextLabel() const { return maxTextLabel_; }
    Label* avgTextLabel() const { return avgTextLabel_; }
    Label* percentValue() const { return percentValue_; }
    Label* noiseDoseTitleLabel() const { return noiseDoseTitleLabel_; }
    /// "Above OSHA's 115 dB ceiling", shown while the model says so.
    Label* ceilingLabel() const { return ceilingLabel_; }
    ProgressView* lowerProgressView() const { return lowerProgressView_; }
    ProgressView* exceededProgressView() const { return exceededProgressView_; }
    ProgressView* upperProgressView() const { return upperProgressView_; }
    /// The allowed bar's width, points.
    double upperProgressViewWidth() const { return upperProgressViewWidth_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    Label* noiseDoseTitleLabel_;
    Label* ceilingLabel_;
    Label* currentValueLabel_;
    Label* maxTextLabel_;
    Label* maxValueLabel_;
    Label* avgTextLabel_;
    Label* avgValueLabel_;
    Label* percentValue_;
    ProgressView* lowerProgressView_;
    ProgressView* exceededProgressView_;
    ProgressView* upperProgressView_;
    MainNoiseInfoViewModel model_;
    double upperProgressViewWidth_ = 0;
};
