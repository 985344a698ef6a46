#pragma once
#include <QColor>
#include <QString>

#include "ui/PaletteColor.h"

/// The application's colour vocabulary: every screen takes its colours from here instead of
/// literal values.
///
/// - Fixed colours are made once from 24-bit hex values and are the same in both schemes. Each
///   getter answers the same object on every call (created on first use, thread-safe).
/// - Scheme-dependent colours are catalogue entries (ColorCatalogue) with a dark and a light
///   variant; each getter answers a PaletteColor token that resolves under the current scheme.
///   Catalogue colours that screens name directly ("brandRed", "minorTextColor", ...) are
///   PaletteColor::named("brandRed").
/// - The hex helpers build one-off colours from 0xRRGGBB values and "#RRGGBB" strings.
///
/// Any thread.
class ColorPalette {
public:
    // --- Hex helpers -------------------------------------------------------------------------

    /// Opaque colour from the low 24 bits of 0xRRGGBB (bits 24..31 ignored); each channel is the
    /// 8-bit value / 255.
    static QColor colorWithHex(quint32 hex);
    static QColor colorWithHex(quint32 hex, float alpha);

    /// Parses "#RRGGBB": the first character (meant to be '#') is skipped, the rest is read as
    /// base 16 with strtol rules (leading blanks, a sign and "0x" accepted; stops at the first
    /// non-digit; no digits give 0), truncated to 32 bits. "#F00" is 0x000F00 (no short form),
    /// "FF0000" loses its first digit. An empty string gives black.
    static quint32 hexValueFromString(const QString& hexString);
    static QColor colorWithHexStringNew(const QString& hexString);
    static QColor colorWithHexString(const QString& hexString, float alpha);

    /// "#RRGGBB" of the colour's red, green and blue (upper-case digits, halves rounded away from
    /// zero). Grey and other colour models are converted to RGB first.
    static QString hexString(const QColor& color);

    // --- Fixed colours (same in both schemes) ------------------------------------------------
    static const QColor& blackBackground();        // #202026
    static const QColor& color4f505e();            // #4F505E
    static const QColor& darkAccentBackground();   // #17171D
    static const QColor& whiteBackground();        // white
    static const QColor& redAccent();              // #BE313F
    static const QColor& color5B5D6C();            // #5B5D6C
    static const QColor& redText();                // #CA3947
    static const QColor& bbbbbbColor();            // #BBBBBB
    static const QColor& colorE13D4B();            // #E13D4B
    static const QColor& darkBarItemsColor();      // #6A6A6A
    static const QColor& c0ccd8Color();            // #C0CCD8
    static const QColor& grayText();               // #838B9D
    static const QColor& mediumGrayText();         // #93969A
    static const QColor& lightGrayText();          // #BABAC3
    static const QColor& darkGrayText();           // #232C39
    static const QColor& navigationTint();         // #FAFAFA
    static const QColor& lightestGrayText();       // #F8F8F8
    static const QColor& darkGrayBorder();         // #E9E9EB
    static const QColor& color4e4e56();            // #4E4E56
    static const QColor& darkBarBackgroundColor(); // #25252C
    static const QColor& color111012();            // #111012
    static const QColor& lightBarBackgroundColor();// #798493
    static const QColor& color1d1d21();            // #1D1D21
    static const QColor& color747378();            // #747378
    static const QColor& color292830();            // #292830
    static const QColor& color27272e();            // #27272E
    static const QColor& color2b2b33();            // #2B2B33
    static const QColor& colorbec1c5();            // #BEC1C5
    static const QColor& color343434();            // #343434
    static const QColor& color50515e();            // #50515E
    static const QColor& colore8e9ec();            // #E8E8EC (sic: the value, not the name)
    static const QColor& colorbd3541();            // #BD3541
    static const QColor& colorf4f7fe();            // #F4F7FE
    static const QColor& color5789d0();            // #5789D0
    static const QColor& color969699();            // #969699
    static const QColor& colord23743();            // #D23743
    static const QColor& colore790a2();            // #E790A2
    static const QColor& colorbad1f3();            // #BAD1F3
    static const QColor& colorc93642();            // #C93642
    static const QColor& colore9f1a4();            // #E9F1A4
    static const QColor& color333339();            // #333339
    static const QColor& color18181E();            // #18181E
    static const QColor& color58282f();            // #58282F
    static const QColor& coloradc5e8();            // #ADC5E8
    static const QColor& color2c2c32();            // #2C2C32
    static const QColor& color9ca6af();            // #9CA6AF
    static const QColor& color6f9ad7();            // #6F9AD7

    // --- Scheme-dependent colours (catalogue entries of the same name) ------------------------
    static PaletteColor defaultBackground();
    static PaletteColor defaultText();
    static PaletteColor detailsText();
    static PaletteColor accentText();
    static PaletteColor accentBackground();
    static PaletteColor accentBackgroundNew();
    static PaletteColor lightBorder();
    static PaletteColor barTint();
    static PaletteColor minorText();
    static PaletteColor bottomBarBackground();
    static PaletteColor weightingModeMain();
    static PaletteColor weightingModeMinor();
    static PaletteColor notificationButton();
    static PaletteColor dosimeterAllowedTimeLabelColor();
    static PaletteColor safeLevelBackgroundColor();
    static PaletteColor safeLevelBorderColor();
    static PaletteColor dosimeterPercentValue();
    static PaletteColor maxBarColor();
    static PaletteColor dosimeterCellTrack();
    static PaletteColor dosimeterProgressExceeded();
    static PaletteColor barItemSelectedColor();
    static PaletteColor settingsSeparator();
    static PaletteColor settingsHeaderBackground();
    static PaletteColor settingsHeaderText();
    static PaletteColor settingsCellSelection();
    static PaletteColor navigationTintColor();
    static PaletteColor notificationViewSwitcherTint();
    static PaletteColor notificationViewSwitcher();
    static PaletteColor notificationViewInfoButtonBackground();
    static PaletteColor notificationViewHeader();
    static PaletteColor notificationViewMainText();
    static PaletteColor notificationViewBackground();
    static PaletteColor graphViewMainFillColor();
    static PaletteColor graphViewMainStrokeColor();
    static PaletteColor graphViewSupportStrokeColor();
    static PaletteColor graphPlanchesColor();
    static PaletteColor graphBarsColor();
    static PaletteColor graphButtonsSeparatorColor();
    static PaletteColor graphTopDataContainerColor();
    static PaletteColor graphCurrentValueContainer();
    static PaletteColor graphSubAxis();
    static PaletteColor graphSeparatorColor();
    static PaletteColor graphHorisontalLines();
    static PaletteColor graphSupportFill();
    static PaletteColor circleGraphTrack();
    static PaletteColor spectrumMarkerColor();
    static PaletteColor spectrumBottomButtonsTitle();
};
