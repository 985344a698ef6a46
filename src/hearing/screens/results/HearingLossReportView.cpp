/*
 * Draws the five-grade scale. A table maps each grade 0..4 to a colour and two localisation keys.
 * drawingForSize turns the size, grade, inset and text flag into bar rectangles and a side panel,
 * and paintEvent paints that geometry. Texts live in child Labels, which redraw deletes and builds
 * again on each resize and on each setter that changes a text-related value; the corner radius
 * only triggers a repaint. A grade outside 0..4 widens no bar, so the panel stays empty.
 */
#include "hearing/screens/results/HearingLossReportView.h"

#include <QPainter>
#include <QPainterPath>

#include "services/Localised.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/LabelText.h"

namespace {

struct HearingLossGradeLook {
    quint32 colour;
    const char* title;
    const char* body;
};

constexpr HearingLossGradeLook kHearingLossGradeLooks[] = {
    {0x98C85C, "hearingLossLevelNo", "hearingLossLevelNo_Description"},
    {0xECCB1C, "hearingLossLevelLight", "hearingLossLevelLight_Description"},
    {0xEC991C, "hearingLossLevelMild", "hearingLossLevelMild_Description"},
    {0xD76656, "hearingLossLevelModerate", "hearingLossLevelModerate_Description"},
    {0xCA3947, "hearingLossLevelHard", "hearingLossLevelHard_Description"},
};
// This must equal the number of table rows, because it bounds both the table lookup and the bar
// loop.
constexpr int kHearingLossGrades = 5;

const HearingLossGradeLook* hearingLossGradeLook(int grade)
{
    // The one bounds check behind the colour, title and body lookups; any out-of-range grade gets
    // nullptr.
    return grade >= 0 && grade < kHearingLossGrades ? &kHearingLossGradeLooks[grade] : nullptr;
}

}  // namespace

HearingLossReportView::HearingLossReportView(QWidget* parent) : View(parent) {}

QColor HearingLossReportView::colorForLevel(int grade)
{
    const auto* look = hearingLossGradeLook(grade);
    return look ? ColorPalette::colorWithHex(look->colour) : QColor(Qt::black);
}

QString HearingLossReportView::titleForLevel(int grade)
{
    const auto* look = hearingLossGradeLook(grade);
    return look ? localised(QString::fromLatin1(look->title)) : QString();
}

QString HearingLossReportView::bodyForLevel(int grade)
{
    const auto* look = hearingLossGradeLook(grade);
    return look ? localised(QString::fromLatin1(look->body)) : QString();
}

void HearingLossReportView::setHearingLossLevel(int grade)
{
    setTextProperty(hearingLossLevel_, grade);
}

void HearingLossReportView::setShouldShowText(bool show)
{
    setTextProperty(shouldShowText_, show);
}

void HearingLossReportView::setCornersRadius(double radius)
{
    // The radius only affects painting, so it skips the label rebuild that setTextProperty would
    // cause.
    cornersRadius_ = radius;
    update();
}

void HearingLossReportView::setFontSize(double size)
{
    setTextProperty(fontSize_, size);
}

void HearingLossReportView::setLevelItemsInset(double inset)
{
    setTextProperty(levelItemsInset_, inset);
}

template <class T>
void HearingLossReportView::setTextProperty(T& property, T value)
{
    // An unchanged value returns early, so the labels are not deleted and made again for nothing.
    if (property == value)
        return;
    property = value;
    redraw();
}

HearingLossReportView::Drawing HearingLossReportView::drawingForSize(const QSizeF& size) const
{
    Drawing drawing;
    const double inset = levelItemsInset_;
    // Five bars and four insets fill the height. For a height of 300 and an inset of 12, each bar
    // is (300 - 48) / 5 = 50.4 high, and bar n starts at n * 62.4.
    const double itemHeight = (size.height() - 4 * inset) / kHearingLossGrades;
    // With text, each bar takes a third of (width - inset), leaving room for the description;
    // without text it takes two thirds. For a width of 360 and an inset of 12, that is 116 against
    // 232.
    const double baseWidth = shouldShowText_ ? (size.width() - inset) / 3 : 2 * (size.width() - inset) / 3;
    for (int grade = 0; grade < kHearingLossGrades; ++grade) {
        const bool enabled = grade == hearingLossLevel_;
        // The current grade's bar is one inset longer, for example 116 + 12 = 128.
        const double width = enabled ? baseWidth + inset : baseWidth;
        const QRectF rect(0, grade * (itemHeight + inset), width, itemHeight);
        drawing.bars.append({grade, rect, colorForLevel(grade), enabled});
        if (enabled) {
            // The panel starts one pixel inside the widened bar's end, so the two shapes overlap.
            // It then runs the full height to the right edge.
            drawing.mainFrame = QRectF(width - 1, 0, size.width() - (width - 1), size.height());
            drawing.mainFrameColour = colorForLevel(grade);
        }
    }
    return drawing;
}

QVector<Label*> HearingLossReportView::levelLabels() const
{
    QVector<Label*> labels;
    // An entry becomes null once its label is deleted elsewhere, and null entries are left out.
    for (const auto& label : levelLabels_) {
        if (label)
            labels.append(label);
    }
    return labels;
}

Label* HearingLossReportView::makeLevelLabel(const QString& text)
{
    auto* label = new Label(this);
    label->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), fontSize_));
    label->setTextColor(PaletteColor(QColor(Qt::white)));
    label->setTextAlignment(Qt::AlignCenter);
    label->setNumberOfLines(1);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.75);
    label->setText(text);
    label->show();
    return label;
}

void HearingLossReportView::redraw()
{
    // Deleting through a QPointer that is already null deletes nothing. The remaining labels are
    // removed and their QPointers read null afterwards.
    for (const auto& label : levelLabels_)
        delete label;
    levelLabels_.clear();
    // After this delete, lblMainText_ reads null, and it stays null unless the current grade's
    // body is made below.
    delete lblMainText_;
    if (shouldShowText_) {
        const Drawing current = drawing();
        for (const Bar& bar : current.bars) {
            Label* label = makeLevelLabel(titleForLevel(bar.grade));
            // Titles start 4 px in and leave 4 px at the right. The widened bar subtracts its
            // extra inset, so every title gets the same width, clamped at 0 for tiny sizes.
            const double width = bar.rect.width() - 8 - (bar.enabled ? levelItemsInset_ : 0);
            label->setGeometry(QRectF(4, bar.rect.y(), std::max(0.0, width), bar.rect.height()).toRect());
            levelLabels_.append(label);
            if (bar.enabled) {
                auto* body = new Label(this);
                body->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), fontSize_));
                body->setTextColor(PaletteColor(QColor(Qt::white)));
                body->setNumberOfLines(0);
                LabelText::setTextWithLineSpacing(*body, bodyForLevel(bar.grade), 4);
                // The description starts 15 px right of the current bar. Its width is the view
                // width minus the bar width minus 32: for 360 and 128, that is 200 px from x =
                // 143.
                const double x = bar.rect.width() + 15;
                body->setGeometry(QRectF(x, 0, std::max(0.0, double(this->width()) - bar.rect.width() - 32), height()).toRect());
                body->show();
                lblMainText_ = body;
            }
        }
    }
    // Repaints the bars even when no text is shown.
    update();
}

void HearingLossReportView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    // Label geometry is computed from the current size, so each resize rebuilds the labels.
    redraw();
}

void HearingLossReportView::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const Drawing current = drawing();
    // With no grade in 0..4 the panel rect is empty and is not drawn.
    if (!current.mainFrame.isEmpty()) {
        painter.setBrush(current.mainFrameColour);
        painter.drawRoundedRect(current.mainFrame, cornersRadius_, cornersRadius_);
    }
    // The bars are painted after the panel, so they lie on top where the current bar and the panel
    // overlap.
    for (const Bar& bar : current.bars) {
        painter.setBrush(bar.colour);
        painter.drawRoundedRect(bar.rect, cornersRadius_, cornersRadius_);
    }
}
