#include "shell/SettingsSectionHeader.h"

#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"
#include "ui/View.h"

namespace {

QWidget* separatorLine(QWidget* parent, int y, int width)
{
    auto* separator = new View(parent);
    RefreshColorScheme::setBackgroundColor(separator, ColorPalette::settingsSeparator());
    separator->setGeometry(0, y, width, 1);
    return separator;
}

Label* headerTitleLabel(QWidget* parent, const QString& text)
{
    auto* label = new Label(parent);
    label->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 12));
    label->setTextColor(ColorPalette::settingsHeaderText());
    label->setNumberOfLines(1);
    label->setText(text);
    return label;
}

}  // namespace

QWidget* SettingsSectionHeader::make(const QString& title, int width, int height)
{
    auto* header = new View;
    RefreshColorScheme::setBackgroundColor(header, ColorPalette::settingsHeaderBackground());
    header->resize(width, height);
    if (!title.isEmpty())
        headerTitleLabel(header, title)->setGeometry(15, height - 20, std::max(0, width - 30), 18);
    separatorLine(header, 0, width);
    separatorLine(header, height - 1, width);
    return header;
}

QWidget* SettingsSectionHeader::makeVersionFooter(const QString& text, int width, int height)
{
    auto* footer = new View;
    RefreshColorScheme::setBackgroundColor(footer, ColorPalette::defaultBackground());
    footer->resize(width, height);
    Label* label = headerTitleLabel(footer, text);
    label->setTextAlignment(Qt::AlignCenter);
    label->setGeometry(0, 2, width, 18);
    separatorLine(footer, 0, width);
    return footer;
}
