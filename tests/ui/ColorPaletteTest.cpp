/*
 * Checks the colour helpers against fixed expectations: hex text is parsed and printed, integers
 * become opaque RGB colours, fixed colours are single kept objects, and scheme-dependent colours
 * resolve under the current appearance scheme. One test scans every .cpp and .h under src for
 * literal catalogue lookups and requires each name found to have valid dark and light variants.
 * Another compares every light text colour with every light background.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "ui/ColorCatalogue.h"
#include "ui/ColorPalette.h"
#include "ui/PBAppearance.h"
#include "support/ColorContrast.h"

namespace {

// One parsing case: the text and the value hexValueFromString must answer, which also fixes the
// colour colorWithHexStringNew must give.
struct HexCase {
    const char* text;
    quint32 expected;
};

class HexStringParsing : public testing::TestWithParam<HexCase> {};

TEST_P(HexStringParsing, SkipsTheLeadingCharacterAndReadsBase16)
{
    const HexCase c = GetParam();
    EXPECT_EQ(ColorPalette::hexValueFromString(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(ColorPalette::colorWithHexStringNew(QString::fromLatin1(c.text)),
              ColorPalette::colorWithHex(c.expected));
}

// The first character is dropped whatever it is, so "FF0000" reads "F0000" = 0x0F0000, and "#
// 0x1a2B3c" reads " 0x1a2B3c", where the leading space and 0x prefix are accepted and letter case
// does not matter. Three digits are not widened, and empty text must answer 0.
INSTANTIATE_TEST_SUITE_P(Cases, HexStringParsing,
                         testing::Values(HexCase{"#FF0000", 0xFF0000},   // red
                                         HexCase{"#F00", 0x000F00},      // no short form
                                         HexCase{"FF0000", 0x0F0000},    // first digit lost
                                         HexCase{"#80FF0000", 0x80FF0000},  // alpha digits: low 24 bits count
                                         HexCase{"#zzzzzz", 0},          // no digits: black
                                         HexCase{"#", 0},                // nothing after the sign
                                         HexCase{"", 0},                 // empty: no read past the end
                                         HexCase{"# 0x1a2B3c", 0x1A2B3C}));  // strtol rules

// 0x202026 splits into red 0x20 = 32, green 0x20 = 32 and blue 0x26 = 38, each over 255; bits
// above the low 24, as in 0x1FF0000, are dropped.
TEST(ColorPalette, ColorWithHexUsesTheLow24BitsAsChannelsOver255)
{
    const QColor c = ColorPalette::colorWithHex(0x202026);
    EXPECT_NEAR(c.redF(), 32 / 255.0, 1e-4);
    EXPECT_NEAR(c.greenF(), 32 / 255.0, 1e-4);
    EXPECT_NEAR(c.blueF(), 38 / 255.0, 1e-4);
    EXPECT_DOUBLE_EQ(c.alphaF(), 1.0);
    EXPECT_EQ(ColorPalette::colorWithHex(0x1FF0000), ColorPalette::colorWithHex(0xFF0000));
    EXPECT_NEAR(ColorPalette::colorWithHexString("#FF0000", 0.5f).alphaF(), 0.5, 1e-3);
}

// Printing is upper case with two digits per channel, so 0x00000A keeps its zeros; an HSV grey of
// value 0.5 prints as 80 in each channel, so non-RGB colours are converted first.
TEST(ColorPalette, HexStringRoundTripsAndConvertsOtherColourModels)
{
    EXPECT_EQ(ColorPalette::hexString(ColorPalette::colorWithHex(0xBE313F)), "#BE313F");
    EXPECT_EQ(ColorPalette::hexString(ColorPalette::colorWithHex(0x00000A)), "#00000A");
    EXPECT_EQ(ColorPalette::hexString(ColorPalette::whiteBackground()), "#FFFFFF");
    EXPECT_EQ(ColorPalette::hexString(QColor::fromHsvF(0, 0, 0.5)), "#808080");  // grey, not RGB
    EXPECT_EQ(ColorPalette::hexString(QColor::fromCmykF(0, 1, 1, 0)), "#FF0000");
}

TEST(ColorPalette, FixedGettersAnswerOneKeptObjectWithTheTableValue)
{
    EXPECT_EQ(&ColorPalette::blackBackground(), &ColorPalette::blackBackground());
    EXPECT_EQ(ColorPalette::hexString(ColorPalette::colore8e9ec()), "#E8E8EC");
    EXPECT_EQ(ColorPalette::hexString(ColorPalette::redText()), "#CA3947");
}

// One PaletteColor is kept while the scheme changes under it, so resolved() must read the current
// scheme on each call.
TEST(ColorPalette, SchemeDependentGettersResolveUnderTheCurrentScheme)
{
    const PaletteColor text = ColorPalette::defaultText();
    ASSERT_TRUE(text.isDynamic());
    PBAppearance::appearance().setSchemeWithId("default");
    EXPECT_EQ(text.resolved(), ColorPalette::redText());  // the dark variant is the fixed red text colour
    PBAppearance::appearance().setSchemeWithId("whiteScheme");
    EXPECT_NE(text.resolved(), ColorPalette::redText());
    EXPECT_EQ(ColorPalette::dosimeterPercentValue().resolved(InterfaceStyle::Dark), QColor(Qt::white));
}

/// Every colour name the code looks up in the catalogue: the literal arguments of
/// PaletteColor::named() and ColorCatalogue::variants() anywhere under src/, plus the asset names
/// screens take by name.
QStringList catalogueNamesUsedInTheCode()
{
    // Captures the first string literal passed to either lookup, with or without a QStringLiteral
    // wrapper; a name passed in a variable does not match and must go in the hand list.
    static const QRegularExpression lookup(
        QStringLiteral(R"re((?:PaletteColor::named|ColorCatalogue::variants)\((?:QStringLiteral\()?"([^"]+)")re"));
    QStringList names = {"brandRed", "bodyTextColor", "minorTextColor", "DarkBackgroundColor", "DarkBlackColor",
                         "BackgroundColor_Highlighted", "gaugesLightGray"};
    QDirIterator files(QStringLiteral(SONARIUM_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(file.readAll());
        for (auto match = lookup.globalMatch(code); match.hasNext();)
            names << match.next().captured(1);
    }
    names.removeDuplicates();
    return names;
}

TEST(ColorPalette, EveryCatalogueNameUsedInTheCodeExistsInBothVariants)
{
    const QStringList named = catalogueNamesUsedInTheCode();
    // The hand list alone holds seven names and duplicates are removed, so more than seven proves
    // the scan found at least one new lookup.
    ASSERT_GT(named.size(), 7) << "the scan finds the lookups in the sources";
    for (const QString& name : named) {
        const auto variants = ColorCatalogue::variants(name);
        ASSERT_TRUE(variants) << name.toStdString();
        EXPECT_TRUE(variants->dark.isValid() && variants->light.isValid());
    }
    EXPECT_FALSE(ColorCatalogue::variants("noSuchColour"));
    EXPECT_FALSE(PaletteColor::named("noSuchColour").resolved().isValid());
}

TEST(ColorPalette, LightSchemeTextsKeepAtLeast4_5To1OnEveryLightBackground)
{
    int pairs = 0;
    for (const QString& text : ColorCatalogue::names()) {
        const auto textColor = ColorCatalogue::variants(text);
        if (textColor->role != ColorCatalogue::Role::Text)
            continue;
        for (const QString& background : ColorCatalogue::names()) {
            const auto backgroundColor = ColorCatalogue::variants(background);
            if (backgroundColor->role != ColorCatalogue::Role::Background)
                continue;
            ++pairs;
            EXPECT_GE(ColorContrast::ratio(textColor->light, backgroundColor->light), 4.5)
                << text.toStdString() << " on " << background.toStdString();
        }
    }
    // Guards against empty roles, where the loops would pass without checking anything.
    EXPECT_GT(pairs, 100);
}

}  // namespace
