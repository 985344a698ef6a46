/*
 * Maps the names the screens ask for to font files shipped as Qt resources, and converts between
 * the app's points (device-independent pixels) and QFont's typographic points. fontWithName scans
 * kNamedFonts, and familyOfResource registers each file with the font database on first use and
 * remembers its family. fontWithSize and pointSize scale by the primary screen's logical DPI.
 * namedFont falls back to the application's default font. The family cache and the set of reported
 * names are plain function-local statics shared by every call.
 */
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QScreen>
#include <QSet>

Q_LOGGING_CATEGORY(lcFonts, "sonarium.ui.fonts")

namespace {

// The weight is stored per entry because several names share one file; the regular Roboto file
// serves three names.
struct NamedFont {
    const char* postScriptName;
    const char* resource;
    QFont::Weight weight;
};

// The font names the screens use and the shipped open fonts that draw them (licences in
// resources/fonts).
constexpr NamedFont kNamedFonts[] = {
    {"HelveticaNeue", ":/fonts/Roboto-Regular.ttf", QFont::Normal},
    {"HelveticaNeue-Medium", ":/fonts/Roboto-Medium.ttf", QFont::Medium},
    {"HelveticaNeue-Bold", ":/fonts/Roboto-Bold.ttf", QFont::Bold},
    {"HelveticaNeue-Thin", ":/fonts/Roboto-Thin.ttf", QFont::Thin},
    // No light cut is shipped: the regular one stands in.
    {"HelveticaNeue-Light", ":/fonts/Roboto-Regular.ttf", QFont::Normal},
    // The Cyrillic cut: Roboto covers Cyrillic; its thinnest shipped weight stands in for UltraLight.
    {"HelveticaNeueCyr-UltraLight", ":/fonts/Roboto-Thin.ttf", QFont::Thin},
    {"HelveticaNeueCyr-Bold", ":/fonts/Roboto-Bold.ttf", QFont::Bold},
    {"HelveticaNeueCyr-Roman", ":/fonts/Roboto-Regular.ttf", QFont::Normal},
    {"Gotham-Book", ":/fonts/montserrat-latin-400-normal.woff", QFont::Normal},
    {"Gotham-Medium", ":/fonts/montserrat-latin-500-normal.woff", QFont::Medium},
    {"Gotham-Bold", ":/fonts/montserrat-latin-700-normal.woff", QFont::Bold},
    {"Gotham-Light", ":/fonts/montserrat-latin-300-normal.woff", QFont::Light},
    {"Gotham-Thin", ":/fonts/montserrat-latin-100-normal.woff", QFont::Thin},
    {"GothamPro", ":/fonts/montserrat-latin-400-normal.woff", QFont::Normal},
    {"GothamPro-Medium", ":/fonts/montserrat-latin-500-normal.woff", QFont::Medium},
    {"ArsonPro", ":/fonts/montserrat-latin-400-normal.woff", QFont::Normal},
    {"ArsonPro-Medium", ":/fonts/montserrat-latin-500-normal.woff", QFont::Medium},
    {"Avenir-Medium", ":/fonts/nunito-sans-latin-500-normal.woff", QFont::Medium},
    {"ionicons", ":/fonts/ionicons.ttf", QFont::Normal},
};

// Family name of each registered resource file; an empty name marks a file that failed.
QString familyOfResource(const QString& resource)
{
    // Failures are cached too. The empty family stored for a file that did not load means the file
    // is not tried again, and every name mapped to it then yields nothing.
    static QHash<QString, QString> families;
    const auto it = families.constFind(resource);
    if (it != families.constEnd())
        return *it;
    const int id = QFontDatabase::addApplicationFont(resource);
    // addApplicationFont answers -1 when it cannot register the file, and value(0) gives an empty
    // string when no family was reported.
    const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = loaded.value(0);
    if (family.isEmpty())
        qCWarning(lcFonts) << "Could not load the font file" << resource;
    families.insert(resource, family);
    return family;
}

double logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 DPI is assumed.
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

namespace AppFonts {

std::optional<QFont> fontWithName(const QString& postScriptName, double size)
{
    // This is a linear scan in which the first matching entry wins; a name not in the table gives
    // nothing and touches no file.
    for (const NamedFont& named : kNamedFonts) {
        if (postScriptName != QLatin1String(named.postScriptName))
            continue;
        const QString family = familyOfResource(QString::fromLatin1(named.resource));
        if (family.isEmpty())
            return std::nullopt;
        QFont font(family);
        font.setWeight(named.weight);
        return fontWithSize(font, size);
    }
    return std::nullopt;
}

QFont namedFont(const QString& postScriptName, double size)
{
    if (auto font = fontWithName(postScriptName, size))
        return *font;
    // Names already reported are remembered, so each missing name is logged once however often it
    // is asked for.
    static QSet<QString> noted;
    if (!noted.contains(postScriptName)) {
        noted.insert(postScriptName);
        qCInfo(lcFonts) << "No font named" << postScriptName << "- using the default font";
    }
    return fontWithSize(QGuiApplication::font(), size);
}

QFont fontWithSize(const QFont& font, double size)
{
    // Points of the phone screen are device-independent pixels; QFont measures in typographic
    // points of the screen's logical resolution.
    QFont sized(font);
    // Example: at 96 logical DPI, 17 points become 17 × 72 / 96 = 12.75 typographic points. Sizes
    // below 0.1 are raised to 0.1.
    sized.setPointSizeF(std::max(size, 0.1) * 72.0 / logicalDpi());
    return sized;
}

double pointSize(const QFont& font)
{
    // A font sized in pixels is already in points and is returned as it is. Otherwise the
    // conversion is undone: 12.75 × 96 / 72 = 17.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

QString iconGlyph(char32_t codePoint)
{
    // fromUcs4 writes a surrogate pair for code points above U+FFFF, so the result may be two
    // QChars long.
    return QString::fromUcs4(&codePoint, 1);
}

// Each shortcut goes through namedFont, so a file that fails to load yields the default font
// rather than nothing.
QFont helveticaFontWithSize(double size) { return namedFont(QStringLiteral("HelveticaNeue"), size); }
QFont helveticaMediumFontWithSize(double size) { return namedFont(QStringLiteral("HelveticaNeue-Medium"), size); }
QFont helveticaBoldFontWithSize(double size) { return namedFont(QStringLiteral("HelveticaNeue-Bold"), size); }
QFont helveticaThinFontWithSize(double size) { return namedFont(QStringLiteral("HelveticaNeue-Thin"), size); }
QFont gothamBookFontWithSize(double size) { return namedFont(QStringLiteral("Gotham-Book"), size); }
QFont gothamMediumFontWithSize(double size) { return namedFont(QStringLiteral("Gotham-Medium"), size); }
QFont gothamBoldFontWithSize(double size) { return namedFont(QStringLiteral("Gotham-Bold"), size); }
QFont gothamLightFontWithSize(double size) { return namedFont(QStringLiteral("Gotham-Light"), size); }
QFont gothamThinFontWithSize(double size) { return namedFont(QStringLiteral("Gotham-Thin"), size); }

}  // namespace AppFonts
