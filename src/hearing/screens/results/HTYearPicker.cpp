/*
 * A single-selection list of years that keeps its current row scrolled to the middle after each
 * row change, resize and mouse release. It is restyled from the colour scheme on construction, on
 * each setYears and on a scheme refresh. setYears replaces both the rows and years_, which
 * selectedYear reads back by row, and then selects initialRow. A mouse press sets mouseHeld_, so
 * row changes made while the button is down leave the scroll alone until the release.
 */
#include "hearing/screens/results/HTYearPicker.h"

#include "ui/ColorPalette.h"
#include "ui/Fonts.h"

namespace {
constexpr int kYearPickerRowHeight = 40;
}  // namespace

HTYearPicker::HTYearPicker(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 22));
    // The lambda ignores the new row index because centring reads currentItem(). While the button
    // is held it does nothing, and mouseReleaseEvent does the centring instead.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!mouseHeld_)
            centreCurrentRow();
    });
    applyLook();
}

QVector<int> HTYearPicker::yearsUpTo(int currentYear)
{
    QVector<int> years;
    for (int year = kFirstYear; year <= currentYear; ++year)
        years.append(year);
    return years;
}

int HTYearPicker::initialRow(int yearCount)
{
    if (yearCount <= 0)
        return -1;
    // For example, 167 years give row 148, which is 18 rows before the last one (166). 10 years
    // give row 9, the last one. 19 years give row 0.
    return yearCount < 19 ? yearCount - 1 : yearCount - 19;
}

void HTYearPicker::setYears(const QVector<int>& years)
{
    // years_ matches the rows one to one, so selectedYear can map a row back to its year.
    years_ = years;
    clear();
    for (int year : years) {
        auto* row = new QListWidgetItem(QStringLiteral("%1").arg(year), this);
        row->setTextAlignment(Qt::AlignCenter);
        // A width of 0 in the hint leaves the width to the view; only the row height is fixed.
        row->setSizeHint(QSize(0, kYearPickerRowHeight));
    }
    applyLook();
    // An empty list gives -1, so no row is current and selectedYear returns 0.
    setCurrentRow(initialRow(int(years.size())));
}

int HTYearPicker::selectedYear() const
{
    const int row = currentRow();
    // The range check also covers -1, meaning no current row.
    return row >= 0 && row < years_.size() ? years_[row] : 0;
}

void HTYearPicker::applyLook()
{
    // The rows show the years in the scheme's value colour; the chosen one on the accent band.
    const QString text = ColorPalette::hexString(ColorPalette::dosimeterPercentValue().resolved());
    const QString band = ColorPalette::hexString(ColorPalette::accentBackgroundNew().resolved());
    setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: %1; outline: 0; }"
                                 "QListWidget::item { color: %1; border: none; }"
                                 "QListWidget::item:selected { background: %2; color: %1; border-radius: 6px; }")
                      .arg(text, band));
}

void HTYearPicker::centreCurrentRow()
{
    if (currentItem())
        scrollToItem(currentItem(), QAbstractItemView::PositionAtCenter);
}

void HTYearPicker::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so the viewport already has its new size when the row is
    // centred.
    QListWidget::resizeEvent(event);
    centreCurrentRow();
}

void HTYearPicker::mousePressEvent(QMouseEvent* event)
{
    // The flag is set before the base handler, which may change the current row and fire the
    // lambda.
    mouseHeld_ = true;
    QListWidget::mousePressEvent(event);
}

void HTYearPicker::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    // The flag is cleared only after the base handler has applied any selection, and then the row
    // is centred once.
    mouseHeld_ = false;
    centreCurrentRow();
}
