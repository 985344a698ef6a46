#pragma once
#include "shell/InputProfileScreens.h"
#include "ui/Button.h"

class InputLogoView;

/// A small rounded button naming, in capitals, the input whose profile is applied, with a
/// microphone picture to the right of the name. Hidden until the first
/// "InputProfilesService.CurrentProfileChanged" and following every later one by itself.
/// The analyser screen places it, gives it its background colour and handles its clicks, and
/// keeps it out of modes that have no room for it (setSuppressed()).
/// Main thread only.
class CurrentInputTypePlankView : public Button, public CurrentInputPlank {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 4;
    static constexpr double kOpacity = 0.7;

    explicit CurrentInputTypePlankView(QWidget* parent = nullptr);
    ~CurrentInputTypePlankView() override;

    /// A notification carrying a profile under "newProfile" names its input and shows the plank
    /// (unless suppressed); one without a profile (none in force any more) hides it.
    void updateProfileTitle(const QVariantMap& userInfo);

    /// While suppressed the plank stays hidden, even when a profile is applied meanwhile; lifting
    /// it shows the plank again once it names an input.
    void setSuppressed(bool suppressed) override;
    bool isSuppressed() const { return suppressed_; }

    QSize sizeHint() const override;

    QWidget* plankView() override { return this; }

protected:
    void paintBackground(QPainter& painter) override;
    void layoutTitle() override;

private:
    InputLogoView* logo_;
    bool suppressed_ = false;
};
