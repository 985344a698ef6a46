#pragma once
#include "platform/views/ViewController.h"

class Label;

/// A help page, shown full screen with a close button: state 1 the dosimeter page
/// ("dosimeterInfoURL"), 2 the noise-criterion page ("noise_criterion.help.url"), 3 the
/// analyser's noise-criterion page ("noise_criterion.spectrum.help.url"), any other the decibel
/// chart ("dbchartpage"). The pages are web pages that the help feature downloads and shows;
/// until it exists the screen names the page and its address.
/// Main thread only.
class snmDbChartHelpViewController : public ViewController {
    Q_OBJECT
public:
    explicit snmDbChartHelpViewController(QObject* parent = nullptr);

    int helpUrlState() const { return helpUrlState_; }
    void setHelpUrlState(int state);
    /// The address of the page the state chooses.
    QString helpUrl() const;

protected:
    void loadView() override;

private:
    void showPage();

    int helpUrlState_ = 0;
    Label* lblAddress_ = nullptr;
};
