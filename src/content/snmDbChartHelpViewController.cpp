#include "content/snmDbChartHelpViewController.h"

#include <QVBoxLayout>

#include "platform/foundation/Localization.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

snmDbChartHelpViewController::snmDbChartHelpViewController(QObject* parent) : ViewController(parent) {}

void snmDbChartHelpViewController::setHelpUrlState(int state)
{
    helpUrlState_ = state;
    if (isViewLoaded())
        showPage();
}

QString snmDbChartHelpViewController::helpUrl() const
{
    switch (helpUrlState_) {
    case 1: return Localization::localizedString(QStringLiteral("dosimeterInfoURL"));
    case 2: return Localization::localizedString(QStringLiteral("noise_criterion.help.url"));
    case 3: return Localization::localizedString(QStringLiteral("noise_criterion.spectrum.help.url"));
    default: return Localization::localizedString(QStringLiteral("dbchartpage"));
    }
}

void snmDbChartHelpViewController::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(24, 80, 24, 48);
    auto* title = new Label(root);
    title->setFont(AppFonts::gothamMediumFontWithSize(20));
    title->setTextColor(ColorPalette::defaultText());
    title->setText(Localization::localizedString(QStringLiteral("HELP")));
    lblAddress_ = new Label(root);
    lblAddress_->setNumberOfLines(0);
    lblAddress_->setFont(AppFonts::gothamBookFontWithSize(15));
    lblAddress_->setTextColor(ColorPalette::detailsText());
    auto* close = new Button(root);
    close->setTitle(Localization::localizedString(QStringLiteral("help.close")));
    close->setTitleColor(ColorPalette::defaultText());
    close->setMinimumHeight(44);
    connect(close, &QAbstractButton::clicked, this, [this] { dismissViewControllerAnimated(true); });
    layout->addWidget(title);
    layout->addWidget(lblAddress_);
    layout->addStretch(1);
    layout->addWidget(close);
    setView(root);
    showPage();
}

void snmDbChartHelpViewController::showPage()
{
    lblAddress_->setText(helpUrl());
}
