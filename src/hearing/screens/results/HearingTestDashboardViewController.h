#pragma once
#include <QPointer>

#include "hearing/HearingTestResultsModel.h"
#include "shell/FeatureScreens.h"
#include "hearing/screens/flow/HTBaseViewControllers.h"

class Button;
class HTCircleLoaderView;
class HearingLossReportView;
class ImageView;
class Label;
class PBStyledButton;
class QScrollArea;
class QVBoxLayout;

/// The hearing-test tab once a test is stored (scene "HearingTestDashboard" of "HearTest", the
/// root of the storyboard's initial navigation stack): the share of hearing kept by each ear on
/// a ring, the grade of the latest test, the better ear, the comparison with others, the date
/// of the latest test (opening its audiogram), the way into the history and a new test. It
/// refreshes on load, on every appearance and when a test it started ends.
/// Main thread only.
class HearingTestDashboardViewController : public HTBaseViewController, public HearingTestFlowDelegate, public HearingTestDashboardScreen {
    Q_OBJECT
public:
    static constexpr auto kNewTestFlowScene = "NewTestFlow";
    static constexpr auto kHistorySegue = "testingHistory";
    static constexpr auto kHearingLevelSegue = "hearingLevelPage";
    static constexpr auto kBestEarSegue = "bestEarPage";
    static constexpr auto kCompareToOthersSegue = "compareToOthersPage";

    explicit HearingTestDashboardViewController(QObject* parent = nullptr);

    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    /// The height of the hosting screen's top area, given to the ring's item.
    void setTopItemHeight(double height) override;
    double topItemHeight() const { return topItemHeight_; }

    /// Reads the latest result again and fills the screen (the empty state without one).
    void updateData() override;
    /// Presents the scene "NewTestFlow" with this screen as its delegate; nothing when the scene
    /// cannot be made.
    void startNewTestAction();
    void userDidFinishHearingTest() override;

    HearingTestResult lastHearingResult() const { return lastHearingResult_; }
    Label* lblLeftEarResults() const { return lblLeftEarResults_; }
    Label* lblRightEarResults() const { return lblRightEarResults_; }
    /// Under the ring: what the two percentages are.
    Label* lblCapacityExplanation() const { return lblCapacityExplanation_; }
    Label* lblHearingLossLevel() const { return lblHearingLossLevel_; }
    Label* lblBestEarResult() const { return lblBestEarResult_; }
    Label* lblHistory() const { return lblHistory_; }
    Button* btnLatestTestDate() const { return btnLatestTestDate_; }
    PBStyledButton* btnStartNewTest() const { return btnStartNewTest_; }
    ImageView* ivLeftEar() const { return ivLeftEar_; }
    ImageView* ivRightEar() const { return ivRightEar_; }
    HearingLossReportView* lossLevelReportView() const { return lossLevelReportView_; }
    HTCircleLoaderView* circleLoader() const { return circleLoader_; }
    QWidget* vHistoryContainer() const { return vHistoryContainer_; }
    QWidget* vHearingLevelContainer() const { return vHearingLevelContainer_; }
    QWidget* vBestEarContainer() const { return vBestEarContainer_; }
    QWidget* vHearCompareContainer() const { return vHearCompareContainer_; }

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setupSchemeDependentUI() override;
    void viewDidLayoutSubviews() override;

private:
    void layoutRing();
    /// The state without a result: no loss, both ears alike and whole.
    void resetUserData();
    void updateTotalResultsWithLeft(double left, double rightEarResults);
    QWidget* makeSection(QVBoxLayout* column, const QString& segue, Label** header);

    HearingTestResult lastHearingResult_;
    double topItemHeight_ = 0;
    QScrollArea* scrollView_ = nullptr;
    QWidget* vToItemContainer_ = nullptr;
    QWidget* vHearingLevelContainer_ = nullptr;
    QWidget* vBestEarContainer_ = nullptr;
    QWidget* vHearCompareContainer_ = nullptr;
    QWidget* vHistoryContainer_ = nullptr;
    Label* lblLeftEarResults_ = nullptr;
    Label* lblRightEarResults_ = nullptr;
    Label* lblCapacityExplanation_ = nullptr;
    Label* lblHistory_ = nullptr;
    Label* lblHearingLevel_ = nullptr;
    Label* lblComparedToOthers_ = nullptr;
    Label* lblHearingLossLevel_ = nullptr;
    Label* lblBestEar_ = nullptr;
    Label* lblBestEarResult_ = nullptr;
    Button* btnLatestTestDate_ = nullptr;
    PBStyledButton* btnStartNewTest_ = nullptr;
    ImageView* ivRightEar_ = nullptr;
    ImageView* ivLeftEar_ = nullptr;
    HearingLossReportView* lossLevelReportView_ = nullptr;
    HTCircleLoaderView* circleLoader_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};
