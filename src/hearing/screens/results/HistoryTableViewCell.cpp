#include "hearing/screens/results/HistoryTableViewCell.h"

#include <QBoxLayout>

#include "app/Localised.h"
#include "hearing/screens/results/HearingResultTexts.h"
#include "platform/views/PanGestureRecognizer.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "hearing/screens/results/HTWrappingLabel.h"

namespace {
constexpr double kHistorySwipeDistance = 40;
constexpr int kHistoryRemoveButtonWidth = 88;
}  // namespace

HistoryTableViewCell::HistoryTableViewCell(QWidget* parent)
    : TableViewCell(parent), lblDate_(new Label(contentView())), lblTitle_(new HTWrappingLabel(contentView())), btnRemove_(new Button(this))
{
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(4);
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
    btnRemove_->setVisible(shown);
    if (shown)
        btnRemove_->raise();
}

void HistoryTableViewCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    btnRemove_->setGeometry(width() - kHistoryRemoveButtonWidth, 0, kHistoryRemoveButtonWidth, height());
}
