#pragma once
#include <QtGlobal>

#include "ui/PaletteColor.h"

/// How one dosimeter bar is drawn.
struct ProgressViewModel {
    enum Type : qint64 {
        Plain = 0,          ///< a plain bar
        CircleMarker = 1,   ///< ending in a round marker
        LineMarker = 2,     ///< ending in a thin line marker followed by a gap
    };
    qint64 type = Plain;
    qint64 indicatorRightSpacing = 0;  ///< points the marker stands in from the bar's end
    PaletteColor progressColor;
    PaletteColor spacingColor;
};

/// The dosimeter header: the day's current, highest and average level, the dose in percent of
/// the shown standard's daily allowance, and its three bars.
struct MainNoiseInfoViewModel {
    qint64 currentDBValue = 0;
    qint64 maxDBValue = 0;
    qint64 avgDBValue = 0;
    qint64 percentage = 0;
    ProgressViewModel lowerProgressModel;
    ProgressViewModel exceededProgressModel;
    ProgressViewModel upperProgressModel;
    /// OSHA is shown and today's maximum lies above its ceiling, which no length of exposure
    /// may pass: the dose alone would not say so.
    bool aboveOshaCeiling = false;
};

/// One level row of the shown standard.
struct NoiseInfoCellViewModel {
    enum Type : qint64 { Level = 0, Normal = 1 };
    qint64 type = Level;
    qint64 dbValue = 0;
    qint64 maxMinutesValue = 0;      ///< allowed minutes per day
    qint64 currentSecondsValue = 0;  ///< whole seconds spent today
    /// Whole seconds of dose today: the time spent, plus for the top row the weight of levels
    /// above it. The row's bars and its exceeded state follow this, as the header's dose does.
    qint64 doseSecondsValue = 0;
    bool active = false;
    ProgressViewModel lowerProgressModel;
    ProgressViewModel exceededProgressModel;
    ProgressViewModel allowedProgressModel;
};

/// The noise-alert editor's fields and switches.
struct NotificationViewModel {
    qint64 hoursValue = 0;
    qint64 minutesValue = 0;
    qint64 dbValue = 0;
    bool active = false;
    bool startOverActive = false;
};
