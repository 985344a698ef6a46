#pragma once
#include <QPointer>
#include <QString>

class Label;
class QWidget;
class ViewController;

/// The hint drawn on a screen while the system's notification-permission prompt is up: a text
/// explaining why notifications help and/or a bouncing arrow with "Choose it" pointing at the
/// prompt's button. The remote configuration picks the variant
/// (notificationRequestOverlayType): 1 arrow and label, 2 text, 3 both, other values nothing;
/// it is reported as the user property "pushRequestType".
///
/// The arrow's label sits below the screen's middle by a distance that depends on the device
/// and the localisation (see offsetForLocale); localisations outside that table get no arrow.
/// The arrow bounces between 11 and 16.2 points in its container until closeView().
/// Main thread only.
class PushNotificationPopupOverlay {
public:
    /// No arrow for this device and localisation.
    static constexpr int kNoArrow = std::numeric_limits<int>::max();

    explicit PushNotificationPopupOverlay(ViewController* parentViewController);
    ~PushNotificationPopupOverlay();

    /// Records the variant and adds its views.
    void showOverlay();
    /// Adds the text (replacing an earlier one).
    void addNotificationText();
    /// Adds the arrow and its label (replacing earlier ones), when there is an offset.
    void addChooseIt();
    /// The arrow label's offset below the screen's middle for this device and localisation.
    int needAddLabel() const;
    /// iPad 100; "fr" 147; "en", "sp", "es_MX", "hi", "jp", "ko", "pt", "tr", "vi" 132;
    /// "zh-CN", "zhtw" 112; anything else kNoArrow.
    static int offsetForLocale(bool iPad, const QString& locale);
    /// Removes the text, the label and the arrow; the bounce stops.
    void closeView();

    Label* lblDescription() const { return lblDescription_; }
    Label* lblChooseIt() const { return lblChooseIt_; }
    QWidget* chooseItContainer() const { return chooseItContainer_; }
    /// The arrow inside the container, or none.
    QWidget* arrow() const;

private:
    void jumpAnimationForView(QWidget* arrow);

    QPointer<ViewController> parentVC_;
    QPointer<Label> lblChooseIt_;
    QPointer<QWidget> chooseItContainer_;
    QPointer<Label> lblDescription_;
};
