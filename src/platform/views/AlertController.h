#pragma once
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

#include "platform/views/ViewController.h"

class QAbstractButton;
class QVBoxLayout;

/// One button of an alert or action sheet.
struct AlertAction {
    enum class Style { Default, Cancel, Destructive };
    QString title;
    Style style = Style::Default;
    /// Runs after the alert has been dismissed.
    std::function<void(const AlertAction&)> handler;
};

/// The platform's alert (a card in the middle, with optional text fields) and action sheet (a
/// list of actions at the bottom, the cancel action apart). An alert shows its cancel action
/// first (left of the other button, or at the top of a stack), in whatever order the actions
/// were added; buttonForAction() still counts in that order. Present it modally; it covers the
/// screen with a dimming layer and fades in. Choosing an action dismisses the alert and then
/// runs the action's handler; a click beside an action sheet chooses its cancel action. Dark
/// unless its window asks for the light look.
/// Keyboard: once shown, the focus is on the default action's button (the first text field
/// instead, where there is one); Return activates the focused button, Return in a text field
/// the default action, Esc the cancel action (escapeActionIndex()).
/// Main thread only.
class AlertController : public ViewController {
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };

    AlertController(const QString& title, const QString& message, Style style, QObject* parent = nullptr);

    Style preferredStyle() const { return style_; }
    QString message() const { return message_; }
    void addAction(const AlertAction& action);
    QList<AlertAction> actions() const { return actions_; }
    /// Makes the action at `index` the one Return answers (the preferred action).
    void setPreferredAction(int index) { preferredAction_ = index; }
    /// The action Return answers: the preferred one, else the first that is neither cancel nor
    /// destructive, else the cancel action (so a destructive choice is the default only where
    /// every action is destructive: then the first).
    int defaultActionIndex() const;
    /// The action Esc answers: the cancel action, else the only action when it is not
    /// destructive (a notice's "OK"); -1 when Esc leaves the alert open.
    int escapeActionIndex() const;
    /// Alerts only: adds a text field, set up by `configure` (placeholder, echo mode, text). The
    /// first one has the keyboard focus once the alert is on screen.
    void addTextFieldWithConfigurationHandler(const std::function<void(QLineEdit*)>& configure);
    QList<QLineEdit*> textFields() const;

    /// The button of the action at `index` (once the view is loaded).
    QAbstractButton* buttonForAction(int index) const;

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);
    /// The first action of `style`, or -1.
    int firstActionOf(AlertAction::Style style) const;
    QWidget* buildCard(const QList<int>& actionIndexes, bool withTexts);
    void layoutCards();

    Style style_;
    QString message_;
    QList<AlertAction> actions_;
    QList<std::function<void(QLineEdit*)>> textFieldSetups_;
    QList<QPointer<QLineEdit>> textFields_;
    QList<QAbstractButton*> buttons_;
    QWidget* card_ = nullptr;
    QWidget* cancelCard_ = nullptr;
    int preferredAction_ = -1;
    bool chosen_ = false;
};
