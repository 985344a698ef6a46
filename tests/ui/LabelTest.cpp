/*
 * Checks how labels size and lay out text: finding the largest font size that fits, the limits
 * each fitting variant uses, labels that refit on change, vertical placement of the text
 * rectangle, and margins, sizes and spacing that follow the device profile. It also covers merged
 * title text, localised labels, and that redrawing after a series of changes matches a freshly
 * made label.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Localization.h"
#include "ui/FittingInsetLabel.h"
#include "ui/Fonts.h"
#include "ui/LabelText.h"
#include "ui/LocalisedLabel.h"
#include "ui/UILabelWithMargin.h"

namespace {

// Applies the fitting rule on its own, so the fitted size can be checked against measured metrics.
// A one-line label is measured at unlimited width and its own height, any other line count at its
// own width and unlimited height.
bool fitsAt(const Label& label, const QString& text, double size)
{
    const QFont font = AppFonts::fontWithSize(label.font(), size);
    const double huge = std::numeric_limits<double>::max();
    const bool oneLine = label.numberOfLines() == 1;
    const QSizeF constraint = oneLine ? QSizeF(huge, label.height()) : QSizeF(label.width(), huge);
    const QSizeF measured = label.measureText(AttributedString(text, {}), font, constraint);
    const auto state = oneLine ? FontFitting::singleLineSizeState(measured, label.size())
                               : FontFitting::multiLineSizeState(measured, label.size());
    return state == FontFitting::SizeState::Fits;
}

// fitsAt treats any line count other than 1, including 0, as multi-line.
struct FitCase {
    const char* name;
    QSize labelSize;
    int lines;
    const char* text;
    FontFitting::Variant variant;
};

class FittedFontSize : public testing::TestWithParam<FitCase> {};

// Fonts differ between machines, so the fitted size is checked against the measured metrics:
// a little below it the text fits, a little above it it no longer does (unless at the maximum).
TEST_P(FittedFontSize, IsTheLargestSizeThatFitsTheMeasuredText)
{
    const FitCase c = GetParam();
    Label label;
    label.resize(c.labelSize);
    label.setNumberOfLines(c.lines);
    label.setFont(AppFonts::helveticaFontWithSize(17));
    const QString text = QString::fromUtf8(c.text);
    // The maximum is 60 and the result is bracketed by one step on each side: 1 point for whole
    // points and 0.2 for tenths.
    const double size = FontFitting::fontSizeThatFits(label, text, 60, 0.1, c.variant);
    const double step = c.variant == FontFitting::Variant::WholePoints ? 1.0 : 0.2;
    EXPECT_GE(size, 6);
    EXPECT_LT(size, 60);
    EXPECT_TRUE(fitsAt(label, text, size - step)) << size;
    EXPECT_FALSE(fitsAt(label, text, size + step)) << size;
    // Whole-point results must be integers, and tenths results multiples of 0.1 within 1e-6 once
    // multiplied by ten.
    if (c.variant == FontFitting::Variant::WholePoints)
        EXPECT_EQ(size, std::trunc(size));
    else
        EXPECT_NEAR(size * 10, std::round(size * 10), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FittedFontSize,
    testing::Values(FitCase{"OneLineWhole", {200, 60}, 1, "Measure the noise", FontFitting::Variant::WholePoints},
                    FitCase{"OneLineTenths", {200, 60}, 1, "Measure the noise", FontFitting::Variant::Tenths},
                    FitCase{"ManyLinesWhole", {160, 90}, 0, "Find a quiet place before you start the test",
                            FontFitting::Variant::WholePoints},
                    FitCase{"ManyLinesTenths", {160, 90}, 0, "Find a quiet place before you start the test",
                            FontFitting::Variant::Tenths}),
    [](const auto& info) { return std::string(info.param.name); });

// A single letter in a 300 by 40 label gets the maximum. Two hundred w's in 50 by 40 get the
// minimum of 10. Empty text keeps the label's current point size.
TEST(FontFitting, ShortTextGetsTheMaximumAndALongTextTheMinimum)
{
    Label label;
    label.resize(300, 40);
    EXPECT_EQ(FontFitting::fontSizeThatFits(label, "a", 0, 0), 100);  // defaults: 100 down to 10
    label.resize(50, 40);
    EXPECT_EQ(FontFitting::fontSizeThatFits(label, QString(200, QLatin1Char('w')), 0, 0), 10);
    EXPECT_EQ(FontFitting::fontSizeThatFits(label, "", 40, 0.5), AppFonts::pointSize(label.font()));
}

TEST(FontFitting, LimitsFollowEachVariantsRules)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using FontFitting::Variant;
    // Whole points give 100 and 10 even when 0.5 and 0.05 are passed.
    const auto whole = FontFitting::limits(Variant::WholePoints, 0.5, 0.05);
    EXPECT_DOUBLE_EQ(whole.high, 100);
    EXPECT_DOUBLE_EQ(whole.low, 10);
    // For tenths, NaN inputs fall back to 100 and 10, while 0.5 and 0.05 give a low of 0.025.
    const auto tenths = FontFitting::limits(Variant::Tenths, nan, nan);
    EXPECT_DOUBLE_EQ(tenths.high, 100);
    EXPECT_DOUBLE_EQ(tenths.low, 10);
    EXPECT_DOUBLE_EQ(FontFitting::limits(Variant::Tenths, 0.5, 0.05).low, 0.025);  // used unchanged
}

TEST(FlexibleLabels, FitOnTextAndSizeChangesWhenAsked)
{
    ObjcFlexibleLabel label;
    label.resize(200, 40);
    label.show();
    // With auto-adjust on and a maximum of 30, "Hi" reaches 30 and sixty characters shrink the
    // font. Widening to 400 lets it grow again, so fitting reruns on both text and size changes.
    label.setAutoAdjustFontSize(true);
    label.setMaxFontSize(30);
    label.setText("Hi");
    EXPECT_DOUBLE_EQ(AppFonts::pointSize(label.font()), 30);
    label.setText(QString(60, QLatin1Char('x')));
    const double shrunk = AppFonts::pointSize(label.font());
    EXPECT_LT(shrunk, 30);
    label.resize(400, 40);
    EXPECT_GT(AppFonts::pointSize(label.font()), shrunk);
}

struct AlignmentCase {
    int alignment;
    double expectedTop;  // as a fraction of the free height
};

class VerticalAlignment : public testing::TestWithParam<AlignmentCase> {};

TEST_P(VerticalAlignment, PlacesTheTextRectangle)
{
    Label label;
    label.setText("Level");
    label.resize(200, 100);
    label.setTextVerticalAlignment(GetParam().alignment);
    const QRectF bounds(0, 0, 200, 100);
    // The text rectangle spans the full width, and its top is the free height times the case's
    // fraction: 0 at the top, half in the middle, all of it at the bottom.
    const QRectF text = label.textRectForBounds(bounds, 1);
    const double free = bounds.height() - text.height();
    EXPECT_GT(text.height(), 10);
    EXPECT_NEAR(text.top(), free * GetParam().expectedTop, 1e-9);
    EXPECT_EQ(text.width(), 200);
}

INSTANTIATE_TEST_SUITE_P(Values, VerticalAlignment,
                         testing::Values(AlignmentCase{Label::VerticalAlignmentTop, 0},
                                         AlignmentCase{Label::VerticalAlignmentMiddle, 0.5},
                                         AlignmentCase{Label::VerticalAlignmentBottom, 1},
                                         AlignmentCase{5, 0.5}));  // unknown: the centred placement

TEST(UILabelWithMargin, KeepsMarginsOnlyOnPhoneWidthScreens)
{
    DeviceProfile::setCurrent(DeviceProfile::preset("iPhone XR"));  // 414 wide
    // On the 414-wide preset, 200 by 40 loses 6 on each side and 2 at the bottom, giving 6, 0,
    // 188, 38. On the 768-wide preset the rectangle is left unchanged.
    EXPECT_EQ(UILabelWithMargin::marginRect({0, 0, 200, 40}), QRectF(6, 0, 188, 38));
    DeviceProfile::setCurrent(DeviceProfile::preset("iPad Air 2"));  // 768 wide
    EXPECT_EQ(UILabelWithMargin::marginRect({0, 0, 200, 40}), QRectF(0, 0, 200, 40));
}

struct MergedCase {
    const char* preset;
    double title;
    double description;
};

class MergedTitleSizes : public testing::TestWithParam<MergedCase> {};

TEST_P(MergedTitleSizes, FollowTheScreen)
{
    // Title and description sizes grow with the screen: 26 and 13, then 32 and 16, then 40 and 17,
    // with the tablet sharing the largest pair.
    const auto sizes = LabelText::mergedTitleSizes(DeviceProfile::preset(GetParam().preset));
    EXPECT_EQ(sizes.title, GetParam().title);
    EXPECT_EQ(sizes.description, GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(Screens, MergedTitleSizes,
                         testing::Values(MergedCase{"iPhone SE", 26, 13}, MergedCase{"iPhone 8", 32, 16},
                                         MergedCase{"iPhone 12 mini", 32, 16}, MergedCase{"iPhone 12", 40, 17},
                                         MergedCase{"iPad Pro 11", 40, 17}));

TEST(LabelText, MergedTitleJoinsThePartsWithABlankLineOnlyWhenBothExist)
{
    Label label;
    // With both parts the text is title, newline, space, newline, body, in two runs. The first run
    // has line spacing 14 and the second uses the body size of 16. An empty title leaves only the
    // body, and two empty parts leave nothing.
    LabelText::setMergedTitle(label, "Title", 32, "Body", 16);
    ASSERT_EQ(label.attributedText().runs().size(), 2);
    EXPECT_EQ(label.text(), "Title\n \nBody");
    EXPECT_EQ(*label.attributedText().runs()[0].attributes.lineSpacing, 14);
    EXPECT_DOUBLE_EQ(AppFonts::pointSize(*label.attributedText().runs()[1].attributes.font), 16);
    LabelText::setMergedTitle(label, "", 32, "Body", 16);
    EXPECT_EQ(label.text(), "Body");
    LabelText::setMergedTitle(label, "", 32, "", 16);
    EXPECT_TRUE(label.attributedText().isEmpty());
}

struct ScaledCase {
    const char* preset;
    double size;
    double spacing;
};

class ScaledText : public testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledText, ScalesSizeAndSpacingByScreenClass)
{
    DeviceProfile::setCurrent(DeviceProfile::preset(GetParam().preset));
    Label label;
    // setWithText picks size and spacing from the current preset and turns on fit-to-width. Sizes
    // 38 and 40 pair with spacings 11.4 and 12, 30 with 9.6, and 46 with 12.
    LabelText::setWithText(label, "Welcome");
    const TextAttributes& attributes = label.attributedText().runs().first().attributes;
    EXPECT_NEAR(AppFonts::pointSize(*attributes.font), GetParam().size, 1e-6);
    EXPECT_NEAR(*attributes.lineSpacing, GetParam().spacing, 1e-9);
    EXPECT_TRUE(label.adjustsFontSizeToFitWidth());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaledText,
                         testing::Values(ScaledCase{"iPhone SE", 30, 9.6}, ScaledCase{"iPhone 12 Pro Max", 46, 12},
                                         ScaledCase{"iPhone 8", 38, 11.4}, ScaledCase{"iPhone 12", 40, 12},
                                         ScaledCase{"iPad Air 2", 40, 12}, ScaledCase{"iPad Pro 11", 38, 11.4}));

TEST(LocalisedLabels, TakeTranslatedTextsAndKeepTheirOwnOtherwise)
{
    // Forcing English fixes which translation is returned. An unknown key leaves the label's own
    // text, and a known key replaces it with a translation that differs from the key itself.
    Localization::setLanguageOverride("en");
    LocalisedLabel label;
    label.setText("designed");
    label.setTitleLocalisationKey("ui.no_such_key");
    EXPECT_EQ(label.text(), "designed");
    label.setTitleLocalisationKey("ui.switch.off");
    EXPECT_EQ(label.text(), Localization::localizedString("ui.switch.off"));
    EXPECT_NE(label.text(), "ui.switch.off");

    StyledHeaderLocalisedLabel header;
    header.setTextAlignment(Qt::AlignHCenter);
    // The styled header applies line spacing 14 and keeps the alignment that was set before the
    // key.
    header.setTitleLocalisationKey("ui.switch.off");
    const TextAttributes& attributes = header.attributedText().runs().first().attributes;
    EXPECT_EQ(*attributes.lineSpacing, 14);
    EXPECT_EQ(*attributes.alignment, Qt::AlignHCenter);
}

}  // namespace

namespace {

/// What a label with these settings draws when it is made fresh (no earlier drawing).
QImage freshLabelDrawing(const std::function<void(Label&)>& setUp)
{
    Label label;
    setUp(label);
    return label.grab().toImage();
}

TEST(LabelDrawing, ARedrawAfterEachChangeMatchesAFreshLabel)
{
    // One label goes through every change, drawn after each; each drawing must be what a new
    // label with the settings so far draws.
    std::vector<std::function<void(Label&)>> steps = {
        [](Label& l) { l.resize(160, 40); l.setText(QStringLiteral("42")); },
        [](Label& l) { l.setText(QStringLiteral("107")); },
        [](Label& l) { l.setTextColor(PaletteColor(Qt::red)); },
        [](Label& l) { l.setFont(AppFonts::helveticaFontWithSize(30)); },
        [](Label& l) { l.setTextAlignment(Qt::AlignRight); },
        [](Label& l) { l.setAdjustsFontSizeToFitWidth(true); l.setText(QStringLiteral("a long caption that must shrink")); },
        [](Label& l) { l.resize(90, 40); },
        [](Label& l) { l.setNumberOfLines(2); },
        [](Label& l) { l.setText(QStringLiteral("107")); },
    };
    Label label;
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i](label);
        const QImage drawn = label.grab().toImage();
        label.grab();  // a second drawing from what was kept
        // Any state kept between drawings must reproduce the first drawing exactly.
        EXPECT_EQ(label.grab().toImage(), drawn) << "step " << i;
        EXPECT_EQ(drawn, freshLabelDrawing([&](Label& fresh) {
                      for (size_t j = 0; j <= i; ++j)
                          steps[j](fresh);
                  }))
            << "step " << i;
    }
}

}  // namespace
