#pragma once
#include "dosimeter/DosimeterViewModels.h"
#include "platform/views/TableViewCell.h"

class Label;
class PBStyledView;
class ImageView;
class ProgressView;

/// One level row of the dosimeter: the level ("95db", "<90db" for the normal row), the daily
/// allowance ("MAX: 4 hr"), the time spent today ("02:00:00") and three bars: the track, the
/// allowed part (red, the share of the allowance used by the row's dose, the whole track once
/// exceeded) and the exceeded bar. The normal row shows a safe-level badge instead of bars and times.
/// The row that received the latest second is highlighted. Main thread only.
class NoiseInfoTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "NoiseInfoTableViewCell";
    static constexpr double kStandardHeight = 64;
    /// Points between the track's end and the cell's right edge (and the bars' left inset).
    static constexpr double kBarInset = 16;

    explicit NoiseInfoTableViewCell(QWidget* parent = nullptr);

    void setupWithNoiseCellViewModel(const NoiseInfoCellViewModel& model);
    const NoiseInfoCellViewModel& model() const { return model_; }

    /// 0 without an allowance; otherwise (screen width − the allowed bar's x − the track's
    /// trailing inset − `spacing`) × the allowed width factor of the row's percentage, the screen
    /// width being the cell's.
    double calculateAllowedProgressWidthWithModel(const NoiseInfoCellViewModel& model, double spacing) const;

    Label* dbValueLabel() const { return dbValueLabel_; }
    Label* allowableTimeLabel() const { return allowableTimeLabel_; }
    Label* currentTimeLabel() const { return currentTimeLabel_; }
    Label* lblSafeLevel() const { return lblSafeLevel_; }
    PBStyledView* safeInfoView() const { return safeInfoView_; }
    ProgressView* lowerProgressView() const { return lowerProgressView_; }
    ProgressView* exceededProgressView() const { return exceededProgressView_; }
    ProgressView* allowedProgressView() const { return allowedProgressView_; }
    double allowedProgressViewWidth() const { return allowedProgressViewWidth_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    Label* dbValueLabel_;
    Label* allowableTimeLabel_;
    Label* currentTimeLabel_;
    ProgressView* lowerProgressView_;
    ProgressView* allowedProgressView_;
    ProgressView* exceededProgressView_;
    PBStyledView* safeInfoView_;
    ImageView* ivInfoLogo_;
    Label* lblSafeLevel_;
    NoiseInfoCellViewModel model_;
    double allowedProgressViewWidth_ = 0;
};
