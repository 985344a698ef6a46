#pragma once
#include "shell/InputProfileScreens.h"
#include "ui/Button.h"

class InputLogoView;

/// A small rounded button naming, in capitals, the input whose profile is applied, with a
/// microphone picture to the right of the name. Hidden until the first
/// "InputProfilesService.CurrentProfileChanged" and following every later one by itself.
/// The analyser screen places it, gives it its background colour and handles its clicks.
/// Main thread only.
class CurrentInputTypePlankView : public Button, public CurrentInputPlank {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 4;
    static constexpr double kOpacity = 0.7;

    explicit CurrentInputTypePlankView(QWidget* parent = nullptr);
    ~CurrentInputTypePlankView() override;

    /// Shows the plank; a notification carrying a profile under "newProfile" names its input.
    void updateProfileTitle(const QVariantMap& userInfo);

    QSize sizeHint() const override;

    QWidget* plankView() override { return this; }
    QString title() const override { return Button::title(); }

protected:
    void paintBackground(QPainter& painter) override;
    void layoutTitle() override;

private:
    InputLogoView* logo_;
};
