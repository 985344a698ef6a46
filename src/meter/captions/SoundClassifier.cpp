/*
 * Keeps the one classifier the application runs and picks a window length and a winning label from
 * what a classifier reports. current() installs the unavailable classifier when none has been set.
 * The shared-instance reset clears it, so the next call installs one again.
 */
#include "meter/captions/SoundClassifier.h"

#include <optional>

#include "platform/foundation/SharedInstances.h"

namespace {
constexpr double kTargetWindowSeconds = 1.5;
constexpr double kConfidenceThreshold = 0.5;

std::shared_ptr<SoundClassifier>& installed()
{
    static std::shared_ptr<SoundClassifier> classifier;
    return classifier;
}
}  // namespace

std::shared_ptr<SoundClassifier> SoundClassifier::current()
{
    if (!installed())
        setCurrent(std::make_shared<UnavailableSoundClassifier>());
    return installed();
}

void SoundClassifier::setCurrent(std::shared_ptr<SoundClassifier> classifier)
{
    installed() = std::move(classifier);
    SharedInstances::registerReset([] { installed().reset(); });
}

double chooseWindowDuration(const WindowDurationRange& range)
{
    // The endpoints count as accepted, so a range {1.5, 0} gives exactly 1.5.
    if (range.contains(kTargetWindowSeconds))
        return kTargetWindowSeconds;
    // A range wholly above 1.5 s gives its start. For example, {2, 1} gives 2.
    if (range.start > kTargetWindowSeconds)
        return range.start;
    // A range wholly below 1.5 s gives its end. For example, {0.5, 0.5} gives 1.0.
    return range.start + range.duration;
}

std::optional<SoundClassification> chooseClassification(const std::vector<SoundClassification>& results)
{
    std::optional<SoundClassification> best;
    for (const SoundClassification& candidate : results) {
        // Both comparisons are strict. A confidence of exactly 0.5 never wins, and with 0.4, 0.7,
        // 0.7 the first 0.7 is kept.
        if (candidate.confidence > kConfidenceThreshold && (!best || candidate.confidence > best->confidence))
            best = candidate;
    }
    return best;
}

QString UnavailableSoundClassifier::unavailableReason() const
{
    return QStringLiteral("no sound classification model ships with this build");
}
