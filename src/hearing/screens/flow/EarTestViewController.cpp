#include "hearing/screens/flow/EarTestViewController.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>

#include "platform/device/DeviceProfile.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "hearing/screens/flow/HTScreenLayout.h"
#include "hearing/screens/flow/HearTestNavigationController.h"
#include "hearing/screens/flow/HearTestStepBars.h"
#include "platform/audio/ToneOutput.h"
#include "platform/foundation/Localization.h"
#include "platform/views/AlertController.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/ViewTools.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"

Q_LOGGING_CATEGORY(lcEarTestScreen, "sonarium.hearing.ear")

namespace {
constexpr int kHearingButtonSide = 200;
/// On screens up to 667 points high the button leaves room for the explanation.
constexpr int kHearingButtonSideSmall = 140;
}

/// A thin rounded bar filled to the run's progress.
class HTEarTestProgressView : public QWidget {
public:
    explicit HTEarTestProgressView(QWidget* parent) : QWidget(parent) { setFixedHeight(6); }
    double progress() const { return progress_; }
    void setProgress(double progress)
    {
        progress_ = std::clamp(progress, 0.0, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double radius = height() / 2.0;
        // The control grey, so the empty track shows on the dark background too.
        painter.setBrush(PaletteColor::named(QStringLiteral("notificationButton")).resolved());
        painter.drawRoundedRect(rect(), radius, radius);
        painter.setBrush(PaletteColor::named(QStringLiteral("brandRed")).resolved());
        painter.drawRoundedRect(QRectF(0, 0, width() * progress_, height()), radius, radius);
    }

private:
    double progress_ = 0;
};

EarTestViewController::~EarTestViewController()
{
    qCDebug(lcEarTestScreen) << "Dealloc";
}

void EarTestViewController::setUserTestController(std::shared_ptr<UserTestController> controller)
{
    session_ = std::make_unique<EarTestSession>(testEar_, std::move(controller));
    connect(session_.get(), &EarTestSession::progressChanged, this, [this](float progress) {
        if (progressView_)
            progressView_->setProgress(progress);
    });
    connect(session_.get(), &EarTestSession::pausedChanged, this, &EarTestViewController::showPaused);
    connect(session_.get(), &EarTestSession::outputInterrupted, this, &EarTestViewController::showOutputInterrupted);
}

double EarTestViewController::progress() const
{
    return progressView_ ? progressView_->progress() : 0;
}

void EarTestViewController::loadView()
{
    HTBaseTitleSubtitleViewController::loadView();
    progressView_ = new HTEarTestProgressView(view());
    btnIHearIt_ = new PBStyledButton(view());
    auto* hearingButton = static_cast<PBStyledButton*>(btnIHearIt_);
    const int side = DeviceProfile::current().mainScreenBounds().height() <= 667 ? kHearingButtonSideSmall : kHearingButtonSide;
    hearingButton->setFixedSize(side, side);
    hearingButton->setRound(true);
    hearingButton->setTitleColor(PaletteColor(Qt::white));
    hearingButton->setTitleFont(AppFonts::gothamBoldFontWithSize(22));
    hearingButton->setCursor(Qt::PointingHandCursor);
    lblPaused_ = new Label(view());
    lblPaused_->setTextAlignment(Qt::AlignCenter);
    lblPaused_->setFont(AppFonts::gothamBoldFontWithSize(17));
    lblPaused_->setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
    lblPaused_->setMinimumHeight(20);  // a short screen must not squeeze it away
    // Its room stays while it is hidden, so the hearing button does not jump when the test pauses.
    QSizePolicy keepRoom = lblPaused_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lblPaused_->setSizePolicy(keepRoom);
    lblPaused_->hide();
    contentArea()->addSpacing(8);
    contentArea()->addWidget(progressView_);
    contentArea()->addSpacing(4);
    contentArea()->addWidget(lblPaused_);
    contentArea()->addStretch(1);
    contentArea()->addWidget(btnIHearIt_, 0, Qt::AlignHCenter);
    contentArea()->addStretch(1);
}

void EarTestViewController::viewDidLoad()
{
    HTBaseTitleSubtitleViewController::viewDidLoad();
    auto* bar = new HearTestTopStepBarViewController;
    embedStepBar(bar, stepNumber());
    stepBar_ = bar;
    setTitleText(Localization::localizedString(titleKey()));
    LabelText::setTextWithLineSpacing(*lblDescription(),
                                      Localization::localizedString(QStringLiteral("hearTestShortTutorialDescription")), 6);
    lblDescription()->show();
    btnIHearIt_->setTitle(Localization::localizedString(QStringLiteral("iHear")));
    lblPaused_->setText(Localization::localizedString(QStringLiteral("hearing_test.paused")));
    paintHearingButton(EarTestSession::kReleasedColor);
    // Every way of letting go (release, sliding off the button) ends the answer.
    connect(btnIHearIt_, &QAbstractButton::pressed, this, &EarTestViewController::iHearItAction);
    connect(btnIHearIt_, &QAbstractButton::released, this, &EarTestViewController::iDontHearItAction);
    makeBarButtons();
}

void EarTestViewController::viewWillAppear(bool animated)
{
    HTBaseTitleSubtitleViewController::viewWillAppear(animated);
    navigationItem().setHidesBackButton(true);
    if (NavigationController* container = navigationController())
        container->navigationBarNeedsUpdate();
}

void EarTestViewController::makeBarButtons()
{
    NavigationItem& item = navigationItem();
    // The stop button shows whatever the remote switch says: with no back button, no tab bar and
    // no close button it is the only way out of a running test short of quitting.
    auto* left = new QWidget;
    auto* row = new QHBoxLayout(left);
    row->setContentsMargins(0, 0, 0, 0);
    stopButton_ = HTScreenLayout::makeBarButton(QStringLiteral("closeLogo"));
    connect(stopButton_, &QAbstractButton::clicked, this, &EarTestViewController::forceCloseViewController);
    // Esc asks first: a stray key must not throw away minutes of answers.
    KeyboardActivation::closeOnEscape(stopButton_, [this] { askToLeave(); });
    row->addWidget(stopButton_);
    restartButton_ = HTScreenLayout::makeBarButton(QStringLiteral("restartTestLogo"));
    connect(restartButton_, &QAbstractButton::clicked, this, &EarTestViewController::restartTest);
    row->addWidget(restartButton_);
    item.setLeftBarButtonWidget(left);
    pauseButton_ = HTScreenLayout::makeBarButton(QStringLiteral("pauseLogo"));
    connect(pauseButton_, &QAbstractButton::clicked, this, [this] {
        if (session_ && session_->isPaused())
            resumeTest();
        else
            pauseTest();
    });
    // Without the switch the pause button is there from the start; with it, the play button
    // appears when the test is paused (by leaving the screen or the application, or a restart),
    // so a paused test can always go on.
    if (!RemoteFeatureFlags::getHideInTestBackButton())
        item.setRightBarButtonWidget(pauseButton_);
}

void EarTestViewController::viewDidAppear(bool animated)
{
    HTBaseTitleSubtitleViewController::viewDidAppear(animated);
    if (session_)
        session_->start();
}

void EarTestViewController::viewDidDisappear(bool animated)
{
    HTBaseTitleSubtitleViewController::viewDidDisappear(animated);
    iDontHearItAction();
    pauseTest();
}

void EarTestViewController::paintHearingButton(unsigned color)
{
    if (auto* button = qobject_cast<PBStyledButton*>(btnIHearIt_))
        button->setBackgroundColor(PaletteColor(ColorPalette::colorWithHex(color)));
}

void EarTestViewController::iHearItAction()
{
    if (session_ && session_->pressHearingButton())
        paintHearingButton(EarTestSession::kPressedColor);
}

void EarTestViewController::iDontHearItAction()
{
    paintHearingButton(EarTestSession::kReleasedColor);
    if (session_)
        session_->releaseHearingButton();
}

void EarTestViewController::pauseTest()
{
    if (session_)
        session_->pauseTest();
}

void EarTestViewController::resumeTest()
{
    if (session_)
        session_->resumeTest();
}

void EarTestViewController::restartTest()
{
    if (session_)
        session_->restartTest();
    if (progressView_)
        progressView_->setProgress(0);
}

void EarTestViewController::showPaused(bool paused)
{
    if (pauseButton_) {
        pauseButton_->setImage(
            ImageAssets::imageNamed(paused ? QStringLiteral("playLogo") : QStringLiteral("pauseLogo"), QSizeF(22, 22)));
        if (navigationItem().rightBarButtonWidget() != pauseButton_) {
            navigationItem().setRightBarButtonWidget(pauseButton_);
            if (NavigationController* container = navigationController())
                container->navigationBarNeedsUpdate();
        }
    }
    // Pausing releases the button: a press held through the pause must not look held.
    if (paused)
        paintHearingButton(EarTestSession::kReleasedColor);
    if (lblPaused_)
        lblPaused_->setVisible(paused);
    if (btnIHearIt_) {
        btnIHearIt_->setEnabled(!paused);
        ViewTools::setAlpha(btnIHearIt_, paused ? 0.4 : 1.0);
    }
}

void EarTestViewController::showOutputInterrupted(const QString& reason, EarTestSession::RunLoss loss)
{
    if (presentedViewController())
        return;
    // Only a run that played stopped and lost what was heard; a retry that could not start
    // again loses nothing more, but the run it follows was set aside.
    QString title = QStringLiteral("hearing_test.output.title");
    QString message = QStringLiteral("hearing_test.output.message");
    if (loss == EarTestSession::RunLoss::Nothing) {
        title = QStringLiteral("hearing_test.output.not_started_title");
        message = QStringLiteral("hearing_test.output.not_started_message");
    } else if (loss == EarTestSession::RunLoss::EarlierRun) {
        title = QStringLiteral("hearing_test.output.not_restarted_title");
        message = QStringLiteral("hearing_test.output.not_restarted_message");
    }
    auto* alert = new AlertController(Localization::localizedString(title),
                                      reason + QStringLiteral("\n\n") + Localization::localizedString(message),
                                      AlertController::Style::Alert);
    alert->addAction({Localization::localizedString(QStringLiteral("hearing_test.output.try_again")), AlertAction::Style::Default,
                      [this](const AlertAction&) { resumeTest(); }});
    alert->addAction({Localization::localizedString(QStringLiteral("hearing_test.output.leave")), AlertAction::Style::Cancel,
                      [this](const AlertAction&) { leaveTest(); }});
    presentViewController(alert, true);
}

void EarTestViewController::askToLeave()
{
    if (presentedViewController())
        return;
    // No tone plays unanswered while the question covers the hearing button.
    const bool wasPaused = session_ && session_->isPaused();
    pauseTest();
    auto* alert = new AlertController(Localization::localizedString(QStringLiteral("hearing_test.leave.title")),
                                      Localization::localizedString(QStringLiteral("hearing_test.leave.message")),
                                      AlertController::Style::Alert);
    // Keeping is the cancel action, so Return and a second Esc both go on with the test.
    alert->addAction({Localization::localizedString(QStringLiteral("hearing_test.leave.keep")), AlertAction::Style::Cancel,
                      [this, wasPaused](const AlertAction&) {
                          if (!wasPaused)
                              resumeTest();
                      }});
    alert->addAction({Localization::localizedString(QStringLiteral("hearing_test.leave.leave")), AlertAction::Style::Destructive,
                      [this](const AlertAction&) { leaveTest(); }});
    presentViewController(alert, true);
}

void EarTestViewController::leaveTest()
{
    if (qobject_cast<HearTestNavigationController*>(navigationController()))
        forceCloseViewController();
    else if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void EarTestViewController::forceCloseViewController()
{
    auto* container = qobject_cast<HearTestNavigationController*>(navigationController());
    if (!container)
        return;
    if (session_) {
        session_->pauseTest();  // the tone fades out while the flow goes
        session_->invalidateTimers();
    }
    container->userDidFinishTest();
}

// --- the two ears ------------------------------------------------------------------------------

QString LeftEarTestViewController::titleKey() const
{
    return testEar() == TestEar::Both ? QStringLiteral("hearing_test.testing_both_ears")
                                      : QStringLiteral("hearing_test.testing_left_ear");
}

void LeftEarTestViewController::viewWillDisappear(bool animated)
{
    EarTestViewController::viewWillDisappear(animated);
    NavigationController* container = navigationController();
    if (container && !container->viewControllers().contains(this))
        snmEventTracer::addEvent(QStringLiteral("Tap Back on left test"));
}
