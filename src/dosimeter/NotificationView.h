#pragma once
#include <QList>

#include <functional>

#include "dosimeter/DosimeterViewModels.h"
#include "ui/View.h"

class AlertSwitch;
class ImageView;
class Label;
class PBStyledButton;
class PBStyledView;
class TextField;

/// The noise-alert editor: a panel over the dosimeter screen with the waiting time (hours and
/// minutes), the alert level in dB, the alert switch and the start-over switch (with its help
/// button), and Reset, Cancel and Save. It keeps no settings: every change goes out through its
/// four callbacks, and setupWithModel() fills it. A note under the switches says when the alert
/// counts (only while the application is not active: minimised, hidden or the session locked,
/// not while its window is merely behind others) and that the alert switch also turns on
/// measuring in the background.
///
/// Fields: 0 hours, 1 minutes, 2 level. Actions: 0 save, 1 reset, 2 cancel. Cancel hides the
/// panel itself; Save leaves hiding to the owner (only valid settings close it).
/// A field with a value keeps its unit beside it ("h", "m", "db"; the empty field's placeholder
/// carries it), and the screen behind the panel is dimmed, so the panel reads as one sheet in
/// either scheme.
/// Desktop stand-in: the return key ends editing a field (there is no keyboard toolbar); while
/// the panel is shown Tab stays among its controls and Esc cancels it.
/// Main thread only.
class NotificationView : public View {
    Q_OBJECT
public:
    using ActionBlock = std::function<void(int action)>;
    using ValueChangedBlock = std::function<void(int field, const QString& text)>;
    using SwitchBlock = std::function<void(bool on)>;

    explicit NotificationView(QWidget* parent = nullptr);

    void setOnActionBlock(ActionBlock block) { onAction_ = std::move(block); }
    void setOnValueChangedBlock(ValueChangedBlock block) { onValueChanged_ = std::move(block); }
    void setOnActivationBlock(SwitchBlock block) { onActivation_ = std::move(block); }
    void setOnStartOverBlock(SwitchBlock block) { onStartOver_ = std::move(block); }

    /// Each field shows its value when above 0 and is emptied (showing its placeholder)
    /// otherwise; the switches show the model's states.
    void setupWithModel(const NotificationViewModel& model);
    /// Shows `value` in `field` without reporting it as the user's change.
    void setFieldValue(int field, qint64 value);
    /// Applies the scheme's colours; runs on every show and hide too.
    void setupColors();
    void setVisible(bool visible) override;

    TextField* hoursTextField() const { return fields_[0]; }
    TextField* minutesTextField() const { return fields_[1]; }
    TextField* noiseTextField() const { return fields_[2]; }
    AlertSwitch* activationSwitch() const { return activationSwitch_; }
    AlertSwitch* switchStartOver() const { return switchStartOver_; }
    PBStyledButton* resetButton() const { return resetButton_; }
    PBStyledButton* saveButton() const { return saveButton_; }
    PBStyledButton* cancelButton() const { return cancelButton_; }
    PBStyledButton* btnStartOverHelp() const { return btnStartOverHelp_; }
    PBStyledView* mainContainer() const { return mainContainer_; }
    Label* titleLabel() const { return titleLabel_; }
    /// When the alert counts and what its switch turns on.
    Label* countingNoteLabel() const { return lblCountingNote_; }
    /// The unit shown beside `field` while it holds a value.
    Label* unitLabel(int field) const { return unitLabels_.value(field); }
    /// Laid over the screen behind the panel.
    static QColor dimmingColor() { return QColor(0, 0, 0, 150); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupLocalization();
    void layoutSubviews();
    void fieldTextEdited(int field, const QString& text);
    void updateUnit(int field);
    void activationChanged(bool on);
    void startOverChanged(bool on);

    PBStyledView* mainContainer_;
    PBStyledView* vHeaderContainer_;
    ImageView* ivNotification_;
    Label* titleLabel_;
    QList<TextField*> fields_;
    QList<View*> vUnderscrolls_;
    QList<Label*> unitLabels_;
    Label* levelPrefix_;
    View* vFirstSwitcherContainer_;
    Label* activationLabel_;
    AlertSwitch* activationSwitch_;
    View* vLastSwitcherContainer_;
    Label* lblStartOver_;
    PBStyledButton* btnStartOverHelp_;
    AlertSwitch* switchStartOver_;
    Label* lblCountingNote_;
    PBStyledButton* resetButton_;
    PBStyledButton* cancelButton_;
    PBStyledButton* saveButton_;

    ActionBlock onAction_;
    ValueChangedBlock onValueChanged_;
    SwitchBlock onActivation_;
    SwitchBlock onStartOver_;
};
