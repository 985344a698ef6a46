#pragma once
#include <QList>
#include <QString>

#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"

class Label;

/// One row of a settings choice list: a title, and the whole number it stands for, stored under
/// the list's key when the row is chosen. The chosen row shows a red check mark.
/// Main thread only.
class SettingsChoiceCell : public TableViewCell {
    Q_OBJECT
public:
    SettingsChoiceCell(QString storeKey, const QString& reuseIdentifier, QWidget* parent = nullptr);

    /// Keeps `value`, styles the row ("GothamPro" 14, detailsText) and answers whether the list's
    /// key holds a number equal to it (false when the key holds nothing).
    bool setupCellwithTitle(const QString& title, int value);
    int cellSpeed() const { return cellSpeed_; }
    bool isChecked() const { return checked_; }
    /// Shows or clears the check mark; `showsSelectionBackground` also tints a checked row.
    void setChecked(bool checked);
    void setShowsSelectionBackground(bool shows) { showsSelectionBackground_ = shows; }

    Label* textLabel() const { return textLabel_; }
    Label* detailTextLabel() const { return detailTextLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const QString storeKey_;
    Label* textLabel_;
    Label* detailTextLabel_;
    QWidget* separator_;
    int cellSpeed_ = 0;
    bool checked_ = false;
    bool showsSelectionBackground_ = false;
};

/// A single-choice list of whole numbers stored under one user-defaults key (milliseconds of the
/// response time, minutes of the auto-save interval): two sections under 55-point headers, 43-point
/// rows, the row of the stored value checked. Only a tap stores: it writes the row's value,
/// synchronises the store, moves the check mark and calls didChooseValue(). Opening the list
/// writes nothing.
/// Main thread only.
class SettingsChoiceListViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    struct Choice {
        QString title;
        int value = 0;
    };
    static constexpr int kRowHeight = 43;
    static constexpr int kHeaderHeight = 55;

    TableView* tableView() const;
    QString storeKey() const { return storeKey_; }
    /// The cell of the row titled `title`, when the list has one.
    SettingsChoiceCell* cellTitled(const QString& title) const;

    int preferredStatusBarStyle() const override;
    void setupSchemeDependentUI() override;

    // TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    /// `firstSection` and `secondSection` are the choices; an empty `note` leaves the first
    /// section to choices, otherwise the first section is that note alone.
    SettingsChoiceListViewController(QString titleKey, QString screenEvent, QString storeKey, QList<Choice> firstSection,
                                     QList<Choice> secondSection, QString note, QObject* parent);
    /// A new cell of the list's kind.
    virtual SettingsChoiceCell* makeCell() const = 0;
    /// After a tap has stored `value`.
    virtual void didChooseValue(int value) { Q_UNUSED(value) }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    const QList<Choice>* choicesOf(int section) const;
    bool isNoteSection(int section) const { return section == 0 && !note_.isEmpty(); }

    const QString titleKey_;
    const QString screenEvent_;
    const QString storeKey_;
    const QList<Choice> firstSection_;
    const QList<Choice> secondSection_;
    const QString note_;
    int laidOutWidth_ = -1;
};
