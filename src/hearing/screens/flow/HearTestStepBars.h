#pragma once
#include <QList>
#include <QString>

#include "hearing/screens/flow/HTBaseViewControllers.h"

class PBStyledImageView;
class View;

/// What the two step bars share: circles with an icon joined by bridges. A circle is "done"
/// (brand-red fill, icon in 0xF0C3C8), "current" (brand-red border) or waiting (grey border);
/// a bridge turns brand red once the step before it is done. The step may be set before the
/// view loads; it is painted when the view loads. Main thread only.
class HTStepBarViewController : public ViewController, public HearTestStepBarProtocol {
    Q_OBJECT
public:
    static constexpr unsigned kDoneIconTint = 0xF0C3C8;
    static constexpr unsigned kWaitingIconTint = 0x72727E;

    int currentStep() const { return currentStep_; }
    void setStep(int step) override;

    /// Circle `i` (from 1) and bridge `i` (from 1, between circles i and i + 1).
    PBStyledImageView* ivStep(int i);
    View* vBridge(int i);
    /// The icon circle `i` shows (its base name or the "_fill" variant); loads the view.
    QString iconName(int i)
    {
        view();
        return iconNames_.value(i - 1);
    }
    bool isCircleDone(int i)
    {
        view();
        return done_.value(i - 1);
    }

protected:
    explicit HTStepBarViewController(QStringList icons, QObject* parent = nullptr);
    void loadView() override;
    void viewDidLoad() override;
    /// Paints currentStep() when it is a step of this bar.
    virtual void paint() = 0;

    /// Resets every circle and bridge to waiting, then the painters below set the step's look.
    void resetLook();
    void markDone(int circle);
    void markCurrent(int circle);
    void markBridge(int bridge);
    void showFilledIcon(int circle);

private:
    void applyIcon(int circle);

    const QStringList baseIcons_;
    QStringList iconNames_;
    QList<bool> done_;
    QList<PBStyledImageView*> circles_;
    QList<View*> bridges_;
    int currentStep_ = 0;
};

/// The preparation bar: quiet place, headphones, volume, tutorial (steps 1 to 4).
class BeforeTestTopProgressBarViewController : public HTStepBarViewController {
    Q_OBJECT
public:
    explicit BeforeTestTopProgressBarViewController(QObject* parent = nullptr);

protected:
    void paint() override;
};

/// The ear bar: left ear and right ear. Steps: 0 both ears at once, 1 left ear under test,
/// 2 left ear done, 3 right ear under test, 4 both done.
class HearTestTopStepBarViewController : public HTStepBarViewController {
    Q_OBJECT
public:
    explicit HearTestTopStepBarViewController(QObject* parent = nullptr);

protected:
    void paint() override;
};
