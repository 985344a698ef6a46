#pragma once
#include "hearing/HearingTestResultsModel.h"
#include "platform/views/TableViewCell.h"

class Button;
class Label;

/// One row of the testing history (reuse identifier "historyCell"): the test date and the
/// summary of its grade and better ear. Dragging the row to the left reveals its remove button.
/// Main thread only.
class HistoryTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "historyCell";
    /// The row's height for `result` in a table `width` points wide: the date and the whole
    /// summary, however many lines it takes.
    static double heightForResult(const HearingTestResultsModel& result, double width);

    explicit HistoryTableViewCell(QWidget* parent = nullptr);

    void setupWithResult(const HearingTestResultsModel& result);
    Label* lblDate() const { return lblDate_; }
    Label* lblTitle() const { return lblTitle_; }
    Button* btnRemove() const { return btnRemove_; }
    void setRemoveButtonShown(bool shown);

signals:
    void removeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Label* lblDate_;
    Label* lblTitle_;
    Button* btnRemove_;
};
