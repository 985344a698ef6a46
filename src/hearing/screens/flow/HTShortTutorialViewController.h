#pragma once
#include "hearing/screens/flow/HTHeadphoneSteps.h"

class ImageView;

/// The short tutorial (step 4): how to answer the tones; its start button, on once the screen
/// is shown, starts the test proper with the chosen headphones. Without headphones (type 5) it
/// shows no picture and explains the both-ears test first. Main thread only.
class HTShortTutorialViewController : public HTHeadphoneStepViewController {
    Q_OBJECT
public:
    using HTHeadphoneStepViewController::HTHeadphoneStepViewController;

    int stepNumber() const override { return 4; }
    ImageView* ivLogo() { return view() ? ivLogo_ : nullptr; }

    /// Starts the test proper: the first ear screen is pushed onto this screen's container.
    /// Only while this screen is the container's top screen, so a double click starts one test.
    /// A test of one ear at a time does not start on a one-channel output: an alert says why.
    void startTest();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    ImageView* ivLogo_ = nullptr;
};
