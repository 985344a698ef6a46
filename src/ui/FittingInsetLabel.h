#pragma once
#include "ui/FontFitting.h"
#include "ui/Label.h"

/// A label that draws its text inside insets and, when autoAdjustFontSize is on, fits its font
/// size to its bounds (FontFitting) whenever its text or size changes. The fit measures against
/// the whole bounds; the insets only narrow the drawing rectangle.
/// ObjcFlexibleLabel and FlexibleLabel are its two flavours. Main thread only.
class FittingInsetLabel : public Label {
    Q_OBJECT
public:
    double leftInset() const { return leftInset_; }
    double rightInset() const { return rightInset_; }
    double topInset() const { return topInset_; }
    double bottomInset() const { return bottomInset_; }
    void setInsets(double left, double top, double right, double bottom);

    bool autoAdjustFontSize() const { return autoAdjustFontSize_; }
    void setAutoAdjustFontSize(bool adjust);
    double maxFontSize() const { return maxFontSize_; }
    void setMaxFontSize(double size);
    double minFontScale() const { return minFontScale_; }
    void setMinFontScale(double scale);

    void setText(const QString& text) override;
    /// Runs the fit now when autoAdjustFontSize is on.
    void adjustFontSize();

protected:
    FittingInsetLabel(FontFitting::Variant variant, double unsetLimit, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void drawTextInRect(QPainter& painter, const QRectF& rect) override;

private:
    const FontFitting::Variant variant_;
    double leftInset_ = 0;
    double rightInset_ = 0;
    double topInset_ = 0;
    double bottomInset_ = 0;
    bool autoAdjustFontSize_ = false;
    double maxFontSize_;
    double minFontScale_;
};

/// Whole-point fitting; maxFontSize below 1 means 100, minFontScale below 0.1 means 0.1.
class ObjcFlexibleLabel : public FittingInsetLabel {
    Q_OBJECT
public:
    explicit ObjcFlexibleLabel(QWidget* parent = nullptr);
};

/// Tenth-of-a-point fitting; unset (NaN) maxFontSize means 100, unset minFontScale 0.1.
class FlexibleLabel : public FittingInsetLabel {
    Q_OBJECT
public:
    explicit FlexibleLabel(QWidget* parent = nullptr);
};

/// The styled label of the hearing-test pages: an ObjcFlexibleLabel in the palette's
/// detailsText colour.
class HTStyledLabel : public ObjcFlexibleLabel {
    Q_OBJECT
public:
    explicit HTStyledLabel(QWidget* parent = nullptr);
};
