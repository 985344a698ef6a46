/*
 * Builds a history row: the date over a wrapping summary in a vertical column, plus a red remove
 * button that floats over the row's right edge. A horizontal drag shows or hides the button, and
 * its click is passed on as removeRequested. heightForResult fills a throwaway cell the same way
 * setupWithResult does, so the measured layout matches the shown one.
 */
#include "hearing/screens/results/HistoryTableViewCell.h"

#include <QBoxLayout>

#include <algorithm>

#include "services/Localised.h"
#include "hearing/screens/results/HearingResultTexts.h"
#include "platform/views/PanGestureRecognizer.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/WrappingLabel.h"

namespace {
constexpr double kHistorySwipeDistance = 40;
constexpr int kHistoryRemoveButtonWidth = 88;
constexpr int kHistorySideMargin = 20;
constexpr int kHistoryVerticalMargin = 12;
constexpr int kHistorySpacing = 4;
}  // namespace

// Adds margins, spacing, the date's natural height and the summary's wrapped height. For a
// 375-wide table the summary wraps at 335, so the height is 28 plus both label heights. A width of
// 40 or less clamps the wrap width to 1.
double HistoryTableViewCell::heightForResult(const HearingTestResultsModel& result, double width)
{
    HistoryTableViewCell cell;
    cell.setupWithResult(result);
    const int textWidth = std::max(1, int(width) - 2 * kHistorySideMargin);
    return 2 * kHistoryVerticalMargin + kHistorySpacing + cell.lblDate_->sizeHint().height() +
           cell.lblTitle_->heightForWidth(textWidth);
}

HistoryTableViewCell::HistoryTableViewCell(QWidget* parent)
    : TableViewCell(parent), lblDate_(new Label(contentView())), lblTitle_(new WrappingLabel(contentView())), btnRemove_(new Button(this))
{
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(kHistorySideMargin, kHistoryVerticalMargin, kHistorySideMargin, kHistoryVerticalMargin);
    column->setSpacing(kHistorySpacing);
    lblDate_->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 13));
    lblDate_->setTextColor(ColorPalette::settingsHeaderText());
    lblTitle_->setNumberOfLines(0);
    column->addWidget(lblDate_);
    column->addWidget(lblTitle_, 1);

    btnRemove_->setTitle(localised(QStringLiteral("hear_test.history.remove")));
    btnRemove_->setTitleColor(PaletteColor(QColor(Qt::white)));
    btnRemove_->setBackgroundColor(PaletteColor(ColorPalette::redText()));
    btnRemove_->hide();
    connect(btnRemove_, &QAbstractButton::clicked, this, &HistoryTableViewCell::removeRequested);
    auto* swipe = new PanGestureRecognizer(this);
    // Only the end of a drag counts. More than 40 points to the left shows the button, more than
    // 40 to the right hides it, and anything shorter leaves it as it was.
    connect(swipe, &GestureRecognizer::action, this, [this, swipe](GestureRecognizer*) {
        if (swipe->state() != GestureRecognizer::State::Ended)
            return;
        const double dx = swipe->translationInView(this).x();
        if (dx < -kHistorySwipeDistance)
            setRemoveButtonShown(true);
        else if (dx > kHistorySwipeDistance)
            setRemoveButtonShown(false);
    });
}

void HistoryTableViewCell::setupWithResult(const HearingTestResultsModel& result)
{
    lblDate_->setText(HearingResultTexts::testDateText(result));
    lblTitle_->setAttributedText(HearingResultTexts::summary(result));
}

void HistoryTableViewCell::setRemoveButtonShown(bool shown)
{
    // Raising keeps the button drawn over the content view's labels.
    btnRemove_->setVisible(shown);
    if (shown)
        btnRemove_->raise();
}

void HistoryTableViewCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    // Every resize keeps the button 88 wide at the right edge and as tall as the row, whether or
    // not it is visible.
    btnRemove_->setGeometry(width() - kHistoryRemoveButtonWidth, 0, kHistoryRemoveButtonWidth, height());
}
