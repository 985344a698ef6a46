#include "ui/ColorCatalogue.h"

#include <QHash>

namespace {

using Role = ColorCatalogue::Role;

struct CatalogueEntry {
    const char* name;
    quint32 dark;
    quint32 light;
    Role role;
};

// The colour catalogue. Dark variants are the dark scheme's colours (the same values the fixed
// palette keeps for them). Light variants are ours, chosen so that every text colour keeps
// a contrast ratio of at least 4.5:1 (WCAG 2 relative luminance) against every light background
// of this table: backgrounds stay between #EBEBF0 and white, texts are dark greys and a deeper
// red; the interface-kit tests check every pair. White in the dark column is 0xFFFFFF.
constexpr CatalogueEntry kEntries[] = {
    // Backgrounds
    {"defaultBackground", 0x202026, 0xFFFFFF, Role::Background},
    {"accentBackground", 0x17171D, 0xF2F2F6, Role::Background},
    {"accentBackgroundNew", 0x17171D, 0xEDEDF2, Role::Background},
    {"bottomBarBackground", 0x25252C, 0xF7F7FA, Role::Background},
    {"settingsHeaderBackground", 0x1D1D21, 0xF2F2F6, Role::Background},
    {"notificationViewBackground", 0x202026, 0xFFFFFF, Role::Background},
    {"notificationViewHeader", 0x2B2B33, 0xEBEBF0, Role::Background},
    {"graphTopDataContainerColor", 0x18181E, 0xF2F2F6, Role::Background},
    {"navigationTintColor", 0x1D1D21, 0xFFFFFF, Role::Background},
    {"DarkBackgroundColor", 0x17171D, 0xF2F2F6, Role::Background},
    {"DarkBlackColor", 0x111012, 0xF2F2F6, Role::Background},
    // Texts (>= 4.5:1 on every background above in the light scheme)
    {"defaultText", 0xCA3947, 0xB02A37, Role::Text},
    {"detailsText", 0xBABAC3, 0x4A4A55, Role::Text},
    {"accentText", 0xBABAC3, 0x3A3A44, Role::Text},
    {"minorText", 0xBBBBBB, 0x5E5E66, Role::Text},
    {"weightingModeMain", 0xBBBBBB, 0x33333A, Role::Text},
    {"weightingModeMinor", 0x4E4E56, 0x62626C, Role::Text},
    {"dosimeterAllowedTimeLabelColor", 0x5B5D6C, 0x55576A, Role::Text},
    {"dosimeterPercentValue", 0xFFFFFF, 0x1E1E24, Role::Text},
    {"settingsHeaderText", 0x747378, 0x5A5960, Role::Text},
    {"notificationViewMainText", 0x50515E, 0x50515E, Role::Text},
    {"notificationViewSwitcherTint", 0xFFFFFF, 0x1E1E24, Role::Text},
    {"spectrumBottomButtonsTitle", 0xD23743, 0xB3262F, Role::Text},
    {"barTint", 0x6A6A6A, 0x63636B, Role::Text},
    {"barItemSelectedColor", 0xBE313F, 0xB02A37, Role::Text},
    {"graphPlanchesColor", 0x93969A, 0x5E6166, Role::Text},
    {"brandRed", 0xE13D4B, 0xBE2D3B, Role::Text},
    {"headerTextColor", 0xFFFFFF, 0x1E1E24, Role::Text},
    {"bodyTextColor", 0xBABAC3, 0x3A3A44, Role::Text},
    {"minorTextColor", 0x6A6A73, 0x5E5E66, Role::Text},
    {"gaugesLightGray", 0xBBBBBB, 0x5E5E66, Role::Text},
    // Fills, tracks, borders and lines
    {"lightBorder", 0x202026, 0xD9D9E0, Role::Graphic},
    {"notificationButton", 0x4F505E, 0xDCDCE3, Role::Graphic},
    {"safeLevelBackgroundColor", 0xE13D4B, 0xC8303E, Role::Graphic},
    {"safeLevelBorderColor", 0xE13D4B, 0xC8303E, Role::Graphic},
    {"maxBarColor", 0xBABAC3, 0x5E5E6A, Role::Graphic},
    {"dosimeterCellTrack", 0x111012, 0xCBCBD3, Role::Graphic},  // darker than the highlighted row
    {"dosimeterProgressExceeded", 0xFFFFFF, 0x1E1E24, Role::Graphic},
    {"settingsSeparator", 0x111012, 0xDCDCE3, Role::Graphic},
    {"settingsCellSelection", 0x292830, 0xE6E6EB, Role::Graphic},
    {"notificationViewSwitcher", 0x27272E, 0xE4E4EA, Role::Graphic},
    {"notificationViewInfoButtonBackground", 0x343434, 0xE4E4EA, Role::Graphic},
    {"graphViewMainFillColor", 0xBD3541, 0xC8303E, Role::Graphic},
    {"graphViewMainStrokeColor", 0xFFFFFF, 0x1E1E24, Role::Graphic},
    {"graphViewSupportStrokeColor", 0x969699, 0x7A7A80, Role::Graphic},
    {"graphBarsColor", 0xC93642, 0xC8303E, Role::Graphic},
    {"graphButtonsSeparatorColor", 0x333339, 0xD9D9E0, Role::Graphic},
    {"graphCurrentValueContainer", 0x58282F, 0xF6DADD, Role::Graphic},
    {"graphSubAxis", 0x25252C, 0xE9E9EE, Role::Graphic},
    {"graphSeparatorColor", 0x2C2C32, 0xDCDCE3, Role::Graphic},
    {"graphHorisontalLines", 0x6A6A6A, 0xB5B5BD, Role::Graphic},
    {"graphSupportFill", 0xFFFFFF, 0x1E1E24, Role::Graphic},
    {"circleGraphTrack", 0x111012, 0xE4E4EA, Role::Graphic},
    {"spectrumMarkerColor", 0xE9F1A4, 0x6E5F00, Role::Graphic},
    {"BackgroundColor_Highlighted", 0x2B2B33, 0xE4E4EA, Role::Graphic},
};

QColor rgb(quint32 hex)
{
    return QColor::fromRgb((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
}

const QHash<QString, ColorCatalogue::Variants>& table()
{
    static const QHash<QString, ColorCatalogue::Variants> entries = [] {
        QHash<QString, ColorCatalogue::Variants> map;
        for (const auto& e : kEntries)
            map.insert(QString::fromLatin1(e.name), {rgb(e.dark), rgb(e.light), e.role});
        return map;
    }();
    return entries;
}

}  // namespace

namespace ColorCatalogue {

std::optional<Variants> variants(const QString& name)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return std::nullopt;
    return *it;
}

QStringList names()
{
    QStringList list;
    for (const auto& e : kEntries)
        list << QString::fromLatin1(e.name);
    return list;
}

}  // namespace ColorCatalogue
