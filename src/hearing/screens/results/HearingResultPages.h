#pragma once
#include "platform/views/ViewController.h"

class HearingLossReportView;
class ImageView;
class Label;
class QVBoxLayout;

/// A short page about the last stored test: a large title, a small subtitle above the page's
/// own picture, and a note at the bottom. The pages read the last result of the shared store
/// when they load; without one they keep their fixed texts. Main thread only.
class HearingResultPageViewController : public ViewController {
    Q_OBJECT
public:
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    Label* lblTitle() const { return lblTitle_; }
    Label* lblSubtitle() const { return lblSubtitle_; }
    Label* lblDescription() const { return lblDescription_; }

protected:
    explicit HearingResultPageViewController(QObject* parent = nullptr);
    void loadView() override;
    void viewDidLoad() override;
    void setupSchemeDependentUI() override;
    /// Where a page puts its picture, between the subtitle and the note.
    QVBoxLayout* contentArea() const { return content_; }
    /// Builds the page's picture into contentArea().
    virtual void loadContent(QWidget* root) = 0;

private:
    Label* lblTitle_ = nullptr;
    Label* lblSubtitle_ = nullptr;
    Label* lblDescription_ = nullptr;
    QVBoxLayout* content_ = nullptr;
};

/// The grade of the last test on the five-grade scale (scene "HearingLossLevel").
class HearingLossLevelViewController : public HearingResultPageViewController {
    Q_OBJECT
public:
    explicit HearingLossLevelViewController(QObject* parent = nullptr);
    HearingLossReportView* lossLevelReportView() const { return lossLevelReportView_; }

protected:
    void loadContent(QWidget* root) override;
    void viewDidLoad() override;

private:
    HearingLossReportView* lossLevelReportView_ = nullptr;
};

/// Which ear of the last test hears better; the other ear's picture is dimmed (scene
/// "YourBestEar").
class YourBestEarViewController : public HearingResultPageViewController {
    Q_OBJECT
public:
    explicit YourBestEarViewController(QObject* parent = nullptr);
    ImageView* ivLeftEar() const { return ivLeftEar_; }
    ImageView* ivRightEar() const { return ivRightEar_; }
    Label* lblMinorText() const { return lblMinorText_; }

protected:
    void loadContent(QWidget* root) override;
    void viewDidLoad() override;

private:
    ImageView* ivLeftEar_ = nullptr;
    ImageView* ivRightEar_ = nullptr;
    Label* lblMinorText_ = nullptr;
};

/// How hearing compares with others: a fixed picture of weak, average and good hearing (scene
/// "HearingCompareToOthers").
class HearingCompareToOthersViewController : public HearingResultPageViewController {
    Q_OBJECT
public:
    explicit HearingCompareToOthersViewController(QObject* parent = nullptr);
    Label* lblHearing() const { return lblHearing_; }
    Label* lblWeak() const { return lblWeak_; }
    Label* lblAverage() const { return lblAverage_; }
    Label* lblGood() const { return lblGood_; }

protected:
    void loadContent(QWidget* root) override;
    void viewDidLoad() override;

private:
    Label* lblHearing_ = nullptr;
    Label* lblWeak_ = nullptr;
    Label* lblAverage_ = nullptr;
    Label* lblGood_ = nullptr;
};
