// The preparation and ear step bars: which circles are done, current or waiting per step.
#include <gtest/gtest.h>

#include <vector>

#include "hearing/screens/flow/HearTestStepBars.h"
#include "ui/StyledViews.h"
#include "ui/View.h"

namespace {

// Resolves the named palette colour at call time, so the comparisons below use a concrete colour
// from whatever scheme is active when a bar is read.
QColor brandRed()
{
    return PaletteColor::named(QStringLiteral("brandRed")).resolved();
}

// Holds per-circle facts (done, red border, icon) with one entry per circle, and bridge facts with
// one entry per gap between neighbouring circles. Each is a whole vector, so a mismatch prints the
// entire row for a step.
struct StepBarLook {
    std::vector<bool> done;
    std::vector<bool> redBorder;
    std::vector<bool> redBridges;
    std::vector<QString> icons;
};

// Circles are addressed from 1. For `circles` = 4 the look has 4 done flags, 4 borders and 4
// icons, but only 3 bridges, because bridge `i` is read only while `i < circles`.
StepBarLook lookOf(HTStepBarViewController& bar, int circles)
{
    StepBarLook look;
    for (int i = 1; i <= circles; ++i) {
        look.done.push_back(bar.isCircleDone(i));
        look.redBorder.push_back(bar.ivStep(i)->borderColor().resolved() == brandRed());
        look.icons.push_back(bar.iconName(i));
        if (i < circles)
            look.redBridges.push_back(RefreshColorScheme::backgroundColor(bar.vBridge(i)).resolved() == brandRed());
    }
    return look;
}

}  // namespace

// At step n, circles before n are done and show the "_fill" icon, circles 1..n have a red border,
// and bridges 1..n-1 are red.
TEST(HearTestStepBarsTest, PreparationBarPaintsEachStep)
{
    const QString q = QStringLiteral("topBar_quite"), h = QStringLiteral("topBar_headphones"),
                  v = QStringLiteral("topBar_volume"), t = QStringLiteral("topBar_tutorial");
    const QString f = QStringLiteral("_fill");
    struct Case {
        int step;
        StepBarLook look;
    };
    // Step 3, for example: circles 1 and 2 are done and filled, circles 1 to 3 are bordered red,
    // bridges 1 and 2 are red, and the tutorial icon stays plain.
    const Case cases[] = {
        {1, {{false, false, false, false}, {true, false, false, false}, {false, false, false}, {q, h, v, t}}},
        {2, {{true, false, false, false}, {true, true, false, false}, {true, false, false}, {q + f, h, v, t}}},
        {3, {{true, true, false, false}, {true, true, true, false}, {true, true, false}, {q + f, h + f, v, t}}},
        {4, {{true, true, true, false}, {true, true, true, true}, {true, true, true}, {q + f, h + f, v + f, t}}},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh bar, so no step left over from an earlier case can colour this
        // one.
        BeforeTestTopProgressBarViewController bar;
        bar.setStep(c.step);  // before the view loads: painted once it does
        const StepBarLook look = lookOf(bar, 4);
        EXPECT_EQ(look.done, c.look.done) << "step " << c.step;
        EXPECT_EQ(look.redBorder, c.look.redBorder) << "step " << c.step;
        EXPECT_EQ(look.redBridges, c.look.redBridges) << "step " << c.step;
        EXPECT_EQ(look.icons, c.look.icons) << "step " << c.step;
        // The first circle's border width is 2 at every step, whether or not it is red.
        EXPECT_EQ(bar.ivStep(1)->borderWidth(), 2);
    }
}

// Here the view is loaded before the steps are set, so each `setStep` paints at once. A step of 7
// lies past the 4 circles and must leave step 3's look in place.
TEST(HearTestStepBarsTest, PreparationBarIgnoresStepsOutsideItsRange)
{
    BeforeTestTopProgressBarViewController bar;
    bar.view();
    bar.setStep(3);
    bar.setStep(7);
    EXPECT_EQ(lookOf(bar, 4).done, (std::vector<bool>{true, true, false, false}));
}

// The ear bar has two circles and one bridge. Step 0 borders both circles red. Steps 1 and 2
// border only the first ear, and step 2 marks it done. Step 3 turns the second ear and the bridge
// red. Step 4 marks both ears done.
TEST(HearTestStepBarsTest, EarBarPaintsBothEarsAndEachEar)
{
    struct Case {
        int step;
        std::vector<bool> done;
        std::vector<bool> redBorder;
        bool redBridge;
    };
    const Case cases[] = {
        {0, {false, false}, {true, true}, false},
        {1, {false, false}, {true, false}, false},
        {2, {true, false}, {true, false}, false},
        {3, {true, false}, {true, true}, true},
        {4, {true, true}, {true, true}, true},
    };
    for (const Case& c : cases) {
        HearTestTopStepBarViewController bar;
        // The view is loaded first, unlike in the preparation table, so `setStep` acts on a
        // painted bar.
        bar.view();
        bar.setStep(c.step);
        const StepBarLook look = lookOf(bar, 2);
        EXPECT_EQ(look.done, c.done) << "step " << c.step;
        EXPECT_EQ(look.redBorder, c.redBorder) << "step " << c.step;
        // With two circles `lookOf` reads exactly one bridge, hence the one-element vector.
        EXPECT_EQ(look.redBridges, std::vector<bool>{c.redBridge}) << "step " << c.step;
    }
}
