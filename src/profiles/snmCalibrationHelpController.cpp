/*
 * Builds the calibration help page in code: a dark header with a centred "HELP" title and a
 * right-aligned close button, above a frameless text browser that shows the localised help text.
 * loadView creates the widgets, setupSchemeDependentUI colours the text, and viewDidLayoutSubviews
 * places everything by hand. Closing dismisses the modal presentation, animated.
 */
#include "profiles/snmCalibrationHelpController.h"

#include <QTextBrowser>

#include "platform/views/KeyboardActivation.h"
#include "services/Localised.h"
#include "services/snmEventTracer.h"
#include "ui/ColorPalette.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {
constexpr int kHeaderHeight = 60;
}

snmCalibrationHelpController::snmCalibrationHelpController(QObject* parent) : ViewController(parent) {}

void snmCalibrationHelpController::loadView()
{
    auto* root = new QWidget;
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    tvHelp_ = new QTextBrowser(root);
    tvHelp_->setFrameShape(QFrame::NoFrame);
    // With link opening off, a click on a link does not navigate the browser away from the help
    // text.
    tvHelp_->setOpenLinks(false);
    tvHelp_->setPlainText(localised(QStringLiteral("calibrationHelp")));
    tvHelp_->setFont(AppFonts::namedFont(QStringLiteral("Gotham-Book"), 14));
    // Called here because tvHelp_ now exists; the guard in setupSchemeDependentUI makes any
    // earlier call do nothing.
    setupSchemeDependentUI();
    calibHelpHeaderView_ = new QWidget(root);
    RefreshColorScheme::setBackgroundColor(calibHelpHeaderView_, PaletteColor::named(QStringLiteral("DarkBackgroundColor")));
    // The title is a child of root, not of the header, and is positioned over the header by
    // geometry alone.
    lblCalibHelp_ = new Label(root);
    lblCalibHelp_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 17));
    lblCalibHelp_->setTextColor(QColor::fromRgbF(0.921f, 0.223f, 0.29f));
    lblCalibHelp_->setTextAlignment(Qt::AlignCenter);
    lblCalibHelp_->setText(localised(QStringLiteral("HELP")));
    btnClose_ = new Button(calibHelpHeaderView_);
    btnClose_->setTitle(localised(QStringLiteral("Close")));
    // Light grey on the dark header; the light scheme's header needs the darker details text.
    btnClose_->setTitleColor(ColorPalette::detailsText());
    btnClose_->setContentHorizontalAlignment(Qt::AlignRight);
    btnClose_->setCursor(Qt::PointingHandCursor);
    connect(btnClose_, &QAbstractButton::clicked, this, &snmCalibrationHelpController::closeView);
    KeyboardActivation::closeOnEscape(btnClose_);
    setView(root);
}

void snmCalibrationHelpController::setupSchemeDependentUI()
{
    if (!tvHelp_)
        return;
    // #BCBCC4 on the dark scheme; the light scheme's text colour keeps it readable on white.
    const QColor text = ColorPalette::detailsText().resolved();
    // The colour is resolved once and written into the style sheet as a fixed value, so the text
    // only follows a scheme change when this method runs again.
    tvHelp_->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; color: %1; padding: 12px; }")
                               .arg(text.name()));
}

void snmCalibrationHelpController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    snmEventTracer::addEvent(QStringLiteral("Calibration_View"));
}

void snmCalibrationHelpController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    const int w = view()->width();
    const int h = view()->height();
    const int half = w / 2;
    // The browser fills everything below the 60 pt header; the height is clamped at 0 so a view
    // shorter than the header does not get a negative height.
    tvHelp_->setGeometry(0, kHeaderHeight, w, std::max(0, h - kHeaderHeight));
    calibHelpHeaderView_->setGeometry(0, 0, w, kHeaderHeight);
    lblCalibHelp_->setGeometry(0, 28, w, 32);
    // The button covers the right half minus a 14 pt margin, and its title is right-aligned within
    // it. Example: w = 375 gives half = 187, so the button spans x 187 with width 173.
    btnClose_->setGeometry(half, 23, std::max(0, half - 14), 40);
    // Keeps the title above its sibling widgets, the header included, which share the same root.
    lblCalibHelp_->raise();
}

void snmCalibrationHelpController::closeView()
{
    dismissViewControllerAnimated(true);
}
