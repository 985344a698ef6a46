#pragma once
#include <QListWidget>
#include <QVector>

#include "ui/RefreshColorScheme.h"

/// The year-of-birth list: every year from 1860 to the current one, one per row, the chosen
/// row kept in the middle. A row chosen with the mouse moves to the middle only once the button
/// is released: moved under a held button, the list would hand the press (and any jitter of the
/// pointer) to the row that slid under it, so the highlighted and the stored year would part.
/// Main thread only.
class HTYearPicker : public QListWidget, public SchemeColoredView {
    Q_OBJECT
public:
    static constexpr int kFirstYear = 1860;

    explicit HTYearPicker(QWidget* parent = nullptr);

    /// Every year from 1860 up to and including `currentYear`.
    static QVector<int> yearsUpTo(int currentYear);
    /// The row opened with: the year 18 before the last (count - 19); the last row when there
    /// are fewer than 19; none (-1) for no years.
    static int initialRow(int yearCount);

    /// Shows `years` and selects initialRow().
    void setYears(const QVector<int>& years);
    QVector<int> years() const { return years_; }
    /// The chosen year; 0 when none is chosen.
    int selectedYear() const;
    void refreshColorScheme() override { applyLook(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyLook();
    void centreCurrentRow();
    QVector<int> years_;
    bool mouseHeld_ = false;
};
