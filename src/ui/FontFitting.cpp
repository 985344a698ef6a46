/*
 * Finds the largest font size at which a label's text fits its bounds, by bisecting between a low
 * and a high size derived from a maximum size and a minimum scale. fontSizeToFitMaxFontSize reads
 * the label's text and hands it to fontSizeThatFits, which builds the measuring constraint and the
 * limits and then calls binarySearchString. Each bisection step asks sizeState, which measures the
 * text in the label's last-run attributes at the trial size and compares the result with the
 * label's size. The answer is rounded down per variant, whole points or tenths, before it is
 * applied to the label's font.
 */
#include "ui/FontFitting.h"

#include <cmath>
#include <limits>

#include "ui/Fonts.h"
#include "ui/Label.h"

namespace FontFitting {

// Only the width is compared, because one-line text is measured with unlimited width, so any
// overflow shows up as extra width.
SizeState singleLineSizeState(const QSizeF& measured, const QSizeF& labelSize)
{
    return measured.width() > labelSize.width() ? SizeState::TooBig : SizeState::Fits;
}

SizeState multiLineSizeState(const QSizeF& measured, const QSizeF& labelSize)
{
    // Overflowing in either dimension counts as too big.
    return measured.width() > labelSize.width() || measured.height() > labelSize.height() ? SizeState::TooBig
                                                                                           : SizeState::Fits;
}

Limits limits(Variant variant, double maxFontSize, double minFontScale)
{
    if (variant == Variant::WholePoints) {
        // Example: with whole points, a maxFontSize of 0 and a minFontScale of 0.05 give high 100
        // and low 100 × 0.1 = 10.
        const double high = maxFontSize < 1 ? 100 : maxFontSize;
        return {high * std::max(minFontScale, 0.1), high};
    }
    // Tenths treats only NaN as unset. Example: a maxFontSize of 40 and a NaN minFontScale give
    // low 4 and high 40.
    const double high = std::isnan(maxFontSize) ? 100 : maxFontSize;
    return {high * (std::isnan(minFontScale) ? 0.1 : minFontScale), high};
}

TextAttributes currentAttributedStringAttributes(const Label& label)
{
    const auto& runs = label.attributedText().runs();
    return runs.isEmpty() ? TextAttributes{} : runs.back().attributes;
}

namespace {

SizeState sizeState(const Label& label, const QString& text, double size, const QSizeF& labelSize,
                    const QSizeF& constraint)
{
    // Copying the last run's attributes keeps the rest of the styling in the measurement; only the
    // font is replaced by the trial size.
    TextAttributes attributes = currentAttributedStringAttributes(label);
    const QFont font = AppFonts::fontWithSize(label.font(), size);
    attributes.font = font;
    const QSizeF measured = label.measureText(AttributedString(text, attributes), font, constraint);
    return label.numberOfLines() == 1 ? singleLineSizeState(measured, labelSize)
                                      : multiLineSizeState(measured, labelSize);
}

}  // namespace

double binarySearchString(const Label& label, const QString& text, double low, double high,
                          const QSizeF& labelSize, const QSizeF& constraint)
{
    const double mid = (low + high) / 2;
    const SizeState state = sizeState(label, text, mid, labelSize, constraint);
    // Example: low 10 and high 10.08 are 0.08 apart, so the search stops after measuring at 10.04.
    // It answers 10.08 if that size fits, else 10.
    if (high - low <= 0.1)
        return state == SizeState::Fits ? high : low;
    return state == SizeState::Fits ? binarySearchString(label, text, mid, high, labelSize, constraint)
                                    : binarySearchString(label, text, low, mid, labelSize, constraint);
}

double fontSizeThatFits(const Label& label, const QString& text, double maxFontSize, double minFontScale,
                        Variant variant)
{
    // An empty text keeps the current size and measures nothing.
    if (text.isEmpty())
        return AppFonts::pointSize(label.font());
    const QSizeF labelSize = label.size();
    constexpr double kLargest = std::numeric_limits<double>::max();
    // A one-line label is measured with unlimited width at its own height; any other label wraps
    // at its width with unlimited height.
    const QSizeF constraint = label.numberOfLines() == 1 ? QSizeF(kLargest, labelSize.height())
                                                         : QSizeF(labelSize.width(), kLargest);
    const Limits range = limits(variant, maxFontSize, minFontScale);
    const double size = binarySearchString(label, text, range.low, range.high, labelSize, constraint);
    // Example: 17.86 becomes 17 for whole points and 17.8 for tenths. Both round down, so the
    // result never exceeds the searched size.
    return variant == Variant::WholePoints ? std::trunc(size) : std::floor(size * 10) / 10;
}

void fontSizeToFitMaxFontSize(Label& label, double maxFontSize, double minFontScale, Variant variant)
{
    if (label.text().isEmpty())
        return;
    const double size = fontSizeThatFits(label, label.text(), maxFontSize, minFontScale, variant);
    // Only the size changes; the family and traits of the label's font are kept.
    label.setFont(AppFonts::fontWithSize(label.font(), size));
}

}  // namespace FontFitting
