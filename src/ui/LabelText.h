#pragma once
#include <QString>

#include "platform/device/ScreenType.h"

class DeviceProfile;
class Label;

/// Attributed texts that many screens give their labels: texts with line spacing, two-part
/// title/description and header/title texts, and texts scaled to the screen class.
/// Main thread only.
namespace LabelText {

/// The text in the label's font with `spacing` points between lines, in the label's alignment.
void setTextWithLineSpacing(Label& label, const QString& text, double spacing);
/// Body text: line spacing 9.
void setBody(Label& label, const QString& text);

/// Header (line spacing 14) and, after a blank line, title (line spacing 9), both in the label's
/// font and alignment; turns on shrinking to fit. Both empty clears the label.
void setMergedHeader(Label& label, const QString& header, const QString& title);
void setHeader(Label& label, const QString& header);

/// Title in the label's font at `titleSize` (line spacing 14) and, after a blank line,
/// description at `descriptionSize` (line spacing 9). An empty title leaves the description
/// alone; both empty clears the label.
void setMergedTitle(Label& label, const QString& title, double titleSize, const QString& description,
                    double descriptionSize);

struct MergedTitleSizes {
    double title;
    double description;
};
/// 26/13 on a 568-point-high screen, 32/16 on a 667-point phone or a phone 2340 pixels high,
/// 40/17 elsewhere.
MergedTitleSizes mergedTitleSizes(const DeviceProfile& device);
/// setMergedTitle with the sizes of the current device; turns on shrinking to fit.
void setMergedTitle(Label& label, const QString& title, const QString& description);

struct TextScale {
    double size;
    double spacing;
};
/// Factors for scaled texts by device kind and screen class.
TextScale textScale(bool iPad, ScreenType screenType);

/// The text at `initialSize` x size factor with `lineSpacing` x spacing factor (tablet or phone
/// factors by the current device); turns on shrinking to fit.
void setWithText(Label& label, const QString& text, double initialSize = 40, double lineSpacing = 12);
void setIPadWithText(Label& label, const QString& text, double initialSize, double lineSpacing);
void setIPhoneWithText(Label& label, const QString& text, double initialSize, double lineSpacing);

}  // namespace LabelText
