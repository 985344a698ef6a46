// The grade bars of the hearing-loss report view.
#include <gtest/gtest.h>

#include "hearing/screens/results/HearingLossReportView.h"
#include "ui/Label.h"

TEST(HearingLossReportView, CurrentGradeIsWiderAndJoinsItsPanel)
{
    HearingLossReportView view;
    view.resize(300, 260);
    // A 300×260 view at grade 3, without texts.
    view.setHearingLossLevel(3);
    const auto drawing = view.drawing();
    ASSERT_EQ(drawing.bars.size(), 5);
    const double inset = 12;
    // Five bars share the height with four 12-point gaps: (260 − 48) / 5 = 42.4 points each.
    const double itemHeight = (260 - 4 * inset) / 5;
    // Without texts, the bars take two thirds of the width left after one inset: 2 × 288 / 3 =
    // 192.
    const double width = 2 * (300 - inset) / 3;
    for (const auto& bar : drawing.bars) {
        SCOPED_TRACE(bar.grade);
        EXPECT_DOUBLE_EQ(bar.rect.top(), bar.grade * (itemHeight + inset));
        EXPECT_DOUBLE_EQ(bar.rect.height(), itemHeight);
        // The current grade's bar grows by the inset to 204, reaching the panel. Only that bar is
        // enabled.
        EXPECT_DOUBLE_EQ(bar.rect.width(), bar.grade == 3 ? width + inset : width);
        EXPECT_EQ(bar.enabled, bar.grade == 3);
    }
    EXPECT_EQ(drawing.bars[0].colour, QColor(0x98, 0xC8, 0x5C));
    EXPECT_EQ(drawing.bars[4].colour, QColor(0xCA, 0x39, 0x47));
    EXPECT_EQ(drawing.mainFrameColour, QColor(0xD7, 0x66, 0x56));
    // The panel starts at 203, one point inside the current bar, so the two overlap and join. It
    // then spans to the right edge and the full height.
    EXPECT_DOUBLE_EQ(drawing.mainFrame.left(), width + inset - 1);
    EXPECT_DOUBLE_EQ(drawing.mainFrame.right(), 300);
    EXPECT_DOUBLE_EQ(drawing.mainFrame.height(), 260);
    // Without setShouldShowText, no grade labels and no main text are created.
    EXPECT_TRUE(view.levelLabels().isEmpty());
    EXPECT_EQ(view.lblMainText(), nullptr);
}

TEST(HearingLossReportView, TextsNameEveryGradeAndDescribeTheCurrentOne)
{
    HearingLossReportView view;
    view.resize(330, 260);
    view.setShouldShowText(true);
    view.setHearingLossLevel(1);
    const auto labels = view.levelLabels();
    ASSERT_EQ(labels.size(), 5);
    const QStringList titles = {"No", "Slight", "Mild", "Moderate", "Severe"};
    for (int grade = 0; grade < 5; ++grade)
        EXPECT_EQ(labels[grade]->text(), titles[grade]);
    ASSERT_NE(view.lblMainText(), nullptr);
    EXPECT_EQ(view.lblMainText()->text(), HearingLossReportView::bodyForLevel(1));
    EXPECT_FALSE(view.lblMainText()->text().isEmpty());
    // The text is not the raw localisation key, so the description was looked up.
    EXPECT_NE(view.lblMainText()->text(), "hearingLossLevelLight_Description");
    // With texts the bars take a third of the width.
    EXPECT_DOUBLE_EQ(view.drawing().bars[0].rect.width(), (330 - 12) / 3.0);
}

TEST(HearingLossReportView, GradesOutsideTheScaleHaveNoLook)
{
    // Grades outside 0 to 4 get black as their colour and an empty title.
    EXPECT_EQ(HearingLossReportView::colorForLevel(5), QColor(Qt::black));
    EXPECT_EQ(HearingLossReportView::colorForLevel(-1), QColor(Qt::black));
    EXPECT_TRUE(HearingLossReportView::titleForLevel(7).isEmpty());
    HearingLossReportView view;
    view.resize(300, 260);
    view.setHearingLossLevel(9);
    // An out-of-scale grade draws no panel and enables no bar.
    EXPECT_TRUE(view.drawing().mainFrame.isEmpty());
    for (const auto& bar : view.drawing().bars)
        EXPECT_FALSE(bar.enabled);
}
