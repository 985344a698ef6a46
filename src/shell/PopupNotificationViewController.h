#pragma once
#include <memory>

#include "services/AppNotificationHandler.h"
#include "platform/views/ViewController.h"

class ImageView;
class Label;
class PBStyledButton;
class QBoxLayout;

/// The in-app notification card (storyboard "HearTest", scene "PopupNotification"): an
/// optional logo, a title, a text, a close button and an optional action button, on a dimmed
/// screen. The close button dismisses it; the action button dismisses it and runs the handler's
/// action at once. Only the first click counts: a card runs its action at most once, and a
/// click while it still fades in dismisses it as soon as it has arrived. Register the scene at
/// start-up (registerScene).
/// Main thread only.
class PopupNotificationViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr auto kStoryboardName = "HearTest";
    static constexpr auto kSceneIdentifier = "PopupNotification";

    static void registerScene();
    /// Builds the card from its scene, gives it `handler` and presents it, animated, over the
    /// screen in front. Nothing happens (logged) when the scene is missing.
    static void showNotificationWithHandler(std::shared_ptr<AppNotificationHandler> handler);

    explicit PopupNotificationViewController(QObject* parent = nullptr);

    std::shared_ptr<AppNotificationHandler> notificationHandler() const { return handler_; }
    /// Keeps `handler` and, once the card's view exists, fills the card from it.
    void setNotificationHandler(std::shared_ptr<AppNotificationHandler> handler);

    QWidget* vLogoContainer() const { return vLogoContainer_; }
    ImageView* ivNotificationLogo() const { return ivNotificationLogo_; }
    Label* lblNotificationTitle() const { return lblNotificationTitle_; }
    Label* lblNotificationText() const { return lblNotificationText_; }
    PBStyledButton* btnCancel() const { return btnCancel_; }
    PBStyledButton* btnAction() const { return btnAction_; }
    /// The button row: horizontal (axis 0) or vertical (1).
    QBoxLayout* svButtons() const { return svButtons_; }

    void closeButtonAction();
    void buttonAction();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

private:
    /// Starts the card's departure; false when a button was already chosen.
    bool leave();

    std::shared_ptr<AppNotificationHandler> handler_;
    QWidget* card_ = nullptr;
    QWidget* vLogoContainer_ = nullptr;
    ImageView* ivNotificationLogo_ = nullptr;
    Label* lblNotificationTitle_ = nullptr;
    Label* lblNotificationText_ = nullptr;
    PBStyledButton* btnCancel_ = nullptr;
    PBStyledButton* btnAction_ = nullptr;
    QBoxLayout* svButtons_ = nullptr;
    bool chosen_ = false;
    bool dismissWhenPresented_ = false;
};
