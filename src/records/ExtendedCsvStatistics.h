#pragma once
#include <QList>
#include <QString>

#include <cmath>
#include <memory>

#include "records/DetailedRecordValuesData.h"

/// The two extended CSV texts of a record: per bin its minimum, its maximum and its AVG, the
/// arithmetic mean of the frames' decibels. Files that users and their tools read keep that
/// meaning, while the noise report's statistics (DetailedRecordValuesData) average energy.
/// The mean is folded from the same frames as the statistics, stretched the same way when the
/// frame length changes; the minimum and maximum are the statistics' own.
/// Main thread while the record runs. Defined here, in the header, so that no source file joins
/// the library's unity batches.
class ExtendedCsvStatistics {
public:
    /// Texts from `statistics`' minimum and maximum; none writes empty texts.
    explicit ExtendedCsvStatistics(std::shared_ptr<const DetailedRecordValuesData> statistics)
        : statistics_(std::move(statistics)) {}

    /// Folds one frame into the mean: the first is kept as it is; one of another length is
    /// stretched (or the mean is) to the larger length; one that still does not match is left out.
    void fold(QList<float> frame);
    const QList<float>& decibelMean() const { return mean_; }

    /// The statistics' CSV rows (DetailedRecordValuesData::linearCSVString) with this mean as AVG.
    QString linearText() const;
    /// The same at the log axis frequencies (DetailedRecordValuesData::logarithmicCSVString).
    QString logarithmicText() const;

private:
    std::shared_ptr<const DetailedRecordValuesData> statistics_;
    QList<float> mean_;
    unsigned frames_ = 0;
};

inline void ExtendedCsvStatistics::fold(QList<float> frame)
{
    if (mean_.isEmpty()) {
        mean_ = std::move(frame);
        frames_ = mean_.isEmpty() ? 0 : 1;
        return;
    }
    if (frame.size() > mean_.size())
        DetailedRecordValuesData::modifyArray(mean_, int(frame.size()));
    else if (frame.size() < mean_.size())
        DetailedRecordValuesData::modifyArray(frame, int(mean_.size()));
    if (frame.size() != mean_.size())
        return;
    const unsigned n = ++frames_;
    for (qsizetype i = 0; i < frame.size(); ++i)
        mean_[i] = std::fma(mean_[i], float(n - 1), frame[i]) / float(n);
}

inline QString ExtendedCsvStatistics::linearText() const
{
    return statistics_ ? statistics_->linearCSVString(mean_) : QStringLiteral(",MIN,MAX,AVG\n");
}

inline QString ExtendedCsvStatistics::logarithmicText() const
{
    return statistics_ ? statistics_->logarithmicCSVString(mean_) : QStringLiteral(",MIN,MAX,AVG\n");
}
