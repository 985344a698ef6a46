#pragma once
#include "platform/views/ViewController.h"

class Button;
class Label;
class WebView;

/// A help topic, shown full screen: a header with the title "HELP" and a close button over the
/// downloaded page (HelpPageLoader), fetched each time the screen appears. Topics
/// (`helpUrlState`): 1 the dosimeter ("dosimeterInfoURL"), 2 the noise criterion on the main
/// screen ("noise_criterion.help.url"), 3 the analyser's noise criterion
/// ("noise_criterion.spectrum.help.url"), any other the decibel chart ("dbchartpage").
/// Main thread only.
class snmDbChartHelpViewController : public ViewController {
    Q_OBJECT
public:
    explicit snmDbChartHelpViewController(QObject* parent = nullptr);

    qint64 helpUrlState() const { return helpUrlState_; }
    void setHelpUrlState(qint64 state);
    /// The localisation key of the topic's address.
    QString urlKeyForState() const;
    /// The topic's address (the one set with setPageAddress(), else the key's localised text).
    QString urlForState() const;
    void setPageAddress(const QString& address) { pageAddress_ = address; }
    /// The topic's analytics name ("Not Set" outside 1 to 3).
    QString analyticsNameForState() const;
    /// Reports "DB_Chart_help" and dismisses the screen.
    void closeView();

    WebView* webView() const { return webView_; }
    QWidget* headerView() const { return header_; }
    Label* titleLabel() const { return lblTitle_; }
    int preferredStatusBarStyle() const override { return 1; }

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void setupSchemeDependentUI() override;

private:
    qint64 helpUrlState_ = 0;
    QWidget* header_ = nullptr;
    Label* lblTitle_ = nullptr;
    Button* btnClose_ = nullptr;
    WebView* webView_ = nullptr;
    QString pageAddress_;
};
