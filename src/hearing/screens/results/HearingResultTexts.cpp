/*
 * Turns one stored test result into display strings: the better-ear sentence, the test date in
 * local time, and a styled one-line summary built from the grade and the better-ear sentence. It
 * also provides a helper that appends the no-comparison note to another localised text.
 */
#include "hearing/screens/results/HearingResultTexts.h"

#include "services/Localised.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"

namespace {
constexpr quint32 kHearingSummaryGradeColour = 0xEC991C;
constexpr double kHearingSummaryFontSize = 16;
constexpr double kHearingSummaryLineSpacing = 8;
}  // namespace

QString HearingResultTexts::bestEarText(int yourBestEar)
{
    // Only 0 and 1 name an ear. Any other value, such as -1 or 2, falls through to the
    // equal-hearing text.
    switch (yourBestEar) {
    case 0:
        return localised(QStringLiteral("leftEarIsBest"));
    case 1:
        return localised(QStringLiteral("rightEarIsBest"));
    default:
        return localised(QStringLiteral("hearEqually"));
    }
}

QString HearingResultTexts::testDateText(const HearingTestResultsModel& result)
{
    // The date is converted to the local zone before formatting, so the time shown follows the
    // user's own clock.
    return result.testDate().toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

AttributedString HearingResultTexts::summary(const HearingTestResultsModel& result)
{
    const QString grade = result.hearingLossLevelShortText();
    const QString text = QStringLiteral("%1 %2. %3")
                             .arg(grade, localised(QStringLiteral("hearingLoss")), bestEarText(result.yourBestEar()));
    TextAttributes whole;
    whole.font = AppFonts::namedFont(QStringLiteral("ArsonPro"), kHearingSummaryFontSize);
    whole.color = ColorPalette::detailsText();
    whole.lineSpacing = kHearingSummaryLineSpacing;
    AttributedString attributed(text, whole);
    const int start = int(text.indexOf(grade));
    // An empty grade would match at index 0, and a grade absent from the text gives -1; both leave
    // the whole text in the base style. Otherwise only the first match is restyled: for example, a
    // grade "Mild" at index 0 restyles 4 characters.
    if (start >= 0 && !grade.isEmpty()) {
        attributed.editAttributes(start, int(grade.size()), [](TextAttributes& attributes) {
            attributes.font = AppFonts::namedFont(QStringLiteral("ArsonPro-Medium"), kHearingSummaryFontSize);
            attributes.color = PaletteColor(ColorPalette::colorWithHex(kHearingSummaryGradeColour));
        });
    }
    return attributed;
}

QString HearingResultTexts::withoutComparison(const QString& key)
{
    // The two localised texts are joined by a single space.
    return localised(key) + QLatin1Char(' ') + localised(QStringLiteral("hearing_test.no_comparison"));
}
