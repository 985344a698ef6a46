#pragma once
#include <QPointer>

#include <memory>

#include "hearing/EarTestSession.h"
#include "hearing/HearingTestFlowSteps.h"
#include "hearing/screens/flow/HTBaseViewControllers.h"

class Button;
class Label;
class HTEarTestProgressView;

/// An ear-test screen of the test proper: the ear step bar, the title of the ear under test, how
/// to answer, the progress of the run and the hearing button. It runs one EarTestSession: the
/// tone plays while the screen is shown, holding the button takes samples twice a second, and
/// when the test time is over the samples go to the test flow, which moves on. The bar buttons
/// stop the test without a result, restart the run and pause or resume it (when the remote
/// switch hides going back, the play button appears only once the test is paused). Esc asks
/// whether to leave: keeping the test is the default answer; leaving is the stop button's.
/// Leaving the screen or the application pauses it; while paused the screen says so and the
/// hearing button is dimmed. When the tone output fails or changes, an alert says why and offers
/// to start the ear again or to leave the test; when no tone of the run played, it says the
/// tone cannot start rather than that it stopped. Main thread only.
class EarTestViewController : public HTBaseTitleSubtitleViewController,
                              public EarTestStep,
                              public HTViewControllerWithTopStepBarProtocol {
    Q_OBJECT
public:
    using HTBaseTitleSubtitleViewController::HTBaseTitleSubtitleViewController;
    ~EarTestViewController() override;

    // EarTestStep: the ear first, then the flow (which makes the session).
    void setTestEar(TestEar ear) override { testEar_ = ear; }
    void setUserTestController(std::shared_ptr<UserTestController> controller) override;
    TestEar testEar() const { return testEar_; }

    // HTViewControllerWithTopStepBarProtocol
    int stepNumber() const override { return 0; }
    QWidget* vStepBarContainer() const override { return stepBarHolder(); }
    ViewController* stepViewController() const override { return stepBar_; }

    EarTestSession* session() const { return session_.get(); }
    Button* btnIHearIt() { return view() ? btnIHearIt_ : nullptr; }
    /// The progress shown, 0 to 1.
    double progress() const;
    /// The bar buttons: stop, restart, and pause or play.
    Button* restartButton() const { return restartButton_; }
    Button* pauseButton() const { return pauseButton_; }
    Button* stopButton() const { return stopButton_; }
    /// "Paused", shown while the test is paused.
    Label* pausedLabel() const { return lblPaused_; }

    void iHearItAction();
    void iDontHearItAction();
    void pauseTest();
    void resumeTest();
    void restartTest();
    /// Leaves the flow without a result.
    void forceCloseViewController();
    /// Esc: pauses and asks whether to leave the test; keeping it (the default) goes on where it
    /// was, leaving is leaveTest().
    void askToLeave();
    /// The alert's way out: leaves the hearing-test container (or goes back out of another
    /// container) without a result.
    void leaveTest();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    /// The title of the ear under test.
    virtual QString titleKey() const = 0;

private:
    void makeBarButtons();
    void paintHearingButton(unsigned color);
    void showPaused(bool paused);
    void showOutputInterrupted(const QString& reason, EarTestSession::RunLoss loss);

    TestEar testEar_ = TestEar::Left;
    std::unique_ptr<EarTestSession> session_;
    QPointer<ViewController> stepBar_;
    Button* btnIHearIt_ = nullptr;
    Label* lblPaused_ = nullptr;
    HTEarTestProgressView* progressView_ = nullptr;
    QPointer<Button> restartButton_;
    QPointer<Button> pauseButton_;
    QPointer<Button> stopButton_;
};

/// The first ear screen (scene "LeftEarTestVC"): the left ear, or both ears at once without
/// headphones.
class LeftEarTestViewController : public EarTestViewController {
    Q_OBJECT
public:
    using EarTestViewController::EarTestViewController;
    int stepNumber() const override { return testEar() == TestEar::Both ? 0 : 1; }

protected:
    QString titleKey() const override;
    void viewWillDisappear(bool animated) override;
};

/// The right-ear screen (scene "RightEarTestVC").
class RightEarTestViewController : public EarTestViewController {
    Q_OBJECT
public:
    using EarTestViewController::EarTestViewController;
    int stepNumber() const override { return 3; }

protected:
    QString titleKey() const override { return QStringLiteral("hearing_test.testing_right_ear"); }
};
