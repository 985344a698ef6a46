// The dashboard's capacity texts and its per-device measures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/device/DeviceProfile.h"
#include "hearing/screens/results/HearingTestDashboardLayout.h"
#include "ui/Fonts.h"

using namespace HearingTestDashboardLayout;

// The fraction becomes a whole percent by truncation, not rounding: 0.999 gives 99 and 0.004 gives
// 0. Values below 0 give 0, values above 1 give 100, and NaN gives 0.
TEST(DashboardLayout, CapacityShowsWholePercentWithinTheScale)
{
    const struct {
        double capacity;
        int percent;
    } cases[] = {{0.999, 99}, {1.0, 100}, {0.89, 89}, {0.5, 50}, {0.004, 0}, {0.0, 0},
                 {-0.4, 0},   {1.3, 100}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(capacityPercent(c.capacity), c.percent);
    }
}

TEST(DashboardLayout, CapacityTextIsLetterNumberAndSmallPercent)
{
    // The font sizes are {large, small}: 31 pt for the number and 15 pt for the space and percent
    // sign.
    const AttributedString text = capacityText("L", 0.999, {31, 15});
    EXPECT_EQ(text.string(), "L 99 %");
    // Runs: the letter (grey), the number (red, large), the space and percent sign (red, small).
    double sizeOfLast = 0;
    double sizeOfNumber = 0;
    QColor letter;
    QColor number;
    // The position counts characters across all runs. In "L 99 %", index 0 is the letter, index 2
    // is the first digit and index 5 is the percent sign, whichever run each falls in.
    int position = 0;
    for (const auto& run : text.runs()) {
        for (int i = 0; i < run.text.size(); ++i, ++position) {
            if (position == 0)
                letter = run.attributes.color->resolved();
            if (position == 2) {
                number = run.attributes.color->resolved();
                sizeOfNumber = AppFonts::pointSize(*run.attributes.font);
            }
            if (position == 5)
                sizeOfLast = AppFonts::pointSize(*run.attributes.font);
        }
    }
    EXPECT_EQ(letter, QColor(0x60, 0x5F, 0x66));
    EXPECT_EQ(number, QColor(0xCA, 0x39, 0x47));
    EXPECT_DOUBLE_EQ(sizeOfNumber, 31);
    EXPECT_DOUBLE_EQ(sizeOfLast, 15);
}

// Each preset device has its own capacity font sizes and top indent; std::nullopt means that
// device gets no indent.
TEST(DashboardLayout, MeasuresFollowTheDevice)
{
    const struct {
        const char* device;
        CapacityFontSizes sizes;
        std::optional<double> indent;
    } cases[] = {
        {"iPhone SE", {25, 13}, std::nullopt},  {"iPhone 8", {28, 14}, 19},     {"iPhone 12 mini", {28, 14}, 12},
        {"iPhone 12", {31, 15}, 12},            {"iPhone 14 Pro", {31, 15}, 12}, {"iPhone XR", {32, 15}, 20},
        {"iPhone 8 Plus", {32, 15}, 12},        {"iPhone 14 Pro Max", {32, 15}, 20}, {"iPad Pro 11", {32, 15}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const DeviceProfile device = DeviceProfile::preset(c.device);
        // This confirms the preset really is the named device before its measures are compared.
        ASSERT_EQ(device.name(), c.device);
        EXPECT_EQ(capacityFontSizes(device).large, c.sizes.large);
        EXPECT_EQ(capacityFontSizes(device).small, c.sizes.small);
        EXPECT_EQ(topIndent(device), c.indent);
    }
}
