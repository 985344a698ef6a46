#pragma once
#include <QRectF>

#include "dosimeter/DosimeterViewModels.h"
#include "ui/View.h"

/// One dosimeter bar: a thin rounded line across the view, in the model's progress colour, that
/// can end in a marker standing `indicatorRightSpacing` points in from the view's end.
/// Type 0: the line alone. Type 1: a round marker, half the view's height across. Type 2: a
/// 1-point line marker as high as the view, followed by a 5-point gap in the spacing colour
/// (black when none is given) that cuts the line.
/// Colours are palette tokens, so a scheme change only repaints it. Main thread only.
class ProgressView : public View {
    Q_OBJECT
public:
    static constexpr double kSpacingWidth = 5;

    explicit ProgressView(QWidget* parent = nullptr);

    void setupWithModel(const ProgressViewModel& model);
    const ProgressViewModel& model() const { return model_; }

    /// Where the line is drawn: a quarter of the view's height (at least 2 points), centred.
    QRectF barRect() const;
    /// Where the marker is drawn; empty for type 0.
    QRectF indicatorRect() const;
    /// Where the gap after a line marker is drawn; empty unless type 2.
    QRectF spacingRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressViewModel model_;
};
