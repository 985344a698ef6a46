/*
 * Checks that every font name the screens request through AppFonts::fontWithName resolves to a
 * bundled family rather than to Qt's default. A parameterised suite pins three names to an
 * expected family prefix and weight. A second test scans the source tree for the names passed to
 * namedFont or fontWithName and resolves each one. It then compares the requested family with the
 * one QFontInfo reports, which exposes a silent substitution.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QSet>

#include "ui/Fonts.h"

namespace {

// One expectation: the requested name, a prefix the resolved family must start with, and the exact
// weight it must carry.
struct NamedFontCase {
    const char* name;
    const char* family;
    QFont::Weight weight;
};

class NamedFonts : public testing::TestWithParam<NamedFontCase> {};

TEST_P(NamedFonts, ScreensFontNamesLoadTheirShippedStandIn)
{
    const std::optional<QFont> font = AppFonts::fontWithName(QString::fromLatin1(GetParam().name), 20);
    ASSERT_TRUE(font) << GetParam().name << " falls back to the default font";
    // A prefix match, so an expected "Roboto" accepts any family name that begins with those
    // letters.
    EXPECT_TRUE(font->family().startsWith(QString::fromLatin1(GetParam().family))) << font->family().toStdString();
    EXPECT_EQ(font->weight(), GetParam().weight);
}

// The name generator strips hyphens because gtest test names allow only letters, digits and
// underscores, so "HelveticaNeueCyr-Bold" becomes "HelveticaNeueCyrBold".
INSTANTIATE_TEST_SUITE_P(GaugeSpectrumAndPopupFonts, NamedFonts,
                         testing::Values(NamedFontCase{"HelveticaNeueCyr-UltraLight", "Roboto", QFont::Thin},
                                         NamedFontCase{"HelveticaNeueCyr-Bold", "Roboto", QFont::Bold},
                                         NamedFontCase{"ArsonPro", "Montserrat", QFont::Normal}),
                         [](const auto& info) { return QString::fromLatin1(info.param.name).remove('-').toStdString(); });

}  // namespace

namespace {

/// The font names src/ hands to AppFonts: the literals in each namedFont()/fontWithName() call's
/// name argument, and, where that argument is a named constant or variable, the literals it is
/// set from in the same file.
QSet<QString> fontNamesAskedForInSources()
{
    // Captures everything from the opening parenthesis to the first comma, so for
    // fontWithName(kTitleFont, 17) the argument is "kTitleFont".
    static const QRegularExpression call(QStringLiteral(R"((?:namedFont|fontWithName)\(([^,]+),)"));
    static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("([^"]+)"\))re"));
    // Matches when the whole argument is a single word, meaning a constant or variable rather than
    // an inline literal.
    static const QRegularExpression identifier(QStringLiteral(R"(^\s*(\w+)\s*$)"));
    QSet<QString> names;
    QDirIterator files(QStringLiteral(SONARIUM_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto calls = call.globalMatch(text); calls.hasNext();) {
            QString argument = calls.next().captured(1);
            if (const QRegularExpressionMatch named = identifier.match(argument); named.hasMatch()) {
                // Finds the first "name = ...;" in the same file and takes its right-hand side. If
                // there is no such assignment the capture is empty and the call adds no names.
                const QRegularExpression assignment(QStringLiteral(R"(\b%1\s*=([^;]+);)").arg(named.captured(1)));
                argument = assignment.match(text).captured(1);
            }
            // Only QStringLiteral("...") spellings are collected. A plain string argument
            // contributes nothing.
            for (auto literals = literal.globalMatch(argument); literals.hasNext();)
                names.insert(literals.next().captured(1));
        }
    }
    return names;
}

TEST(NamedFontSources, EveryFontNameTheScreensAskForDrawsWithAShippedFamily)
{
    const QSet<QString> names = fontNamesAskedForInSources();
    // Guards against a scan that matched almost nothing, for example a wrong directory, which
    // would let the loop below pass vacuously.
    ASSERT_GT(names.size(), 10) << "the scan of src/ found too few font names to be looking in the right place";
    for (const QString& name : names) {
        const std::optional<QFont> font = AppFonts::fontWithName(name, 17);
        ASSERT_TRUE(font) << name.toStdString() << " has no shipped font and falls back to the default";
        // QFontInfo reports the family Qt actually matched, so a mismatch means the name resolved
        // but another font is drawn.
        EXPECT_EQ(QFontInfo(*font).family(), font->family()) << name.toStdString() << " is drawn with a substitute";
    }
}

}  // namespace
