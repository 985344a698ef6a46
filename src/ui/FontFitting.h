#pragma once
#include <QSizeF>
#include <QString>

#include "ui/AttributedString.h"

class Label;

/// The font-fitting search: the largest font size at which a label's text fits the label's
/// bounds, found by bisection between a low and a high size.
///
/// One-line labels measure without a width limit and must fit the width; other labels wrap at
/// the bounds' width and must fit both width and height. Insets do not enter the fit. Two
/// variants exist: the whole-point search (ObjcFlexibleLabel, HTStyledLabel) and the tenths
/// search (FlexibleLabel), which differ in how they read their limits and round the result.
/// Main thread only.
namespace FontFitting {

enum class SizeState { Fits, TooBig };
enum class Variant { WholePoints, Tenths };

struct Limits {
    double low;
    double high;
};

SizeState singleLineSizeState(const QSizeF& measured, const QSizeF& labelSize);
SizeState multiLineSizeState(const QSizeF& measured, const QSizeF& labelSize);

/// Whole points: high = maxFontSize (100 below 1), low = high x max(minFontScale, 0.1).
/// Tenths: high = maxFontSize (100 when NaN), low = high x minFontScale (0.1 when NaN).
Limits limits(Variant variant, double maxFontSize, double minFontScale);

/// The attributes of the label's attributed text (those of its last run); empty when none.
TextAttributes currentAttributedStringAttributes(const Label& label);

/// One bisection step between `low` and `high` for a label of `labelSize`, measured against
/// `constraint`; recurses until the range is at most 0.1 wide and answers high if it fits
/// there, else low (unrounded).
double binarySearchString(const Label& label, const QString& text, double low, double high,
                          const QSizeF& labelSize, const QSizeF& constraint);

/// The fitted size for `text` on `label`; the label's current size for an empty text.
double fontSizeThatFits(const Label& label, const QString& text, double maxFontSize, double minFontScale,
                        Variant variant = Variant::WholePoints);

/// Sets the label's font to its own font at the fitted size; nothing when it has no text.
void fontSizeToFitMaxFontSize(Label& label, double maxFontSize, double minFontScale,
                              Variant variant = Variant::WholePoints);

}  // namespace FontFitting
