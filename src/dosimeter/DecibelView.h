#pragma once
#include <QList>
#include <QString>

#include "dosimeter/DosimeterViewModels.h"

/// The dosimeter screen as its presenter drives it. Main thread only.
class DecibelView {
public:
    virtual ~DecibelView() = default;

    /// The screen's background, the gap colour of the header's bars.
    virtual PaletteColor viewBackColor() const = 0;
    /// The palette's default background, the gap colour of the rows' bars.
    virtual PaletteColor viewBackColor_Workaround() const = 0;
    virtual void updateMainViewWithViewModel(const MainNoiseInfoViewModel& model) = 0;
    /// Shows `rows` of `standard` (0 OSHA, 1 NIOSH) and reloads every row.
    virtual void updateTableData(const QList<NoiseInfoCellViewModel>& rows, qint64 standard) = 0;
    /// Shows `rows` of `standard` and reloads only the rows at `changedRows`.
    virtual void updateTableData(const QList<NoiseInfoCellViewModel>& rows, qint64 standard, const QList<int>& changedRows) = 0;
    virtual void updateNotificationInfoViewWithViewModel(const NotificationViewModel& model) = 0;
    /// The alarm button shows whether the alert is on.
    virtual void updateNotificationButton(bool alertOn) = 0;
    virtual void hideNotificationView() = 0;
    /// An error alert with `message`.
    virtual void showAlertWithError(const QString& message) = 0;
    /// An editor field's entry was out of range: the field shows `value` instead and the user
    /// is told `message`.
    virtual void showClampedFieldValue(int field, qint64 value, const QString& message) = 0;
};
