/*
 * Converts colours between 0xRRGGBB integers, "#RRGGBB" strings and QColor, and provides the
 * application's named colours. The string readers parse through hexValueFromString() and then
 * build the colour with colorWithHex(), while hexString() goes the other way. Fixed colours are
 * QColor references made once per process. Scheme-dependent colours are PaletteColor tokens whose
 * name is the getter's own name turned into a string, so renaming such a getter changes the
 * catalogue entry it looks up.
 */
#include "ui/ColorPalette.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>

// This overload is fully opaque, with alpha 1.
QColor ColorPalette::colorWithHex(quint32 hex)
{
    return colorWithHex(hex, 1.0f);
}

// Only the low 24 bits are read, 8 bits per channel from red down to blue. For example, 0xBE313F
// gives red 190/255, green 49/255 and blue 63/255. Any higher bits are ignored.
QColor ColorPalette::colorWithHex(quint32 hex, float alpha)
{
    const float red = float((hex >> 16) & 0xFF) / 255.0f;
    const float green = float((hex >> 8) & 0xFF) / 255.0f;
    const float blue = float(hex & 0xFF) / 255.0f;
    return QColor::fromRgbF(red, green, blue, alpha);
}

quint32 ColorPalette::hexValueFromString(const QString& hexString)
{
    // The first character is the '#' by convention; skipping it must not step past the end of
    // an empty string, and characters outside ASCII cannot be hex digits anyway.
    const QByteArray text = hexString.toLatin1();
    // A string shorter than two characters has no digit after the leading character, and gives 0,
    // which is black.
    if (text.size() < 2)
        return 0;
    // strtol reads base-16 digits from the second character and stops at the first character that
    // is not a hex digit. For example, "#1E1E24" gives 0x1E1E24 and "#12zz" gives 0x12. With no
    // digits at all, it answers 0.
    const long value = std::strtol(text.constData() + 1, nullptr, 16);
    // The conversion keeps the low 32 bits of the parsed value, and colorWithHex() then reads only
    // the low 24 of those.
    return quint32(static_cast<unsigned long>(value));
}

QColor ColorPalette::colorWithHexStringNew(const QString& hexString)
{
    // Always opaque. The alpha overload below takes its alpha from the caller.
    return colorWithHex(hexValueFromString(hexString));
}

QColor ColorPalette::colorWithHexString(const QString& hexString, float alpha)
{
    return colorWithHex(hexValueFromString(hexString), alpha);
}

QString ColorPalette::hexString(const QColor& color)
{
    // Converting to RGB first makes redF(), greenF() and blueF() meaningful for colours held in
    // other specs such as HSV. Alpha never appears in the output.
    const QColor rgb = color.toRgb();
    const auto channel = [](float component) {
        // Each component is scaled to 0 to 255 and rounded to the nearest integer. For example,
        // 0.5 becomes 127.5, which rounds to 128 and is written as 80.
        return int(std::lround(float(double(component) * 255.0)));
    };
    // Each channel is padded to two hex digits and upper-cased. For example, RGB (10, 255, 0)
    // becomes "#0AFF00".
    return QStringLiteral("#%1%2%3")
        .arg(channel(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Each fixed colour is made on first use and kept for the process (a function-local static,
// so creation is thread-safe and every call answers the same object).
#define SONARIUM_FIXED_COLOR(getter, makeColor) \
    const QColor& ColorPalette::getter()        \
    {                                           \
        static const QColor color = makeColor;  \
        return color;                           \
    }

// These use the opaque colorWithHex() overload. Some values match dark variants in the colour
// catalogue; for example, 0x202026 is the dark defaultBackground. A fixed colour does not follow
// the current scheme.
SONARIUM_FIXED_COLOR(blackBackground, colorWithHex(0x202026))
SONARIUM_FIXED_COLOR(color4f505e, colorWithHex(0x4F505E))
SONARIUM_FIXED_COLOR(darkAccentBackground, colorWithHex(0x17171D))
SONARIUM_FIXED_COLOR(whiteBackground, QColor(Qt::white))
SONARIUM_FIXED_COLOR(redAccent, colorWithHex(0xBE313F))
SONARIUM_FIXED_COLOR(color5B5D6C, colorWithHex(0x5B5D6C))
SONARIUM_FIXED_COLOR(redText, colorWithHex(0xCA3947))
SONARIUM_FIXED_COLOR(bbbbbbColor, colorWithHex(0xBBBBBB))
SONARIUM_FIXED_COLOR(colorE13D4B, colorWithHex(0xE13D4B))
SONARIUM_FIXED_COLOR(darkBarItemsColor, colorWithHex(0x6A6A6A))
SONARIUM_FIXED_COLOR(c0ccd8Color, colorWithHex(0xC0CCD8))
SONARIUM_FIXED_COLOR(grayText, colorWithHex(0x838B9D))
SONARIUM_FIXED_COLOR(mediumGrayText, colorWithHex(0x93969A))
SONARIUM_FIXED_COLOR(lightGrayText, colorWithHex(0xBABAC3))
SONARIUM_FIXED_COLOR(darkGrayText, colorWithHex(0x232C39))
SONARIUM_FIXED_COLOR(navigationTint, colorWithHex(0xFAFAFA))
SONARIUM_FIXED_COLOR(lightestGrayText, colorWithHex(0xF8F8F8))
SONARIUM_FIXED_COLOR(darkGrayBorder, colorWithHex(0xE9E9EB))
SONARIUM_FIXED_COLOR(color4e4e56, colorWithHex(0x4E4E56))
SONARIUM_FIXED_COLOR(darkBarBackgroundColor, colorWithHex(0x25252C))
SONARIUM_FIXED_COLOR(color111012, colorWithHex(0x111012))
SONARIUM_FIXED_COLOR(lightBarBackgroundColor, colorWithHex(0x798493))
SONARIUM_FIXED_COLOR(color1d1d21, colorWithHex(0x1D1D21))
SONARIUM_FIXED_COLOR(color747378, colorWithHex(0x747378))
SONARIUM_FIXED_COLOR(color292830, colorWithHex(0x292830))
SONARIUM_FIXED_COLOR(color27272e, colorWithHex(0x27272E))
SONARIUM_FIXED_COLOR(color2b2b33, colorWithHex(0x2B2B33))
SONARIUM_FIXED_COLOR(colorbec1c5, colorWithHex(0xBEC1C5))
SONARIUM_FIXED_COLOR(color343434, colorWithHex(0x343434))
SONARIUM_FIXED_COLOR(color50515e, colorWithHex(0x50515E))
SONARIUM_FIXED_COLOR(colore8e9ec, colorWithHex(0xE8E8EC))
SONARIUM_FIXED_COLOR(colorbd3541, colorWithHex(0xBD3541))
SONARIUM_FIXED_COLOR(colorf4f7fe, colorWithHex(0xF4F7FE))
SONARIUM_FIXED_COLOR(color5789d0, colorWithHex(0x5789D0))
SONARIUM_FIXED_COLOR(color969699, colorWithHex(0x969699))
SONARIUM_FIXED_COLOR(colord23743, colorWithHex(0xD23743))
SONARIUM_FIXED_COLOR(colore790a2, colorWithHex(0xE790A2))
SONARIUM_FIXED_COLOR(colorbad1f3, colorWithHex(0xBAD1F3))
SONARIUM_FIXED_COLOR(colorc93642, colorWithHex(0xC93642))
SONARIUM_FIXED_COLOR(colore9f1a4, colorWithHex(0xE9F1A4))
SONARIUM_FIXED_COLOR(color333339, colorWithHex(0x333339))
SONARIUM_FIXED_COLOR(color18181E, colorWithHex(0x18181E))
SONARIUM_FIXED_COLOR(color58282f, colorWithHex(0x58282F))
SONARIUM_FIXED_COLOR(coloradc5e8, colorWithHex(0xADC5E8))
SONARIUM_FIXED_COLOR(color2c2c32, colorWithHex(0x2C2C32))
SONARIUM_FIXED_COLOR(color9ca6af, colorWithHex(0x9CA6AF))
SONARIUM_FIXED_COLOR(color6f9ad7, colorWithHex(0x6F9AD7))
#undef SONARIUM_FIXED_COLOR

// Scheme-dependent colours are looked up by name on every call, so each answer follows the
// scheme that is current when it is resolved.
#define SONARIUM_CATALOGUE_COLOR(getter) \
    PaletteColor ColorPalette::getter() { return PaletteColor::named(QStringLiteral(#getter)); }

SONARIUM_CATALOGUE_COLOR(defaultBackground)
SONARIUM_CATALOGUE_COLOR(defaultText)
SONARIUM_CATALOGUE_COLOR(detailsText)
SONARIUM_CATALOGUE_COLOR(accentText)
SONARIUM_CATALOGUE_COLOR(accentBackground)
SONARIUM_CATALOGUE_COLOR(accentBackgroundNew)
SONARIUM_CATALOGUE_COLOR(lightBorder)
SONARIUM_CATALOGUE_COLOR(barTint)
SONARIUM_CATALOGUE_COLOR(minorText)
SONARIUM_CATALOGUE_COLOR(bottomBarBackground)
SONARIUM_CATALOGUE_COLOR(weightingModeMain)
SONARIUM_CATALOGUE_COLOR(weightingModeMinor)
SONARIUM_CATALOGUE_COLOR(notificationButton)
SONARIUM_CATALOGUE_COLOR(dosimeterAllowedTimeLabelColor)
SONARIUM_CATALOGUE_COLOR(safeLevelBackgroundColor)
SONARIUM_CATALOGUE_COLOR(safeLevelBorderColor)
SONARIUM_CATALOGUE_COLOR(dosimeterPercentValue)
SONARIUM_CATALOGUE_COLOR(maxBarColor)
SONARIUM_CATALOGUE_COLOR(dosimeterCellTrack)
SONARIUM_CATALOGUE_COLOR(dosimeterProgressExceeded)
SONARIUM_CATALOGUE_COLOR(barItemSelectedColor)
SONARIUM_CATALOGUE_COLOR(settingsSeparator)
SONARIUM_CATALOGUE_COLOR(settingsHeaderBackground)
SONARIUM_CATALOGUE_COLOR(settingsHeaderText)
SONARIUM_CATALOGUE_COLOR(settingsCellSelection)
SONARIUM_CATALOGUE_COLOR(navigationTintColor)
SONARIUM_CATALOGUE_COLOR(notificationViewSwitcherTint)
SONARIUM_CATALOGUE_COLOR(notificationViewSwitcher)
SONARIUM_CATALOGUE_COLOR(notificationViewInfoButtonBackground)
SONARIUM_CATALOGUE_COLOR(notificationViewHeader)
SONARIUM_CATALOGUE_COLOR(notificationViewMainText)
SONARIUM_CATALOGUE_COLOR(notificationViewBackground)
SONARIUM_CATALOGUE_COLOR(graphViewMainFillColor)
SONARIUM_CATALOGUE_COLOR(graphViewMainStrokeColor)
SONARIUM_CATALOGUE_COLOR(graphViewSupportStrokeColor)
SONARIUM_CATALOGUE_COLOR(graphPlanchesColor)
SONARIUM_CATALOGUE_COLOR(graphBarsColor)
SONARIUM_CATALOGUE_COLOR(graphButtonsSeparatorColor)
SONARIUM_CATALOGUE_COLOR(graphTopDataContainerColor)
SONARIUM_CATALOGUE_COLOR(graphCurrentValueContainer)
SONARIUM_CATALOGUE_COLOR(graphSubAxis)
SONARIUM_CATALOGUE_COLOR(graphSeparatorColor)
SONARIUM_CATALOGUE_COLOR(graphHorisontalLines)
SONARIUM_CATALOGUE_COLOR(graphSupportFill)
SONARIUM_CATALOGUE_COLOR(circleGraphTrack)
SONARIUM_CATALOGUE_COLOR(spectrumMarkerColor)
SONARIUM_CATALOGUE_COLOR(spectrumBottomButtonsTitle)
#undef SONARIUM_CATALOGUE_COLOR
