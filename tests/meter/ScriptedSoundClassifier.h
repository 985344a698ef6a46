#pragma once
#include <QMutex>

#include <cmath>
#include <deque>

#include "meter/captions/SoundClassifier.h"

/// A classifier for tests: answers each window with the next scripted list of labels (the last
/// one again once the script runs out) and records the loudness of every window it was given.
/// Thread-safe: the worker classifies while the test scripts and reads.
class ScriptedSoundClassifier : public SoundClassifier {
public:
    bool isAvailable() const override { return true; }
    WindowDurationRange windowDurationRange() const override { return range; }

    std::vector<SoundClassification> classify(const float* samples, size_t count, uint64_t) override
    {
        double sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum += double(samples[i]) * samples[i];
        QMutexLocker lock(&mutex_);
        windowRms_.push_back(count ? std::sqrt(sum / double(count)) : 0);
        windowSizes_.push_back(count);
        if (script_.size() > 1) {
            std::vector<SoundClassification> next = script_.front();
            script_.pop_front();
            return next;
        }
        return script_.empty() ? std::vector<SoundClassification>{} : script_.front();
    }

    void script(std::vector<SoundClassification> labels)
    {
        QMutexLocker lock(&mutex_);
        script_.push_back(std::move(labels));
    }
    std::vector<double> windowRms() const
    {
        QMutexLocker lock(&mutex_);
        return windowRms_;
    }
    std::vector<size_t> windowSizes() const
    {
        QMutexLocker lock(&mutex_);
        return windowSizes_;
    }

    WindowDurationRange range{0.5, 2.0};

private:
    mutable QMutex mutex_;
    std::deque<std::vector<SoundClassification>> script_;
    std::vector<double> windowRms_;
    std::vector<size_t> windowSizes_;
};
