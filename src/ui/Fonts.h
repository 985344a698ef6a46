#pragma once
#include <QFont>
#include <QString>

#include <optional>

/// The application's named typefaces. Each name the screens ask for maps to an open font shipped
/// in resources/fonts (licences beside them):
///   "HelveticaNeue[-Medium|-Bold|-Thin]"        -> Roboto
///   "Gotham-Book|Medium|Bold|Light|Thin", "GothamPro[-Medium]", "ArsonPro[-Medium]" -> Montserrat
///   "Avenir-Medium"                              -> Nunito Sans Medium
///   "ionicons"                                   -> Ionicons 2.0.1 (same private-use code points)
/// Sizes are in points, the device-independent pixels of the phone screen.
/// Main thread (font files register with the application on first use).
namespace AppFonts {

QFont helveticaFontWithSize(double size);
QFont helveticaMediumFontWithSize(double size);
QFont helveticaBoldFontWithSize(double size);
QFont helveticaThinFontWithSize(double size);
QFont gothamBookFontWithSize(double size);
QFont gothamMediumFontWithSize(double size);
QFont gothamBoldFontWithSize(double size);
QFont gothamLightFontWithSize(double size);
QFont gothamThinFontWithSize(double size);

/// The font known by `postScriptName` at `size`; nothing when no shipped font answers the name.
std::optional<QFont> fontWithName(const QString& postScriptName, double size);

/// fontWithName(), or the application's default font at `size` with a logged note (once per
/// name) when the named font is missing.
QFont namedFont(const QString& postScriptName, double size);

/// `font` with the same family and traits at `size` points.
QFont fontWithSize(const QFont& font, double size);

/// The size of `font` in points (device-independent pixels).
double pointSize(const QFont& font);

/// The one-character text that shows the icon-font glyph at `codePoint` (e.g. 0xF121, the check
/// mark); draw it with namedFont("ionicons", size).
QString iconGlyph(char32_t codePoint);

}  // namespace AppFonts
