#pragma once
#include "platform/views/ViewController.h"

class Label;
class PBStyledButton;
class QVBoxLayout;

/// The look of the steps after the tones: a holder for the ear step bar (hidden until a bar is
/// put in), a title label that carries the title and its description, an optional second text,
/// the step's own parts, and buttons at the bottom: btnOption1 the filled main action,
/// btnOption2 and btnOption3 outlined choices (all hidden until a step titles them). Portrait
/// only; follows the colour scheme.
/// Main thread only.
class HTAfterTestStepViewController : public ViewController {
    Q_OBJECT
public:
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }
    int preferredStatusBarStyle() const override;

    Label* lblTitle() { return view() ? lblTitle_ : nullptr; }
    Label* lblDescription() { return view() ? lblDescription_ : nullptr; }
    PBStyledButton* btnOption1() { return view() ? btnOption1_ : nullptr; }
    PBStyledButton* btnOption2() { return view() ? btnOption2_ : nullptr; }
    PBStyledButton* btnOption3() { return view() ? btnOption3_ : nullptr; }
    /// Where an embedded step bar goes; none before the view loads.
    QWidget* stepBarHolder() const { return stepBarHolder_; }

    /// The title label shows `title` and, below it, `description` (either may be empty).
    void setTitleText(const QString& title, const QString& description = {});

protected:
    explicit HTAfterTestStepViewController(QObject* parent = nullptr);
    void loadView() override;
    void viewDidLoad() override;
    void setupSchemeDependentUI() override;
    QVBoxLayout* contentArea() const { return content_; }
    QVBoxLayout* buttonArea() const { return buttons_; }
    /// Shows `button` titled with the localised `key`.
    static void showOption(PBStyledButton* button, const QString& key);
    /// A quiet button below the others: grey 0x72727E title on the accent fill, titled `key`.
    PBStyledButton* addSkipButton(const QString& key);

private:
    QWidget* stepBarHolder_ = nullptr;
    Label* lblTitle_ = nullptr;
    Label* lblDescription_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
    PBStyledButton* btnOption1_ = nullptr;
    PBStyledButton* btnOption2_ = nullptr;
    PBStyledButton* btnOption3_ = nullptr;
};
