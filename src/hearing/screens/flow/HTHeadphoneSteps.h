#pragma once
#include <memory>

#include "hearing/HTHeadphonesDescription.h"
#include "hearing/screens/flow/HTBaseViewControllers.h"

class ImageView;
class PBStyledTextField;
class QTimer;

/// A screen that is handed the headphones chosen so far and hands them on.
class HTHeadphonesDescriptionHolder {
public:
    virtual ~HTHeadphonesDescriptionHolder() = default;
    virtual std::shared_ptr<HTHeadphonesDescription> headphonesDescription() const = 0;
    virtual void setHeadphonesDescription(std::shared_ptr<HTHeadphonesDescription> description) = 0;
};

/// A preparation screen of the headphone steps: it follows a segue with a new headphones
/// description for the next screen (each choice makes a new one, so going back and choosing
/// again replaces it). The headphone screens are step 2 of the bar and go on by "goNext"; the
/// volume and tutorial screens answer their own. Main thread only.
class HTHeadphoneStepViewController : public HTTopStepBarViewController, public HTHeadphonesDescriptionHolder {
    Q_OBJECT
public:
    static constexpr auto kGoNextSegue = "goNext";
    using HTTopStepBarViewController::HTTopStepBarViewController;

    int stepNumber() const override { return 2; }

    std::shared_ptr<HTHeadphonesDescription> headphonesDescription() const override { return description_; }
    void setHeadphonesDescription(std::shared_ptr<HTHeadphonesDescription> description) override
    {
        description_ = std::move(description);
    }

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    /// Follows `segue`, handing the next screen a new description of `headphoneType`.
    void performSegueWithHeadphones(const char* segue, qint32 headphoneType);
    /// Follows `segue`, handing the next screen this screen's own description.
    void performSegueWithOwnHeadphones(const char* segue);

private:
    std::shared_ptr<HTHeadphonesDescription> description_;
    std::shared_ptr<HTHeadphonesDescription> outgoing_;
};

/// Connect the headphones (step 2): continue only while headphones (wired, headset or
/// Bluetooth) are the output, checked every 2 s; without them the test without headphones
/// ("noHeadphonesTest", both ears through the speaker) when the remote switch offers it.
/// Showing it switches the audio session to playback (profiles ignored).
class HTConnectEarphonesViewController : public HTHeadphoneStepViewController {
    Q_OBJECT
public:
    static constexpr auto kNoHeadphonesSegue = "noHeadphonesTest";
    static constexpr int kRouteCheckIntervalMs = 2000;

    using HTHeadphoneStepViewController::HTHeadphoneStepViewController;

    /// True when the output route (or else an input) is headphones, a headset or Bluetooth.
    static bool headphonesConnected();

    void testWithoutHeadphones();
    /// Reads the route on the next main-queue turn and enables the buttons to match.
    void audioSessionRouteChanged();
    /// The container of the test-without-headphones button.
    QWidget* btnOption2Container() { return view() ? option2Container_ : nullptr; }
    ImageView* ivDevice() { return view() ? ivDevice_ : nullptr; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void applyRoute(bool connected);

    QTimer* timer_ = nullptr;
    QWidget* option2Container_ = nullptr;
    ImageView* ivDevice_ = nullptr;
};

/// Which headphones (step 2): in-ear (to the in-ear kind) or on-ear (type 1, to the volume).
class HTChooseHeadphonesTypeViewController : public HTHeadphoneStepViewController {
    Q_OBJECT
public:
    static constexpr auto kInEarSegue = "inEarHeadphones";
    static constexpr auto kOnEarSegue = "onEarPeadphones";
    using HTHeadphoneStepViewController::HTHeadphoneStepViewController;

protected:
    void viewDidLoad() override;
};

/// The in-ear kind (step 2): Apple (to the Apple models) or other (type 0, to the name).
class HTChooseInEarTypeViewController : public HTHeadphoneStepViewController {
    Q_OBJECT
public:
    static constexpr auto kOtherSegue = "otherHeadphones";
    using HTHeadphoneStepViewController::HTHeadphoneStepViewController;

protected:
    void viewDidLoad() override;
};

/// The Apple model (step 2): AirPods Pro (4), AirPods (3) or EarPods (2), to the volume.
class HTChooseAppleHeadphonesViewController : public HTHeadphoneStepViewController {
    Q_OBJECT
public:
    using HTHeadphoneStepViewController::HTHeadphoneStepViewController;

protected:
    void viewDidLoad() override;
};

/// The name of other in-ear headphones (step 2): the typed name (possibly empty) goes into the
/// description's otherName, then to the volume.
class HTSetOtherHeadphonesViewController : public HTHeadphoneStepViewController {
    Q_OBJECT
public:
    using HTHeadphoneStepViewController::HTHeadphoneStepViewController;

    PBStyledTextField* tfHeadphonesName() { return view() ? tfHeadphonesName_ : nullptr; }
    void goNextAction();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    PBStyledTextField* tfHeadphonesName_ = nullptr;
};
