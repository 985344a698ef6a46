#pragma once
#include "ui/Button.h"

/// A left-aligned button with a two-line title: a small first line over a large second line, and
/// optional 1-point separators along its top and left edges. Title sizes and the left inset grow
/// with the screen width. Main thread only.
class UIButtonWithTwoLabels : public Button {
    Q_OBJECT
public:
    explicit UIButtonWithTwoLabels(QWidget* parent = nullptr);

    /// "<title1>\n<title2>": the first line in HelveticaNeue-Medium 8 (8.5 on screens wider than
    /// 480 points) and spectrumBottomButtonsTitle, the rest 13 (14.5) in dosimeterPercentValue
    /// with line spacing -10.
    void setTitle1(const QString& title1, const QString& title2);

    void setupTopBorder();
    void setupLeftBorder();
    bool needTopBorder() const { return needTopBorder_; }
    bool needLeftBorder() const { return needLeftBorder_; }
    QWidget* topBorder() const { return topBorder_; }
    QWidget* leftBorder() const { return leftBorder_; }

    /// Title left inset: 10 on screens at most 480 points wide, 15 up to 568, else 20.
    static double titleLeftInset(double screenWidth);

protected:
    void layoutTitle() override;

private:
    QWidget* makeSeparator();

    bool needTopBorder_ = false;
    bool needLeftBorder_ = false;
    QWidget* topBorder_ = nullptr;
    QWidget* leftBorder_ = nullptr;
};
