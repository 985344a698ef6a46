#pragma once
#include <QPointer>

#include <memory>

#include "hearing/HearingTestResultsModel.h"
#include "platform/views/ViewController.h"

class Button;
class HTAudiogramChartView;
class Label;
class PBStyledButton;
struct HTChartDescription;

/// Screens that show one stored result: the presenter hands it over before the screen appears.
class HTResultsReceiver {
public:
    virtual ~HTResultsReceiver() = default;
    virtual void setResults(HearingTestResult results) = 0;
};

/// The audiogram of one test (scene "HTResultAudiogram" of "HearTest"): the hearing level per
/// frequency of the left ear (blue), the right ear (red) or both, the test date, a one-line
/// summary (grade and better ear) and, until the result is in the health store, a bar button
/// that writes the audiogram there. Opens with both ears shown.
/// Main thread only.
class HTResultAudiogramViewController : public ViewController, public HTResultsReceiver {
    Q_OBJECT
public:
    static constexpr auto kRatingKey = "firstTimeAudiogramShow";

    explicit HTResultAudiogramViewController(QObject* parent = nullptr);

    void setResults(HearingTestResult results) override { results_ = std::move(results); }
    HearingTestResult results() const { return results_; }

    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    /// The ear buttons: show the left chart, the right chart or both.
    void leftTap();
    void rightTap();
    void bothTap();
    /// The bar button: asks for the health store's audiogram permission when needed, then
    /// writes the audiogram; a saved audiogram removes the button.
    void exportTap();

    HTAudiogramChartView* chartView() const { return chartView_; }
    PBStyledButton* btnLeft() const { return btnLeft_; }
    PBStyledButton* btnRight() const { return btnRight_; }
    PBStyledButton* btnBoth() const { return btnBoth_; }
    Label* lblAudiogramTitle() const { return lblAudiogramTitle_; }
    Label* lblDate() const { return lblDate_; }
    Label* lblTitle() const { return lblTitle_; }
    /// The export bar button; none once the result is exported.
    Button* exportButton() const { return exportButton_; }
    std::shared_ptr<const HTChartDescription> leftEar() const { return leftEar_; }
    std::shared_ptr<const HTChartDescription> rightEar() const { return rightEar_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupSchemeDependentUI() override;

private:
    void fillResults();
    void selectEarButton(PBStyledButton* selected);
    void showEars(PBStyledButton* selected, bool left, bool right);
    void exportAudiogram();
    void removeExportButton();
    void showAlert(const QString& title, const QString& message);

    HearingTestResult results_;
    std::shared_ptr<HTChartDescription> leftEar_;
    std::shared_ptr<HTChartDescription> rightEar_;
    HTAudiogramChartView* chartView_ = nullptr;
    PBStyledButton* btnLeft_ = nullptr;
    PBStyledButton* btnRight_ = nullptr;
    PBStyledButton* btnBoth_ = nullptr;
    Label* lblAudiogramTitle_ = nullptr;
    Label* lblDate_ = nullptr;
    Label* lblTitle_ = nullptr;
    QPointer<Button> exportButton_;
};
