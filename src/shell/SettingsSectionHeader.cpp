/*
 * Builds the bands that head the settings lists' sections, and the version footer, from one View
 * subclass. That subclass places its title and separator lines again in resizeEvent. make and
 * makeVersionFooter choose the kind, set the background and give the first size; later resizes by
 * the table move the parts to fit.
 */
#include "shell/SettingsSectionHeader.h"

#include <algorithm>

#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"
#include "ui/View.h"

namespace {

QWidget* separatorLine(QWidget* parent)
{
    auto* separator = new View(parent);
    RefreshColorScheme::setBackgroundColor(separator, ColorPalette::settingsSeparator());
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

/// A header band that places its title and lines again whenever the table gives it another
/// width (a turn, a window made wider), so the lines always reach the edge.
class SettingsHeaderBand : public View {
public:
    enum class Kind { Section, VersionFooter };

    SettingsHeaderBand(Kind kind, const QString& title) : kind_(kind)
    {
        // A section with an empty title gets no label, while the footer always gets one, even for
        // empty text.
        if (!title.isEmpty() || kind == Kind::VersionFooter)
            title_ = headerTitleLabel(this, title);
        if (title_ && kind == Kind::VersionFooter)
            title_->setTextAlignment(Qt::AlignCenter);
        topLine_ = separatorLine(this);
        // Only sections get a bottom line; the footer has a top line alone.
        if (kind == Kind::Section)
            bottomLine_ = separatorLine(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        View::resizeEvent(event);
        const int w = width();
        const int h = height();
        // Lines span the full width on the first and last pixel rows. Height 55 puts the bottom
        // line at y 54 and a section title at y 35, 18 high and 15 in from each side.
        topLine_->setGeometry(0, 0, w, 1);
        if (bottomLine_)
            bottomLine_->setGeometry(0, h - 1, w, 1);
        if (!title_)
            return;
        if (kind_ == Kind::VersionFooter)
            title_->setGeometry(0, 2, w, 18);
        else
            title_->setGeometry(15, h - 20, std::max(0, w - 30), 18);
    }

private:
    const Kind kind_;
    Label* title_ = nullptr;
    QWidget* topLine_ = nullptr;
    QWidget* bottomLine_ = nullptr;
};

}  // namespace

QWidget* SettingsSectionHeader::make(const QString& title, int width, int height)
{
    auto* header = new SettingsHeaderBand(SettingsHeaderBand::Kind::Section, title);
    RefreshColorScheme::setBackgroundColor(header, ColorPalette::settingsHeaderBackground());
    header->resize(width, height);
    return header;
}

QWidget* SettingsSectionHeader::makeVersionFooter(const QString& text, int width, int height)
{
    auto* footer = new SettingsHeaderBand(SettingsHeaderBand::Kind::VersionFooter, text);
    RefreshColorScheme::setBackgroundColor(footer, ColorPalette::defaultBackground());
    footer->resize(width, height);
    return footer;
}
