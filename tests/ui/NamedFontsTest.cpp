#include <gtest/gtest.h>

#include "ui/Fonts.h"

namespace {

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
    EXPECT_TRUE(font->family().startsWith(QString::fromLatin1(GetParam().family))) << font->family().toStdString();
    EXPECT_EQ(font->weight(), GetParam().weight);
}

INSTANTIATE_TEST_SUITE_P(GaugeSpectrumAndPopupFonts, NamedFonts,
                         testing::Values(NamedFontCase{"HelveticaNeueCyr-UltraLight", "Roboto", QFont::Thin},
                                         NamedFontCase{"HelveticaNeueCyr-Bold", "Roboto", QFont::Bold},
                                         NamedFontCase{"ArsonPro", "Montserrat", QFont::Normal}),
                         [](const auto& info) { return QString::fromLatin1(info.param.name).remove('-').toStdString(); });

}  // namespace
