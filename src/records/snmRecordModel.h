#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <optional>

/// One saved measurement: its readings (whole dB), when it started, how long it ran, the record
/// file name that leads to its files, when it was saved and the user's name for it.
///
/// Stored form (the record item array), positions from 0:
///   0 peak, 1 max, 2 avg (numbers), 3 start date, 4 length text "mm:ss", 5 record file name,
///   6 save date, then 7 name (text) and 8 min (number) for a named record, or 7 min for a
///   nameless one. Older shapes of 5 to 7 items read as nameless records without a minimum.
/// A value type.
class snmRecordModel {
public:
    snmRecordModel() = default;
    /// Reads a record item array; positions holding a value of another type stay empty.
    static snmRecordModel initWithArray(const QVariantList& array);
    /// The record item array: the 9-item form with a minimum, else 8 items with the name at 7.
    /// None when it has no minimum and lacks one of the first five values.
    std::optional<QVariantList> itemArrayDescription();
    /// What the list stores: itemArrayDescription(), or, for a record it cannot describe, all
    /// nine positions with each missing value kept as the array it was read from held it (or
    /// false, which no position reads), so edits such as a new name are stored too.
    QVariantList storedItemArray();

    /// The user's name when there is one, else the start date and time by the template
    /// "d-MM-y, HH:mm" in the current locale.
    QString displayName() const;

    /// The documents-folder path of the record's file "<fileName><suffix>" (suffix e.g. ".caf",
    /// "_extended.csv"); empty when the record has no file name or one that is not a plain file
    /// name (a path separator, "." or ".."), so a stored list can never point outside the folder.
    QString filePath(const QString& suffix) const;
    /// Whether fileName is a plain, non-empty file name.
    bool hasUsableFileName() const;

    std::optional<qint64> peakSound;
    std::optional<qint64> minSound;
    std::optional<qint64> maxSound;
    std::optional<qint64> avgSound;
    std::optional<QDateTime> lastDate;
    std::optional<QString> recordLength;
    QString fileName;
    std::optional<QDateTime> saveDate;
    QString recordName;
    /// The array this record was read from (empty for a new record): its values the record
    /// could not read are stored again by storedItemArray(), so an old record loses nothing.
    QVariantList storedForm;
};
