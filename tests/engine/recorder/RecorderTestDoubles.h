/*
 * Test doubles that stand in for the measurement controller's collaborators. Each one overrides
 * its interface's calls by counting them or by appending their arguments to public fields. A test
 * can therefore set inputs such as metering or the missing-audio flag directly and compare
 * afterwards what arrived. No double forwards anything elsewhere. Every field starts empty, zero
 * or false, except RecordingDataDelegate::hadSelectedValues, which starts true.
 */
#pragma once
#include <QObject>
#include <QStringList>

#include <utility>
#include <vector>

#include "engine/recorder/MeasurementAnalytics.h"
#include "engine/recorder/snmRecorderProtocol.h"
#include "engine/services/NoiseAlertFeed.h"
#include "engine/services/SoundExposureExport.h"
#include "engine/spectrum/DataProvideDelegate.h"
#include "engine/spectrum/SpectrumContainerControl.h"

// Test doubles for the measurement controller's neighbours: each records what it was given.

/// Stands in for the shared spectrum container; answers a settable recorder metering and
/// keeps every calibration curve installed.
class RecordingSpectrumContainer : public SpectrumContainerControl {
public:
    void setDelegate(DataProvideDelegate* delegate) override { delegate_ = delegate; }
    DataProvideDelegate* delegate() const override { return delegate_; }
    void setInputFile(const QString& filePath) override { inputFiles.append(filePath); }
    void startAnimation(const QString& recordFilePath) override { startedRecords.append(recordFilePath); }
    void beginRecordAudio() override { ++recordAudioBegins; }
    void stopAnimation() override { ++stops; }
    // Counts resetMaxMinData calls; the spike test expects exactly one more per non-finite level.
    void resetMaxMinData() override { ++holdResets; }
    // Answers whatever the test stored in metering; nothing in the double changes it.
    int getRecorderPeakPowerForChannel() override { return metering; }
    void setLinearCalibrationValues(const QVariantList& points) override { calibrations.append(points); }
    // Answers the curve installed last, or no value before the first install, so repeated installs
    // read back as the newest.
    std::optional<QVariantList> currentCalibrationValues() const override
    {
        if (calibrations.isEmpty())
            return std::nullopt;
        return calibrations.last();
    }
    bool isAudioMissing() const override { return audioMissing; }
    void setMainGain(int decibels) override { mainGainDb = decibels; }
    int mainGain() const override { return mainGainDb; }
    bool hasRecordWriteFailed() const override { return recordWriteFailed; }

    QList<QVariantList> calibrations;  // in installation order
    QStringList inputFiles;
    QStringList startedRecords;
    int recordAudioBegins = 0;
    int stops = 0;
    int holdResets = 0;
    int metering = 0;
    // Set by a test to report that no audio is arriving.
    bool audioMissing = false;
    int mainGainDb = 0;
    bool recordWriteFailed = false;

private:
    DataProvideDelegate* delegate_ = nullptr;
};

/// The main screen and the dose store in one: counts refusals, keeps the dose updates.
class RecordingRecorderReceiver : public snmRecorderProtocol {
public:
    void micAccessDenied() override { ++deniedCalls; }
    // Kept as (level, interval) pairs in arrival order.
    void noiseValueWasUpdated(int level, float intervalSeconds) override { doseUpdates.emplace_back(level, intervalSeconds); }

    int deniedCalls = 0;
    std::vector<std::pair<int, float>> doseUpdates;
};

class RecordingNoiseAlert : public NoiseAlertFeed {
public:
    void storeDBValue(int level, float intervalSeconds) override { values.emplace_back(level, intervalSeconds); }
    std::vector<std::pair<int, float>> values;
};

class RecordingHealthExporter : public SoundExposureExport {
public:
    void exportdBAValue(int level, const QDateTime&) override { levels.push_back(level); }
    std::vector<int> levels;
};

/// Keeps each user property as "name=value".
class RecordingAnalytics : public MeasurementAnalytics {
public:
    // A value "granted" under the name "permMicrophone" is kept as "permMicrophone=granted", the
    // form the start tests compare against.
    void sendUserProperty(const QVariant& value, const QString& name) override { properties << name + "=" + value.toString(); }
    QStringList properties;
};

class RecordingFftReceiver : public FFTValuesDelegate {
public:
    void fftValues(const QList<float>& levels) override { bandLevels.append(levels); }
    void dbaValue(float level) override { dba.push_back(level); }
    void dbcValue(float level) override { dbc.push_back(level); }

    QList<QList<float>> bandLevels;
    std::vector<float> dba;
    std::vector<float> dbc;
};

/// Keeps the name of every call in order, and what the calls carried.
class RecordingDataDelegate : public QObject, public DataProvideDelegate {
public:
    void fftValues(const QList<float>& levels) override
    {
        calls.append("fftValues");
        bandLevels = levels;
    }
    // hadSelectedValues starts true, so only a call carrying no value turns it false.
    void selectedValues(const std::optional<QList<QVariantMap>>& values) override
    {
        calls.append("selectedValues");
        hadSelectedValues = values.has_value();
    }
    void maximusArray(const QList<QVariantMap>& maximus, const QList<QVariantMap>&, const QList<QVariantMap>&) override
    {
        calls.append("maximusArray");
        peaks = maximus;
    }
    void dbaValue(float level) override { record("dbaValue", level); }
    void dbbValue(float level) override { record("dbbValue", level); }
    void dbcValue(float level) override { record("dbcValue", level); }
    void dbzValue(float level) override { record("dbzValue", level); }
    // Copies the bins out, because the span does not own its storage and it need not outlive the
    // call.
    void provideData(std::span<const SpectrumBinValue> bins) override
    {
        calls.append("provideData");
        providedBins.assign(bins.begin(), bins.end());
    }
    void onTouch(const QList<QVariantMap>&) override { calls.append("onTouch"); }
    void onRemoveMarker() override { calls.append("onRemoveMarker"); }
    void onTouchEnd() override { calls.append("onTouchEnd"); }
    void currentLeftPaddingChanged(float padding) override { paddings.push_back(padding); }

    QStringList calls;
    QList<float> bandLevels;
    bool hadSelectedValues = true;
    QList<QVariantMap> peaks;
    std::vector<float> levels;
    std::vector<SpectrumBinValue> providedBins;
    std::vector<float> paddings;

private:
    // Shared by the four weighted-level callbacks: the entry in calls at the same position tells
    // which weighting each entry of levels came from.
    void record(const char* name, float level)
    {
        calls.append(name);
        levels.push_back(level);
    }
};
