/*
 * Lays out a profile row by hand: a 24 pt logo at the left margin, the title after it, and a 64 pt
 * edit button at the right edge. Layout is redone on each resize and whenever the button is shown
 * or hidden. The cell learns of the latter through an event filter on the button, so the title can
 * take the button's room. Button clicks are passed to the delegate, and nothing happens when there
 * is none.
 */
#include "profiles/InputProfileTableViewCell.h"

#include <QEvent>

#include "services/Localised.h"
#include "platform/views/ViewTools.h"
#include "profiles/InputLogoView.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/Button.h"

namespace {
constexpr int kCellLogoSide = 24;
constexpr int kCellMargin = 16;
constexpr int kEditWidth = 64;
}  // namespace

InputProfileTableViewCell::InputProfileTableViewCell(QWidget* parent)
    : TableViewCell(parent),
      lblTitle_(new Label(contentView())),
      btnEdit_(new Button(contentView())),
      ivLogo_(new InputLogoView(contentView()))
{
    // Must equal the identifier the data source dequeues with, or it would never get this class
    // back.
    setReuseIdentifier(reuseIdentifier);
    lblTitle_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 15));
    lblTitle_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblTitle_->setAdjustsFontSizeToFitWidth(true);
    lblTitle_->setMinimumScaleFactor(0.7);
    btnEdit_->setTitle(localised(QStringLiteral("microphone_setup.edit")));
    btnEdit_->setTitleFont(AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), 13));
    btnEdit_->setTitleColor(PaletteColor::named(QStringLiteral("brandRed")));
    btnEdit_->setCursor(Qt::PointingHandCursor);
    connect(btnEdit_, &QAbstractButton::clicked, this, &InputProfileTableViewCell::editProfileAction);
    // Lets the cell see the button's show and hide events, so the title is relaid out whenever the
    // button's visibility changes.
    btnEdit_->installEventFilter(this);
}

void InputProfileTableViewCell::setCellEnabled(bool enabled)
{
    cellEnabled_ = enabled;
    // Changing visibility here also triggers layoutContent through the event filter.
    btnEdit_->setVisible(enabled);
    ViewTools::setAlpha(lblTitle_, enabled ? 1.0 : 0.5);
}

void InputProfileTableViewCell::editProfileAction()
{
    if (delegate_)
        delegate_->editProfileRequested(this);
}

void InputProfileTableViewCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    layoutContent();
}

bool InputProfileTableViewCell::eventFilter(QObject* watched, QEvent* event)
{
    // ShowToParent and HideToParent arrive when the button's own visibility is changed, which is
    // when the title's room changes.
    if (watched == btnEdit_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        layoutContent();
    return TableViewCell::eventFilter(watched, event);
}

void InputProfileTableViewCell::layoutContent()
{
    const int h = contentView()->height();
    ivLogo_->setGeometry(kCellMargin, (h - kCellLogoSide) / 2, kCellLogoSide, kCellLogoSide);
    const int titleLeft = kCellMargin + kCellLogoSide + 12;
    // Example: width 320 puts the button at x 240. The title then spans 52 to 232 (width 180), or
    // 52 to 304 (width 252) while the button is hidden.
    btnEdit_->setGeometry(width() - kCellMargin - kEditWidth, 0, kEditWidth, h);
    const int titleRight = btnEdit_->isHidden() ? width() - kCellMargin : btnEdit_->x() - 8;
    // Clamped to 0, so a very narrow cell gets an empty title instead of a negative width.
    lblTitle_->setGeometry(titleLeft, 0, std::max(0, titleRight - titleLeft), h);
}
