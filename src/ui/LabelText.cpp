/*
 * Builds attributed texts and hands them to a Label's setAttributedText. Each helper makes
 * TextAttributes from the label's font and alignment as they are at the call, adds a line spacing
 * and sometimes another point size. Two-part texts put a blank line between the parts. The scaled
 * setters take size and spacing factors from the current device's screen class and turn shrinking
 * to fit on before setting the text.
 */
#include "ui/LabelText.h"

#include "platform/device/DeviceProfile.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace LabelText {

namespace {

// With a size, the label's font at that point size; without one, the label's font unchanged.
TextAttributes paragraph(const Label& label, double spacing, std::optional<double> size = std::nullopt)
{
    TextAttributes attributes;
    attributes.font = size ? AppFonts::fontWithSize(label.font(), *size) : label.font();
    attributes.lineSpacing = spacing;
    attributes.alignment = label.textAlignment();
    return attributes;
}

// First part, then (after a blank line) the second; either may be missing.
AttributedString twoParts(const QString& first, const TextAttributes& firstAttributes, const QString& second,
                          const TextAttributes& secondAttributes)
{
    AttributedString text;
    text.append(first, firstAttributes);
    // An empty second part adds nothing; otherwise it follows the first after a newline, a line
    // holding one space and another newline ("A", "B" gives "A\n \nB"), or stands alone when the
    // first is empty.
    if (!second.isEmpty())
        text.append(first.isEmpty() ? second : QStringLiteral("\n \n%1").arg(second), secondAttributes);
    return text;
}

void applyScaled(Label& label, const QString& text, double initialSize, double lineSpacing, TextScale scale)
{
    // Shrinking is on before the text is set, so text that still overflows after scaling is shrunk
    // further when drawn.
    label.setAdjustsFontSizeToFitWidth(true);
    // E.g. size 40 and spacing 12 with factors 0.75 and 0.8 give 30-point text with spacing 9.6.
    label.setAttributedText(
        AttributedString(text, paragraph(label, lineSpacing * scale.spacing, initialSize * scale.size)));
}

}  // namespace

void setTextWithLineSpacing(Label& label, const QString& text, double spacing)
{
    label.setAttributedText(AttributedString(text, paragraph(label, spacing)));
}

void setBody(Label& label, const QString& text)
{
    setTextWithLineSpacing(label, text, 9);
}

void setMergedHeader(Label& label, const QString& header, const QString& title)
{
    label.setAdjustsFontSizeToFitWidth(true);
    // Header runs get spacing 14 and title runs 9; both keep the label's point size.
    label.setAttributedText(twoParts(header, paragraph(label, 14), title, paragraph(label, 9)));
}

void setHeader(Label& label, const QString& header)
{
    // An empty title makes twoParts return the header alone.
    setMergedHeader(label, header, QString());
}

void setMergedTitle(Label& label, const QString& title, double titleSize, const QString& description,
                    double descriptionSize)
{
    // paragraph copies the label's alignment into both attribute sets, and the steps below clear
    // it again.
    TextAttributes titleAttributes = paragraph(label, 14, titleSize);
    TextAttributes descriptionAttributes = paragraph(label, 9, descriptionSize);
    // Alignment follows the label.
    titleAttributes.alignment.reset();
    descriptionAttributes.alignment.reset();
    label.setAttributedText(twoParts(title, titleAttributes, description, descriptionAttributes));
}

MergedTitleSizes mergedTitleSizes(const DeviceProfile& device)
{
    const QSizeF bounds = device.mainScreenBounds();
    // Heights compare exactly, so a screen of any other height goes on to the checks below.
    if (bounds.height() == 568)
        return {26, 13};
    const bool phone = device.idiom() == UserInterfaceIdiom::Phone;
    // The native-pixel check counts only for phones, while the first check applies to any idiom.
    if (phone && (bounds.height() == 667 || device.nativeHeight() == 2340))
        return {32, 16};
    return {40, 17};
}

void setMergedTitle(Label& label, const QString& title, const QString& description)
{
    label.setAdjustsFontSizeToFitWidth(true);
    const MergedTitleSizes sizes = mergedTitleSizes(DeviceProfile::current());
    setMergedTitle(label, title, sizes.title, description, sizes.description);
}

TextScale textScale(bool iPad, ScreenType screenType)
{
    // Tablets get 1/1 for one screen class and 0.95/0.95 for every other.
    if (iPad)
        return screenType == ScreenType::iPadPro_9_7 ? TextScale{1, 1} : TextScale{0.95, 0.95};
    switch (screenType) {
    case ScreenType::iPhones_6_6s_7_8:
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus:
        return {0.95, 0.95};
    case ScreenType::iPhone_XSMax_ProMax:
    case ScreenType::iPhone_12_ProMax:
        return {1.15, 1};
    // The unknown class is scaled like the smallest screen classes; classes not listed get 1/1
    // through the default.
    case ScreenType::unknown:
    case ScreenType::iPhones_5_5s_5c_SE:
    case ScreenType::iPhones_4_4S:
        return {0.75, 0.8};
    default:
        return {1, 1};
    }
}

void setWithText(Label& label, const QString& text, double initialSize, double lineSpacing)
{
    // The current device picks the factor table, and both routes end in applyScaled.
    if (DeviceProfile::current().iPad())
        setIPadWithText(label, text, initialSize, lineSpacing);
    else
        setIPhoneWithText(label, text, initialSize, lineSpacing);
}

void setIPadWithText(Label& label, const QString& text, double initialSize, double lineSpacing)
{
    applyScaled(label, text, initialSize, lineSpacing, textScale(true, DeviceProfile::current().screenType()));
}

void setIPhoneWithText(Label& label, const QString& text, double initialSize, double lineSpacing)
{
    applyScaled(label, text, initialSize, lineSpacing, textScale(false, DeviceProfile::current().screenType()));
}

}  // namespace LabelText
