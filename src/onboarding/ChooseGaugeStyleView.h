#pragma once
#include <QWidget>

#include "ui/LayoutConstraint.h"
#include "ui/LayoutPassView.h"

class Button;
class ImageView;
class Label;

/// One option of the gauge chooser: a rounded card with a preview of the gauge (drawn at a main
/// screen's size and scaled down), its name and a checkbox. A click anywhere on the card
/// selects it.
/// Main thread only.
class GaugeOptionCard : public QWidget {
    Q_OBJECT
public:
    GaugeOptionCard(QWidget* preview, QWidget* parent = nullptr);

    /// Side of the checkbox image, points.
    static constexpr int kCheckboxSize = 24;

    QWidget* preview;
    Label* lblName;
    ImageView* ivSelected;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

/// The scene of the gauge chooser: the title, three option cards (default circle, divided
/// round, arrowed), the change-later note and the continue button, laid out from
/// lcTitleTopInset (top to the title) and lcBottomInset (continue button to the bottom).
/// Main thread only.
class ChooseGaugeStyleView : public LayoutPassView<QWidget> {
    Q_OBJECT
public:
    explicit ChooseGaugeStyleView(QWidget* parent = nullptr);

    GaugeOptionCard* vFirstContainer;
    GaugeOptionCard* vSecondContainer;
    GaugeOptionCard* vThirdContainer;
    Label* lblTitle;
    Label* lblChangeLater;
    Button* btnContinue;

    LayoutConstraint lcTitleTopInset{this, 54};
    LayoutConstraint lcBottomInset{this, 40};

private:
    void layoutSubviews() override;
};
